#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR for SECONDS each, starting from
# its seed corpus in fuzz/<module>/corpus/<target>/ when there is one.
# Crashes are kept as regression inputs under fuzz/<module>/regressions/.
set -euo pipefail
build_dir=${1:-build-fuzz}
seconds=${2:-10}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
shopt -s nullglob
for target in "$build_dir"/fuzz/*/fuzz_*; do
  [[ -x $target && -f $target ]] || continue
  name=$(basename "$target")
  module=$(basename "$(dirname "$target")")
  seeds="$root/fuzz/$module/corpus/$name"
  work=$(mktemp -d)
  inputs=("$work")
  [[ -d $seeds ]] && inputs+=("$seeds")
  [[ -d "$root/fuzz/$module/regressions" ]] && inputs+=("$root/fuzz/$module/regressions")
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/" "${inputs[@]}" >"$work/log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$work/log"; status=1
  fi
  rm -rf "$work"
done
exit $status
