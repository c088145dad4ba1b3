# What the fuzz scripts share: where a target's inputs are, its input length
# cap, and keeping a crash input where the ordinary test run replays it.
# Sourced by run-fuzzers.sh and long-fuzz.sh; needs $root set to the
# repository's top folder.

# Input length caps for the targets whose real inputs are short: past a line
# or two of text (a name or a word for the phoneme converters) every further
# byte repeats the same splitting, rule and synthesis work, so longer inputs
# only slow the run. Others keep the fuzzer's default (4 096 bytes, or the
# largest seed).
declare -A fuzz_max_len=(
  [fuzz_speaking]=512        # one spoken line, spelled line or typed answer
  [fuzz_quiva_text]=512      # text for the phoneme-line pipeline
  [fuzz_phoneme_lines]=1024  # phoneme lines; output is capped at 0.5 s anyway
  [fuzz_voice_names]=256     # a unit name or one word's phonemes: tens of bytes
)

# fuzz_options NAME: the -max_len option of target NAME, if it has a cap.
fuzz_options() {
  [[ -n ${fuzz_max_len[$1]:-} ]] && echo "-max_len=${fuzz_max_len[$1]}"
  return 0
}

# fuzz_folder KIND TARGET_BINARY: the target's folder of that kind (corpus,
# regressions) in the source tree: fuzz/<module>/<kind>/<target>.
fuzz_folder() {
  echo "$root/fuzz/$(basename "$(dirname "$2")")/$1/$(basename "$2")"
}

# fuzz_seed_folders TARGET_BINARY: the seed corpus and the kept crash inputs
# of the target, those that exist.
fuzz_seed_folders() {
  local kind seeds
  for kind in corpus regressions; do
    seeds=$(fuzz_folder "$kind" "$1")
    [[ -d $seeds ]] && echo "$seeds"
  done
  return 0
}

# fuzz_keep_findings TARGET_BINARY FOLDER: copies the crash, leak, timeout
# and out-of-memory inputs the fuzzer left in FOLDER to the target's
# regressions folder, where the ordinary test run replays them.
fuzz_keep_findings() {
  local kept artifact
  kept=$(fuzz_folder regressions "$1")
  for artifact in "$2"/crash-* "$2"/leak-* "$2"/timeout-* "$2"/oom-*; do
    [[ -f $artifact ]] || continue
    mkdir -p "$kept"
    cp "$artifact" "$kept/"
    echo "fuzz: kept $kept/$(basename "$artifact")"
  done
}
