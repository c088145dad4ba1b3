#!/usr/bin/env bash
# The braille display with a real BRLTTY: its TTY driver draws an 80-cell
# display on the first row of a tmux pane (a tmux server of its own: a new
# session on the same server blanks that pane), and valdorim runs in the
# terminal of another tmux server with BRLAPI_HOST naming that BRLTTY. At the
# first question typing 12 shows the question's line with "12"; screen review
# (Ctrl+Shift+F9) and Ctrl+Page Up show the title row. Then BRLTTY is stopped:
# the game goes on, saying so once on standard error. Exits 77 (skipped)
# when brltty or tmux is missing, or when this build has no BrlAPI.
set -uo pipefail

valdorim=$(realpath "${1:?usage: braille_in_tmux.sh path/to/valdorim [with-brlapi]}")
[[ ${2:-ON} == ON ]] || { echo "this build has no BrlAPI"; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
brltty=$(command -v brltty || echo /usr/sbin/brltty)
[[ -x $brltty ]] || { echo "brltty is not installed"; exit 77; }
source "$(dirname "$0")/../support/tmux_screen.sh"

work=$(mktemp -d)
brltty_pid=
displayc() { tmux -u -S "$work/display.socket" -f /dev/null "$@"; }
cleanup() {
  [[ -n $brltty_pid ]] && kill "$brltty_pid" 2>/dev/null
  stop_tmux_session
  displayc kill-server 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

display() { displayc capture-pane -p -t display 2>/dev/null | head -n 1; }
fail() {
  echo "FAILED: $1"
  echo "--- display ---"
  display
  echo "--- screen ---"
  screen
  echo "--- game's standard error ---"
  cat "$work/stderr.log"
  exit 1
}
# wait_for_display TEXT: waits up to 30 s for TEXT on the display.
wait_for_display() {
  local deadline=$((SECONDS + 30))
  while ((SECONDS < deadline)); do
    display | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# A BrlAPI socket number no other server here uses.
number=$((40 + $$ % 50))
while [[ -e /var/lib/BrlAPI/$number ]]; do number=$((number + 1)); done

displayc new-session -d -s display -x 100 -y 3 "sleep 600"
pane_tty=$(displayc display-message -p -t display '#{pane_tty}')
"$brltty" -n -b tt -B columns=80 -d "$pane_tty" -x no -A "auth=none,host=:$number" \
  -e >"$work/brltty.log" 2>&1 &
brltty_pid=$!
if ! wait_for_display "BRLTTY"; then
  echo "SKIPPED: brltty did not start its display"
  cat "$work/brltty.log"
  exit 77
fi

mkdir -p "$work/sys"
start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZEMBRA_SYSDIR='$work/sys' \
   BRLAPI_HOST=':$number' SDL_AUDIODRIVER=dummy '$valdorim' 2>'$work/stderr.log'"
wait_for_screen "Você precisa de instruções?" || fail "no first question"
wait_for_display "Você precisa de instruções?" || fail "the display does not show the question"
type_text n
wait_for_screen "Quantos alqueires" || fail "no question to buy land"
type_text 12
wait_for_display "Quantos alqueires vossa mercê quer comprar? 12" || fail "the display lacks the answer"

# Screen review: Ctrl+Shift+F9, the key Linux leaves to programs.
press C-S-F9
press C-PPage
wait_for_display "VALDORIM" || fail "review's Ctrl+Page Up did not show the title row"
press Escape
wait_for_display "comprar? 12" || fail "leaving review did not show the answer again"

# The display goes away: the game goes on and says so once.
kill "$brltty_pid"
wait "$brltty_pid" 2>/dev/null
brltty_pid=
type_text 3
wait_for_screen "comprar? 123" || fail "the game stopped with the display"
press BSpace BSpace BSpace
answer 0
wait_for_screen "Quantos alqueires vossa mercê quer vender?" || fail "no next question"
press M-F4
wait_for_screen "$tmux_end_marker" || fail "Alt+F4 did not end the game"
lines=$(grep -c "braille display" "$work/stderr.log")
((lines == 1)) || fail "the lost display was said $lines times on standard error"
echo "PASSED"
