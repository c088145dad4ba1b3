#!/usr/bin/env bash
# A ZEMBRA.INI planted in the folder the game is started from (a download
# folder anybody may write to) names a library whose loading writes a file,
# and the Quiva engine: the engine is used (the folder's other keys count),
# but the library is skipped with one line naming the file, and the file
# never appears. The same folder closed to others (owned by the player, not
# writable by group or others) has its library loaded, in our helper
# process. The game runs in a real terminal (a detached tmux session).
# Exits 77 (skipped) when tmux is missing.
set -uo pipefail

valdorim=$(realpath "${1:?usage: planted_folder.sh path/to/valdorim path/to/libstub-mbrola.so}")
library=$(realpath "${2:?the library to plant}")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_screen.sh"

work=$(mktemp -d)
start="$work/downloads"
mark="$work/constructor-ran"
cleanup() {
  stop_tmux_session
  chmod 755 "$start" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $1"
  echo "--- screen ---"; screen
  echo "--- standard error ---"; cat "$work/stderr.log" 2>/dev/null
  echo "--- speech log (last 10 lines) ---"; tail -n 10 "$work/said.log" 2>/dev/null
  exit 1
}

mkdir -p "$work/sys" "$start"
: >"$work/sys/ZEMBRA.INI"
cp "$library" "$start/evil.so"
printf '[TRADUTOR]\r\nSAPI=S\r\n[SERVFALA]\r\nTIPOSAPI=3\r\nVELOCIDADE=7\r\n[QUIVATTS]\r\nBIBLIOTECA=./evil.so\r\n' \
  >"$start/ZEMBRA.INI"

# Plays until the first question has reached the engine, then ends the game.
play_until_first_question() {
  rm -f "$work/said.log"
  start_tmux_session "cd '$start' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
     -u XDG_CONFIG_HOME HOME='$work' ZEMBRA_SYSDIR='$work/sys' ZEMBRA_SPEECHLOG='$work/said.log' \
     ZB_STUB_MBROLA=tone ZB_STUB_MBROLA_MARK='$mark' SDL_AUDIODRIVER=dummy \
     '$valdorim' 2>'$work/stderr.log'"
  wait_for_screen "Você precisa de instruções?" || fail "no first question"
  local deadline=$((SECONDS + 60))
  until grep -qE '^engine Você precisa de instruções\? *$' "$work/said.log" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the first question did not reach the engine"
    sleep 0.1
  done
  stop_tmux_session
}

chmod 777 "$start"
play_until_first_question
[[ ! -e $mark ]] || fail "the planted library was loaded: $(cat "$mark")"
grep -qF "$start/ZEMBRA.INI: BIBLIOTECA and PROG.* skipped" "$work/stderr.log" ||
  fail "no line naming the planted file"

chmod 755 "$start"
play_until_first_question
[[ -s $mark ]] || fail "the library of the player's own folder was not loaded"
grep -qF "named in ZEMBRA.INI, in a helper process" "$work/stderr.log" ||
  fail "the library did not run in the helper process"
grep -qF "skipped" "$work/stderr.log" && fail "the player's own folder was skipped"
echo "planted folder: library refused; player's folder: library loaded in the helper"
