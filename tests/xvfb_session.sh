# Sourced by the end-to-end tests that need a real X server.
# start_xvfb FIRST: starts Xvfb on the first free display from FIRST on,
# exports DISPLAY, and registers it for stop_xvfb. Needs $work (a temp folder).
xvfb_pid=

start_xvfb() {
  local display=$1
  while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.05
  done
  export DISPLAY=":$display"
}

stop_xvfb() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
}
