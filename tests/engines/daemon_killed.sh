#!/usr/bin/env bash
# Speech Dispatcher (a private daemon) killed during a game in engine mode
# (kind 5), in a real terminal (a detached tmux session): the next three
# lines (the status line and two questions) are each spoken, the lines the
# engine lost or refused by the built-in voice, and none is lost.
# Exits 77 (skipped) when tmux or speech-dispatcher is missing.
set -uo pipefail

valdorim=$(realpath "${1:?usage: daemon_killed.sh path/to/valdorim}")
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
command -v speech-dispatcher >/dev/null || { echo "speech-dispatcher is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_screen.sh"

work=$(mktemp -d)
said="$work/said.log"
daemon_pid=
cleanup() {
  stop_tmux_session
  [[ -n $daemon_pid ]] && kill -9 "$daemon_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $1"
  keep_failed_run
  echo "--- screen ---"; screen
  echo "--- speech log (last 30 lines) ---"; tail -n 30 "$said" 2>/dev/null
  exit 1
}

# Waits (60 s) for a line of the speech log that is "$1" (trailing blanks aside).
wait_for_log() {
  local deadline=$((SECONDS + 60))
  until sed 's/[[:space:]]*$//' "$said" 2>/dev/null | grep -qxF -- "$1"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

mkdir -p "$work/speechd" "$work/sys"
cp -r /etc/speech-dispatcher "$work/speechd/conf" || { echo "no speech-dispatcher configuration"; exit 77; }
printf '\nAudioOutputMethod "libao"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n' \
  >>"$work/speechd/conf/speechd.conf"
echo "default_driver=null" >"$work/speechd/.libao"
HOME="$work/speechd" speech-dispatcher -s -t 0 -C "$work/speechd/conf" \
  -S "$work/speechd/sock" -P "$work/speechd/pid" >/dev/null 2>&1 &
daemon_pid=$!
deadline=$((SECONDS + 60))
until [[ -S $work/speechd/sock ]]; do
  ((SECONDS < deadline)) || { echo "the private Speech Dispatcher did not come up"; exit 77; }
  sleep 0.05
done

printf '[TRADUTOR]\r\nSAPI=S\r\n[SERVFALA]\r\nTIPOSAPI=5\r\nVOZ=1\r\nVELOCIDADE=10\r\n' >"$work/sys/ZEMBRA.INI"
# SPEECHD_CMD: no other daemon may be started in place of the one killed.
start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_CONFIG_HOME \
   HOME='$work' ZEMBRA_SYSDIR='$work/sys' ZEMBRA_SPEECHLOG='$said' SPEECHD_CMD=/bin/false \
   SPEECHD_ADDRESS='unix_socket:$work/speechd/sock' SDL_AUDIODRIVER=dummy \
   '$valdorim' 2>'$work/stderr.log'"

buy="Quantos alqueires vossa mercê quer comprar?"
sell="Quantos alqueires vossa mercê quer vender?"
wait_for_log "engine Você precisa de instruções?" || fail "the first question did not reach the engine"
type_text n
wait_for_log "engine $buy" || fail "the question to buy did not reach the engine"
kill -9 "$daemon_pid"
wait "$daemon_pid" 2>/dev/null
daemon_pid=
killed_at=$(wc -l <"$said")

press Enter  # the status line, then the same question again
deadline=$((SECONDS + 60))
until (($(grep -c "^speak $buy" "$said") >= 2)); do
  ((SECONDS < deadline)) || fail "the question to buy was not asked again"
  sleep 0.1
done
# The question is written to the log before any voice has it; a key typed
# then rightly silences it, so the answer waits until the built-in voice
# has said it (the dead daemon cannot have).
wait_for_log "voice Quantos alqueires vossa mercê quer comprar" ||
  fail "the question to buy was not said by the built-in voice"
answer 0
wait_for_log "speak $sell" || fail "no question to sell"
wait_for_log "voice Quantos alqueires vossa mercê quer vender" ||
  fail "the question to sell was not said by the built-in voice"

# Each text spoken after the kill was said: either the engine lost it and
# the built-in voice said it (a "lost" line), or the built-in voice had
# taken over and the engine never had it.
unsaid=$(tail -n +"$((killed_at + 1))" "$said" | awk '
  function trimmed(s) { sub(/[ \t]+$/, "", s); return s }
  /^speak / { texts[++n] = trimmed(substr($0, 7)) }
  /^engine / { given[trimmed(substr($0, 8))] = 1 }
  /^lost / { lost[trimmed(substr($0, 6))] = 1 }
  END { for (i = 1; i <= n; i++) if (texts[i] in given && !(texts[i] in lost)) print texts[i] }')
[[ -z $unsaid ]] || fail "lines lost after the daemon died: $unsaid"
statusLines=$(tail -n +"$((killed_at + 1))" "$said" | grep -c "^speak Agora: ")
((statusLines == 1)) || fail "no status line after the kill"
echo "PASSED: $(tail -n +"$((killed_at + 1))" "$said" | grep -c '^lost ') lines the engine lost were said by the built-in voice"
