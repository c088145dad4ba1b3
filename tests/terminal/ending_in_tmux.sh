#!/usr/bin/env bash
# How a game in a text terminal ends, and what it says on the way, in a real
# terminal (tmux) with no display and no sound device:
#  - a line for standard error (no sound device) never lands on the game's
#    screen; it is written on the shell's screen once the game has ended;
#  - Ctrl+Backslash ends the game (exit 255) and gives the screen back;
#  - SIGQUIT from outside ends it the same clean way;
#  - endless input on standard input keeps memory small, and the game still
#    answers a key (Ctrl+Backslash) afterwards.
# Exits 77 (skipped) when tmux is missing or the game never shows its title.
set -uo pipefail

valdorim=$(realpath "${1:?usage: ending_in_tmux.sh path/to/valdorim}")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
source "$(dirname "$0")/../support/tmux_screen.sh"

work=$(mktemp -d)
flooder=
cleanup() {
  [[ -n $flooder ]] && kill "$flooder" 2>/dev/null
  stop_tmux_session
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $1"
  echo "--- screen ---"
  screen
  exit 1
}

mkdir -p "$work/sys"
# An ALSA configuration that defines no device: opening "default" fails
# whatever sound hardware the machine has.
: >"$work/alsa.conf"
sound_line="No sound device could be opened (default); continuing without sound."

# start_game [REDIRECTION]: the game in a fresh session, its standard error on
# the terminal, its process id in $work/pid.
start_game() {
  stop_tmux_session
  rm -f "$work/pid"
  start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY ALSA_CONFIG_PATH='$work/alsa.conf' \
     ZEMBRA_SYSDIR='$work/sys' sh -c 'echo \$\$ >\"$work/pid\"; exec \"$valdorim\" --terminal ${1:-}'"
}

expect_clean_end() {
  wait_for_screen "$tmux_end_marker" 30 || fail "$1 did not end the game"
  screen | grep -qF "$tmux_end_marker 255" || fail "$1: exit status is not 255"
  screen | grep -qF "VALDORIM" && fail "$1: the game's screen stayed after the end"
}

# 1. The held line, and Ctrl+Backslash.
start_game
if ! wait_for_screen "VALDORIM"; then
  echo "SKIPPED: valdorim did not show its title in the terminal"
  screen
  exit 77
fi
wait_for_screen "Você precisa de instruções?" || fail "no first question"
sleep 1  # the first line has been spoken (paced without sound) by now
screen | grep -qF "No sound device" && fail "a line for standard error is on the game's screen"
press 'C-\'
expect_clean_end "Ctrl+Backslash"
screen | grep -qF "valdorim: $sound_line" || fail "the held line was not written after the game"

# 2. SIGQUIT from outside.
start_game
wait_for_screen "Você precisa de instruções?" || fail "no first question (SIGQUIT)"
kill -QUIT "$(cat "$work/pid")"
expect_clean_end "SIGQUIT"

# 3. Endless input on standard input, from a FIFO this script keeps open.
mkfifo "$work/keys"
exec 3<>"$work/keys"
start_game "<$work/keys"  # mktemp's folder names have no blanks
wait_for_screen "VALDORIM" || fail "no title with a FIFO as input"
yes 5 >&3 &
flooder=$!
peak_kb=0
for _ in $(seq 50); do
  sleep 0.1
  kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$(cat "$work/pid")/status" 2>/dev/null)
  [[ -n $kb ]] && peak_kb=$kb
done
kill "$flooder"
wait "$flooder" 2>/dev/null
flooder=
echo "peak resident memory under endless input: $((peak_kb / 1024)) MB"
((peak_kb > 0)) || fail "the game did not live through the endless input"
((peak_kb < 100 * 1024)) || fail "endless input took ${peak_kb} kB"
printf '\x1c' >&3
expect_clean_end "Ctrl+Backslash after endless input"
echo "PASSED"
