# Sourced by the tests that run a program in a real terminal: a detached
# tmux session on a server of the test's own (its socket in the test's work
# folder, so parallel tests and parallel runs never share one), read back
# with capture-pane and typed into with send-keys.
#
# A test sets $work (a fresh folder) and calls start_tmux_session; it waits on
# what the screen shows with wait_for_screen, never on a fixed delay, and
# calls stop_tmux_session when it ends (its own EXIT trap).

# The line the session's shell writes when the program has ended; a wait for
# anything else gives up as soon as it is on the screen.
tmux_end_marker="program ended:"

# The programs these tests drive (xdotool, tmux) read and write UTF-8
# whatever locale the caller has, or none.
export LC_ALL=C.UTF-8
unset LANGUAGE

tmuxc() { tmux -u -S "$work/tmux.socket" -f /dev/null "$@"; }

# start_tmux_session COMMAND: runs COMMAND in an 80 x 25 session named game,
# in $work. When COMMAND ends the session writes "$tmux_end_marker STATUS"
# and stays open, so its last screen can still be read.
start_tmux_session() {
  tmuxc new-session -d -s game -x 80 -y 25 -c "$work" \
    "$1; echo \"$tmux_end_marker \$?\"; sleep 600"
}

stop_tmux_session() { tmuxc kill-server 2>/dev/null || true; }

screen() { tmuxc capture-pane -p -t game 2>/dev/null; }

# type_text TEXT: types TEXT literally; answer TEXT types it and Enter.
type_text() { tmuxc send-keys -t game -l "$1"; }
press() { tmuxc send-keys -t game "$@"; }
answer() {
  type_text "$1"
  press Enter
}

# wait_for_screen TEXT [SECONDS]: waits (60 s unless told) for TEXT on the
# screen; fails at once when the program has ended without showing it.
wait_for_screen() {
  local text=$1 deadline=$((SECONDS + ${2:-60})) shown
  while ((SECONDS < deadline)); do
    shown=$(screen)
    grep -qF -- "$text" <<<"$shown" && return 0
    [[ $text != "$tmux_end_marker"* ]] && grep -qF -- "$tmux_end_marker" <<<"$shown" && return 1
    sleep 0.1
  done
  return 1
}

# begin_tmux_test PROGRAM: for a test given the program's path. Exits 77
# (skipped) without tmux; sets $valdorim, the fresh folder $work (removed at
# exit, with the session) and $log, a speech log's path in it.
begin_tmux_test() {
  valdorim=$(realpath "$1")
  command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
  work=$(mktemp -d)
  log="$work/said.log"
  trap 'stop_tmux_session; rm -rf "$work"' EXIT
}

# fail MESSAGE: ends the test as failed, with its screen and speech log.
fail() {
  echo "FAILED: $1"
  echo "--- screen ---"; screen
  [[ -f ${log:-} ]] && { echo "--- speech log ---"; cat "$log"; }
  exit 1
}

# keep_failed_run: with ZB_E2E_KEEP set to a folder, a failing test leaves
# there a copy of its work folder (speech log, engine record, standard error)
# and its last screen, for reading after a run in a loop.
keep_failed_run() {
  [[ -n ${ZB_E2E_KEEP:-} ]] || return 0
  local kept
  kept=$(mktemp -d "${ZB_E2E_KEEP%/}/failed.XXXXXX") || return 0
  screen >"$kept/screen.txt"
  cp -r "$work"/. "$kept"/ 2>/dev/null
  rm -f "$kept/tmux.socket"
  echo "kept in $kept"
}
