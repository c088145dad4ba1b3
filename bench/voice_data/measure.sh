#!/usr/bin/env bash
# Prints the measured goals of the voice data: coverage of the Brazilian word
# list by the unit sets, agreement of our pronunciation with espeak-ng, and
# speaking time per speed. Usage: measure.sh [BUILD_DIR] (default: build).
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target voice_data bench_voice_data >/dev/null
"$build/bench/voice_data/bench_voice_data" --misses "$build/bench/voice_data/pronunciation_misses.tsv"
echo "words that disagree: $build/bench/voice_data/pronunciation_misses.tsv"
