# Sourced by the end-to-end tests that run our programs in a real X window.
# A test calls begin_xvfb_session, then start_game_window (or starts its own
# program into $game_pid and calls focus_window), then types with xdotool and
# waits on what the program shows or writes (wait_until), never on a fixed
# delay; everything it started is stopped at exit.
# The programs these tests drive (xdotool, tmux) read and write UTF-8
# whatever locale the caller has, or none.
export LC_ALL=C.UTF-8
unset LANGUAGE

xvfb_pid=
game_pid=
work=

# begin_xvfb_session: exits 77 (skipped) without Xvfb or xdotool; makes the
# work folder $work with sys/ and play/ in it, starts an X server of the
# test's own and exports DISPLAY.
begin_xvfb_session() {
  command -v Xvfb >/dev/null && command -v xdotool >/dev/null ||
    { echo "Xvfb or xdotool missing: skipped"; exit 77; }
  work=$(mktemp -d)
  mkdir -p "$work/sys" "$work/play"
  trap end_xvfb_session EXIT
  start_xvfb
}

end_xvfb_session() {
  [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
  stop_xvfb
  [[ -n $work ]] && rm -rf "$work"
}

# wait_until SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds
# (returns 0) or SECONDS have passed (returns 1).
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# wait_for_exit [SECONDS]: waits (60 s unless told) for $game_pid to end;
# $game_status is its exit status, or "running" when it did not end in time.
game_status=
wait_for_exit() {
  if wait_until "${1:-60}" program_ended; then
    game_status=0
    wait "$game_pid" || game_status=$?
    game_pid=
  else
    game_status=running
  fi
}
program_ended() { ! kill -0 "$game_pid" 2>/dev/null; }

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

# focus_window NAME: waits (at most 60 s) for a visible window of that name,
# keeps its id in $window_id and gives it the keyboard. Keys typed from then
# on wait in the program's X connection until it reads them.
window_id=
focus_window() {
  window_id=$(timeout 60 xdotool search --sync --onlyvisible --name "$1" | head -1)
  [[ -n $window_id ]] || { echo "no window named $1 came up"; cat "$work"/*.log 2>/dev/null; exit 1; }
  xdotool windowfocus --sync "$window_id"
}

# The server picks a free display itself and names it when it is ready, so
# two tests (or two runs) never race for one. Its key repeat starts only
# after a minute: a loaded machine can hold a key down long enough for the
# server to repeat it otherwise.
start_xvfb() {
  local named="$work/xvfb-display" display
  mkfifo "$named"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -ardelay 60000 \
    3>"$named" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  display=$(timeout 60 head -n 1 "$named") || true
  [[ $display =~ ^[0-9]+$ ]] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$display"
}

stop_xvfb() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
}
