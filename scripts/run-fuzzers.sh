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

# Input length caps for the targets whose real inputs are short: past a line
# or two of text (a name or a word for the phoneme converters) every further
# byte repeats the same splitting, rule and synthesis work, so longer inputs
# only slow the run. Others keep the fuzzer's default (4 096 bytes, or the
# largest seed).
declare -A max_len=(
  [fuzz_speaking]=512        # one spoken line, spelled line or typed answer
  [fuzz_quiva_text]=512      # text for the phoneme-line pipeline
  [fuzz_phoneme_lines]=1024  # phoneme lines; output is capped at 0.5 s anyway
  [fuzz_voice_names]=256     # a unit name or one word's phonemes: tens of bytes
)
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
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/")
  [[ -n ${max_len[$name]:-} ]] && options+=(-max_len="${max_len[$name]}")
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" "${options[@]}" "${inputs[@]}" >"$work/log" 2>&1; then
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
