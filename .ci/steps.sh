# step NAME COMMAND...: runs COMMAND and says how long it took; a failure
# ends the run with COMMAND's status.
step() {
  local name=$1 began=$SECONDS status=0
  shift
  "$@" || status=$?
  echo "step $name: $((SECONDS - began)) s$( ((status)) && echo ", FAILED with status $status")"
  return "$status"
}
