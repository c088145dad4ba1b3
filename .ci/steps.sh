# step NAME COMMAND...: runs COMMAND and says how long it took; a failure
# ends the run with COMMAND's status.
step() {
  local name=$1 began=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "step $name: $((SECONDS - began)) s$( ((status)) && echo ", FAILED with status $status")"
  return "$status"
}

# stamp_into LOG: copies standard input to standard output, and to LOG with
# each line led by the seconds since the run began.
stamp_into() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line"
    printf '%s %s\n' "$SECONDS" "$line" >> "$1"
  done
}

# stage_times LOG: when each stage of make test began, from its first line.
stage_times() {
  awk '
    function mark(name) { if (!(name in seen)) { seen[name] = 1; printf "stage %s: began at %d s\n", name, $1 } }
    / Installing: /                 { mark("apt (setup.sh)") }
    / cmake -S \. -B build /        { mark("build") }
    / ctest --output-on-failure/ && !/-L unit/ { mark("ctest") }
    / cmake -S \. -B build-asan /   { mark("build under ASan/UBSan") }
    / ctest --output-on-failure.*-L unit/ { mark("unit tests under ASan/UBSan") }
    / cmake -S \. -B build-fuzz /   { mark("fuzz build") }
    / run-fuzzers\.sh /             { mark("fuzz targets") }
    /^[0-9]+ step make test: /       { mark("make deb") }
  ' "$1"
}
