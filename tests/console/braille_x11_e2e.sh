#!/usr/bin/env bash
# Braille keyboard mode in the real program on a real X server: with
# [BRAILLE] MODO=1 configured, F and D pressed together and released give
# the letter b, which the game reads as the answer to its first question
# (heard in the speech log). Exit 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/../support/xvfb_session.sh"
begin_xvfb_session

# The shipped configuration with the braille mode in front of it (the first
# key found counts).
{ printf '[BRAILLE]\r\nMODO=1\r\n'; cat "$(dirname "$program")/../data/ZEMBRA.INI"; } >"$work/sys/ZEMBRA.INI"
start_game_window "$program" ZEMBRA_SPEECHLOG="$work/said.log"
said_in_log() { grep -q -- "$1" "$work/said.log" 2>/dev/null; }
# The braille mode is on before the game says anything; keys typed earlier
# would be read as plain letters.
wait_until 60 said_in_log "^speak Você precisa de instruções?" ||
  { echo "the game did not ask its first question"; cat "$work/game.log"; exit 1; }

# Both keys are down before either comes up: one chord.
xdotool keydown f keydown d keyup f keyup d

heard=0
wait_until 60 said_in_log "^char 98 b$" && heard=1
if ((heard == 0)); then
  echo "the game did not receive b from the chord"
  echo "--- speech log"; cat "$work/said.log" 2>/dev/null || true
  echo "--- program output"; cat "$work/game.log"
  exit 1
fi
echo "braille x11 end-to-end: ok"
