#!/usr/bin/env bash
# Screen review in a text terminal: valdorim runs in a tmux session with no
# display; Ctrl+Shift+F9 (the chord a Linux desktop lets through, which tmux
# passes on as CSI 20;6~) enters the review from the line editor, Ctrl+Page
# Up reads the title row, Ctrl+K says row and column, F5 asks for a search
# text (the arrow and function keys pressed there add nothing to it), Esc
# leaves; Ctrl+Shift+F11 is refused with a spoken explanation. Heard in the
# speech log. Exits 77 (skipped) when tmux is missing
# or the game never shows its title.
set -uo pipefail

source "$(dirname "$0")/../support/tmux_screen.sh"
begin_tmux_test "${1:?usage: review_in_tmux.sh path/to/valdorim}"

# heard_after N PATTERN [COUNT]: waits until COUNT (1) log lines past line N match.
heard_after() {
  local from=$1 pattern=$2 count=${3:-1} deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    (($(tail -n +"$((from + 1))" "$log" | grep -c -E -- "$pattern") >= count)) && return 0
    sleep 0.05
  done
  return 1
}

mkdir -p "$work/sys"
start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ZEMBRA_SYSDIR='$work/sys' \
   ZEMBRA_SPEECHLOG='$log' SDL_AUDIODRIVER=dummy '$valdorim'"
if ! wait_for_screen "VALDORIM"; then
  echo "SKIPPED: valdorim did not show its title in the terminal"
  screen
  exit 77
fi
wait_for_screen "Você precisa de instruções?" || fail "no first question"
type_text n
heard_after 0 "^speak Quantos alqueires vossa mercê quer comprar?" || fail "no question"

from=$(wc -l <"$log")
press C-S-F9
heard_after "$from" "^beep $" || fail "Ctrl+Shift+F9 did not enter the review"
press C-PPage
heard_after "$from" "^speak VALDORIM" || fail "Ctrl+Page Up did not read the title row"
press C-k
heard_after "$from" "^speak [0-9]+ [0-9]+$" || fail "Ctrl+K did not say the row and column"
press F5
heard_after "$from" "^speak Qual texto" || fail "F5 did not ask for a text"
press Up F2 Left
type_text "Vossa"
press Enter
heard_after "$from" "^click $" || fail "the search for a text on the screen did not find it"
searched=$(tail -n +"$((from + 1))" "$log" | sed -n '/^speak Qual texto/,/^click /p' | grep -c '^char ')
((searched == 5)) || fail "the search prompt heard $searched characters, not the 5 of Vossa"
press Escape
heard_after "$from" "^beep $" 3 || fail "Esc did not leave the review"

# Braille typing needs key releases, which a terminal does not report: the
# refusal names the keys that work in the window.
press C-S-F11
heard_after "$from" "^speak Teclado braille indisponível.*Control mais Shift mais F11" ||
  fail "Ctrl+Shift+F11 was not refused with the window's keys"
echo "PASSED"
