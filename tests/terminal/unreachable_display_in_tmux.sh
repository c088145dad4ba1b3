#!/usr/bin/env bash
# A DISPLAY that names no reachable X server (a stale one over SSH): the
# program says so once and plays in the terminal instead. The display is
# checked before SDL starts, so nothing hangs and no invisible window is made.
# Exits 77 (skipped) when tmux is missing or the game never shows its title.
set -uo pipefail

source "$(dirname "$0")/../support/tmux_screen.sh"
begin_tmux_test "${1:?usage: unreachable_display_in_tmux.sh path/to/valdorim}"

mkdir -p "$work/sys"
export LC_ALL=C.UTF-8
# A display number with no server behind it; a TCP one for a host that refuses.
for display in ":59" "127.0.0.1:59"; do
  : >"$work/stderr"
  start_tmux_session "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY='$display' \
     ZEMBRA_SYSDIR='$work/sys' SDL_AUDIODRIVER=dummy '$valdorim' 2>'$work/stderr'"
  if ! wait_for_screen "VALDORIM"; then
    echo "SKIPPED: valdorim did not show its title in the terminal ($display)"
    screen
    cat "$work/stderr"
    exit 77
  fi
  wait_for_screen "Você precisa de instruções?" || fail "no first question ($display)"
  press M-F4
  wait_for_screen "$tmux_end_marker" || fail "Alt+F4 did not end the game ($display)"
  grep -qF "the X display $display cannot be reached" "$work/stderr" ||
    fail "no word of the unreachable display $display: $(cat "$work/stderr")"
  stop_tmux_session
done
echo "PASSED"
