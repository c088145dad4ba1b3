#!/usr/bin/env bash
# Runs every fuzz target built in BUILD_DIR for SECONDS each, starting from
# its seed corpus in fuzz/<module>/corpus/<target>/ and its kept crash inputs
# in fuzz/<module>/regressions/<target>/. A new crash input is kept there, so
# that the ordinary test run replays it from then on.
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
  kept="$root/fuzz/$module/regressions/$name"
  work=$(mktemp -d)
  inputs=("$work")
  [[ -d $seeds ]] && inputs+=("$seeds")
  [[ -d $kept ]] && inputs+=("$kept")
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$work/" "${inputs[@]}" >"$work/log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "$work/log"; status=1
    mkdir -p "$kept"
    for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      cp "$artifact" "$kept/"
      echo "fuzz: kept $kept/$(basename "$artifact")"
    done
  fi
  rm -rf "$work"
done
exit $status
