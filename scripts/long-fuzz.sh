#!/usr/bin/env bash
# A long fuzz run, by hand:
#   long-fuzz.sh [-b BUILD_DIR] [-d FOLDER] [-n RUNS] TARGET...
# runs each target (e.g. fuzz_speaking) of a fuzz build (make build-fuzz)
# until it has executed RUNS inputs (default 10 000 000), one target after
# another, at the lowest priority so that it can go on beside other work.
#
# What a run finds stays in FOLDER/TARGET/ (FOLDER is BUILD_DIR/long-fuzz
# unless -d names another, one that outlives the build): the corpus it grew,
# so a run stopped part way (Ctrl+C, the end of a working session) goes on
# from there the next time, and its logs. Each sitting adds a line to
# FOLDER/summary: the target, when it ran, the inputs it executed and how it
# ended; a crash input is also kept where the ordinary test run replays it
# (fuzz/<module>/regressions/<target>/).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/fuzz-common.sh"
build_dir=build-fuzz
runs=10000000
folder=
usage="usage: $0 [-b BUILD_DIR] [-d FOLDER] [-n RUNS] TARGET..."
while getopts "b:d:n:" option; do
  case $option in
    b) build_dir=$OPTARG ;;
    d) folder=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($# > 0)) || { echo "$usage" >&2; exit 2; }
folder=${folder:-$build_dir/long-fuzz}
[[ $runs =~ ^[0-9]+$ ]] || { echo "RUNS must be a whole number: $runs" >&2; exit 2; }

# Ctrl+C, or SIGINT or SIGTERM sent to the script's whole process group
# (kill -TERM -- -PGID), ends the target being run (the fuzzer stops with
# exit status 72 and prints its statistics) and the targets after it. A
# signal to the script alone waits for the target being run to finish.
stopping=0
trap 'stopping=1' INT TERM
status=0
for name in "$@"; do
  ((stopping == 0)) || break
  targets=("$build_dir"/fuzz/*/"$name")
  target=${targets[0]}
  if [[ ! -x $target ]]; then
    echo "long-fuzz: no fuzz target $name in $build_dir (make build-fuzz builds them)" >&2
    status=2; continue
  fi
  home="$folder/$name"
  mkdir -p "$home/corpus" "$home/findings"
  log="$home/log-$(date +%Y%m%d-%H%M%S)"
  mapfile -t seeds < <(fuzz_seed_folders "$target")
  options=(-runs="$runs" -timeout=60 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$home/findings/")
  options+=($(fuzz_options "$name"))
  started=$(date '+%Y-%m-%d %H:%M')
  echo "long-fuzz: $name up to $runs inputs, log $log"
  # A target's temporary files go to a folder of this sitting: a stopped
  # fuzzer exits without running the target's clean-up, and what it left
  # goes with the folder.
  scratch=$(mktemp -d)
  TMPDIR=$scratch nice -n 19 "$target" "${options[@]}" "$home/corpus" "${seeds[@]}" >"$log" 2>&1
  result=$?
  rm -rf "$scratch"
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  # A run killed outright prints no statistics: its last status line
  # ("#123456 ...") tells how far it came.
  [[ -n $executed ]] || executed=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
  case $result in
    0) outcome="no finding" ;;
    72) outcome="stopped, no finding" ;;
    *) outcome="FAILED (exit $result)"; status=1; fuzz_keep_findings "$target" "$home/findings" ;;
  esac
  echo "$name $started to $(date '+%H:%M') ${executed:-0} inputs: $outcome" | tee -a "$folder/summary"
done
exit $status
