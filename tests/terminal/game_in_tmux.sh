#!/usr/bin/env bash
# Plays the opening of a game in a text terminal with no display: valdorim
# runs in a detached 80 x 25 tmux session; the script reads the screen,
# answers the first question, waits for the first year's report, then closes
# the game with Alt+F4 and checks that the shell's screen comes back.
# Exits 77 (skipped) when tmux is missing or the game never shows its title.
set -uo pipefail

source "$(dirname "$0")/../support/tmux_screen.sh"
begin_tmux_test "${1:?usage: game_in_tmux.sh path/to/valdorim}"

mkdir -p "$work/sys"
export LC_ALL=C.UTF-8
start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZEMBRA_SYSDIR='$work/sys' \
   SDL_AUDIODRIVER=dummy '$valdorim'"

if ! wait_for_screen "VALDORIM"; then
  echo "SKIPPED: valdorim did not show its title in the terminal"
  screen
  exit 77
fi
wait_for_screen "Você precisa de instruções?" || fail "no first question"
type_text n
wait_for_screen "A população é de 100." || fail "no report after the answer"
# The greeting is written before the population, so it is there by now.
screen | grep -qF "Senhor Barão:" || fail "report without its greeting"
screen | grep -q "Terminal pequeno" && fail "an 80 x 25 terminal was taken for a small one"

press M-F4
wait_for_screen "$tmux_end_marker" || fail "Alt+F4 did not end the game"
# The game restores the shell's screen before it exits, so before the marker.
screen | grep -qF "VALDORIM" && fail "the game's screen stayed after the end"
echo "PASSED"
