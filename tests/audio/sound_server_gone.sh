#!/usr/bin/env bash
# A sound server that goes away during a game: the game plays through a
# private PulseAudio daemon, which is killed while the game speaks. Nothing
# may hang: the game goes on (silent), says so once on standard error, and
# every key typed after the loss arrives (three answers typed at once bring
# the food question with the answer typed into it).
#
#   sound_server_gone.sh terminal|window path/to/valdorim
#
# terminal: the game in tmux, its sound on ALSA's default PCM routed to the
# server; window: the game in Xvfb, its sound on SDL's PulseAudio driver.
# Exits 77 (skipped) without pulseaudio, libasound2-plugins, tmux or Xvfb.
set -uo pipefail
backend=${1:?usage: sound_server_gone.sh terminal|window path/to/valdorim}
valdorim=$(realpath "${2:?usage: sound_server_gone.sh terminal|window path/to/valdorim}")
support="$(dirname "$0")/../support"
source "$support/private_sound_server.sh"

fail() {
  echo "FAILED ($backend): $1"
  shown
  echo "--- standard error"; cat "$errors" 2>/dev/null
  exit 1
}

# What each backend needs: start the game, type, read what it shows.
case $backend in
  terminal)
    command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
    source "$support/tmux_screen.sh"
    work=$(mktemp -d)
    trap 'stop_tmux_session; stop_sound_server; rm -rf "$work"' EXIT
    mkdir -p "$work/sys"
    errors="$work/errors.log"
    start_game() {
      start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
        ZEMBRA_SYSDIR='$work/sys' ZEMBRA_SPEECHLOG='$work/said.log' '$valdorim' --terminal \
        2>'$errors'"
    }
    type_keys() { type_text "$1"; }
    enter() { press Enter; }
    shows() { wait_for_screen "$1" 60; }
    shown() { echo "--- screen"; screen; }
    end_game() { press M-F4; wait_for_screen "$tmux_end_marker" 30; }
    ;;
  window)
    source "$support/xvfb_session.sh"
    begin_xvfb_session
    trap 'end_xvfb_session; stop_sound_server' EXIT
    errors="$work/game.log"
    start_game() {
      start_game_window "$valdorim" SDL_AUDIODRIVER=pulseaudio ZEMBRA_SPEECHLOG="$work/said.log"
    }
    type_keys() { xdotool type --delay 40 "$1"; }
    enter() { xdotool key Return; }
    # The window's text is read from the speech log.
    shows() { wait_until 60 grep -qF "$1" "$work/said.log"; }
    shown() { echo "--- said"; tail -20 "$work/said.log" 2>/dev/null; }
    end_game() { xdotool key alt+F4; wait_for_exit 30; [[ $game_status != running ]]; }
    ;;
  *) echo "unknown backend $backend"; exit 2 ;;
esac

start_sound_server
start_game
shows "Você precisa de instruções?" || fail "no first question"
# Other lines (no braille display, say) may be there; none about the sound.
grep -qi "sound" "$errors" && fail "the sound did not reach the server before it went away"
stop_sound_server

type_keys n
shows "Quantos alqueires vossa mercê quer comprar?" || fail "the game stopped when the server went"
type_keys 0; enter
type_keys 0; enter
type_keys 25
shows "Quantos almudes reservo para alimentar o povo" || fail "a key typed after the loss was lost"
if [[ $backend == terminal ]]; then
  wait_for_screen "alimentar o povo: 25" 30 || fail "the typed answer did not arrive whole"
fi
end_game || fail "the game did not end on Alt+F4"

lines=$(grep -ci "sound" "$errors")
[[ $lines == 1 ]] || fail "the loss was said $lines times on standard error, not once"
echo "PASSED ($backend): $(grep -i sound "$errors")"
