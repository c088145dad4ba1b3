#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR for SECONDS each, starting from
# its seed corpus in fuzz/<module>/corpus/<target>/ and its kept crash inputs
# in fuzz/<module>/regressions/<target>/. A new crash input is kept there, so
# that the ordinary test run replays it from then on.
set -euo pipefail
build_dir=${1:-build-fuzz}
seconds=${2:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/fuzz-common.sh"
status=0
shopt -s nullglob

ran=0 failed=0
for target in "$build_dir"/fuzz/*/fuzz_*; do
  [[ -x $target && -f $target ]] || continue
  name=$(basename "$target")
  work=$(mktemp -d)
  mapfile -t seeds < <(fuzz_seed_folders "$target")
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/")
  options+=($(fuzz_options "$name"))
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" "${options[@]}" "$work" "${seeds[@]}" >"$work/log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$work/log"; status=1
    fuzz_keep_findings "$target" "$work"
    ((failed += 1))
  fi
  rm -rf "$work"
  ((ran += 1))
done
echo "fuzz: $ran targets ran for ${seconds}s each, $failed FAILED"
exit $status
