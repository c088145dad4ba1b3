#!/usr/bin/env bash
# Runs every benchmark program built in BUILD_DIR/bench and prints its figures;
# then the benchmark through a private sound server, or the Debian packages it
# needs when they are missing (it installs nothing).
set -euo pipefail
build_dir=${1:-build}
shopt -s nullglob
for b in "$build_dir"/bench/*/bench_*; do
  [[ -x $b && -f $b ]] || continue
  echo "== $(basename "$b")"
  "$b"
done
command -v espeak-ng >/dev/null ||
  echo "bench_startup compares with espeak-ng: needs the Debian package espeak-ng"
echo "== through_sound_server.sh"
status=0
bash "$(dirname "$0")/../bench/speech/through_sound_server.sh" "$build_dir" || status=$?
# 3: packages missing, already named on standard error.
((status == 0 || status == 3)) || exit "$status"
