# Sourced by the end-to-end tests that run our programs in a real X window.
# A test calls begin_xvfb_session, then start_game_window (or starts its own
# program into $game_pid and calls focus_window), then types with xdotool;
# everything it started is stopped at exit.
xvfb_pid=
game_pid=
work=

# begin_xvfb_session FIRST: exits 77 (skipped) without Xvfb or xdotool; makes
# the work folder $work with sys/ and play/ in it, starts Xvfb on the first
# free display from FIRST on and exports DISPLAY.
begin_xvfb_session() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "Xvfb or xdotool missing: skipped"; exit 77; }
  work=$(mktemp -d)
  mkdir -p "$work/sys" "$work/play"
  trap end_xvfb_session EXIT
  start_xvfb "$1"
}

end_xvfb_session() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  stop_xvfb
  [[ -n $work ]] && rm -rf "$work"
}

# start_game_window PROGRAM [NAME=VALUE...]: runs the program in $work/play
# with $work/sys as its system folder, the silent sound driver and the given
# environment (output in $work/game.log), waits for its window and focuses it.
start_game_window() {
  local program=$1
  shift
  (cd "$work/play" && exec env ZEMBRA_SYSDIR="$work/sys" SDL_AUDIODRIVER=dummy "$@" \
     "$program" >"$work/game.log" 2>&1) &
  game_pid=$!
  focus_window valdorim
}

# focus_window NAME: waits (at most 30 s) for a visible window of that name,
# keeps its id in $window_id and gives it the keyboard.
window_id=
focus_window() {
  window_id=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1)
  xdotool windowfocus --sync "$window_id"
}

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
