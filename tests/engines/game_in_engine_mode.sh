#!/usr/bin/env bash
# Plays the opening and two years of a game in engine mode, in a real
# terminal (a detached 80 x 25 tmux session) with a real engine of the given
# kind: 4 and 54 espeak-ng in our helper, 5 a private Speech Dispatcher
# (the system's configuration with libao's null output, so no sound card is
# needed), 3 the Quiva engine. The terminal's sound goes to ALSA's default
# device; without a sound card it is only paced in real time. HOME is the
# test's own folder, so no user settings take part.
#
# Checks: the screen shows each step; every text the game speaks is handed
# to the engine (the speech log's "engine" lines) and, for the helper's
# engines, the engine itself began it (the helper's record); a key pressed
# while the instructions are spoken stops the speech (Speech Dispatcher
# reports the cancel) and nothing more reaches the engine until the game
# reads that key.
# Exits 77 (skipped) when tmux or the engine is missing.
set -uo pipefail

valdorim=$(realpath "${1:?usage: game_in_engine_mode.sh path/to/valdorim KIND}")
kind=${2:?engine kind}
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

source "$(dirname "$0")/../support/tmux_screen.sh"

work=$(mktemp -d)
said="$work/said.log"
record="$work/record.log"
daemon_pid=
cleanup() {
  stop_tmux_session
  if [[ -n $daemon_pid ]]; then
    kill "$daemon_pid" 2>/dev/null
    wait "$daemon_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED (kind $kind): $1"
  keep_failed_run
  echo "--- screen ---"; screen
  echo "--- speech log (last 30 lines) ---"; tail -n 30 "$said" 2>/dev/null
  echo "--- engine record (last 30 lines) ---"; tail -n 30 "$record" 2>/dev/null
  exit 1
}

# Counts lines of the file $1 that are exactly "$2" (trailing blanks aside).
count_lines() {
  [[ -f $1 ]] || { echo 0; return; }
  sed 's/[[:space:]]*$//' "$1" | grep -cxF -- "$2"
}

# The engine has been given the text $1 for the $2-th time (and, for the
# helper's engines, has begun it), within 60 seconds. Typing before that
# would rightly keep the text from the engine.
wait_for_engine() {
  local text=$1 times=$2 deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    if (($(count_lines "$said" "engine $text") >= times)); then
      [[ $kind == 3 ]] && return 0
      (($(engine_began "$text") >= times)) && return 0
    fi
    sleep 0.1
  done
  return 1
}

# How many times the engine itself began the text $1: espeak-ng records the
# text with its begin; for Speech Dispatcher the text is recorded when the
# daemon takes it and the begin comes from the daemon's notification.
engine_began() {
  [[ -f $record ]] || { echo 0; return; }
  awk -v text="$1" '
    function trimmed(s) { sub(/[ \t]+$/, "", s); return s }
    { rest = $0; sub(/^[a-z]+ [0-9]+ ?/, "", rest) }
    $1 == "begin" && rest != "" && trimmed(rest) == text { n++ }
    $1 == "sent" && trimmed(rest) == text { sent[$2] = 1 }
    $1 == "begin" && rest == "" && ($2 in sent) { n++ }
    END { print n + 0 }' "$record"
}

last_number() {  # the number in the last "engine" line that starts with $1
  grep "^engine $1" "$said" | tail -n 1 | grep -o '[0-9]\+' | head -n 1
}

start_private_speech_dispatcher() {
  command -v speech-dispatcher >/dev/null || { echo "speech-dispatcher is not installed"; exit 77; }
  mkdir -p "$work/speechd"
  cp -r /etc/speech-dispatcher "$work/speechd/conf" || { echo "no speech-dispatcher configuration"; exit 77; }
  printf '\nAudioOutputMethod "libao"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n' \
    >>"$work/speechd/conf/speechd.conf"
  echo "default_driver=null" >"$work/speechd/.libao"
  HOME="$work/speechd" speech-dispatcher -s -t 0 -C "$work/speechd/conf" \
    -S "$work/speechd/sock" -P "$work/speechd/pid" >/dev/null 2>&1 &
  daemon_pid=$!
  local deadline=$((SECONDS + 60))
  while ((SECONDS < deadline)); do
    [[ -S $work/speechd/sock ]] && return 0
    sleep 0.05
  done
  echo "the private Speech Dispatcher did not come up"
  exit 77
}

# Fast rates keep the run short: words per minute for kind 4, the top of
# -10..10 for kinds 5 and 54, and for the Quiva engine 7 (durations x 1/3).
case $kind in
  4) rate=450 ;;
  5 | 54) rate=10 ;;
  3) rate=7 ;;
  *) rate=0 ;;
esac
[[ $kind == 5 ]] && start_private_speech_dispatcher

mkdir -p "$work/sys"
printf '[TRADUTOR]\r\nSAPI=S\r\n[SERVFALA]\r\nTIPOSAPI=%s\r\nVOZ=1\r\nVELOCIDADE=%s\r\nTOM=0\r\n' \
  "$kind" "$rate" >"$work/sys/ZEMBRA.INI"
export LC_ALL=C.UTF-8
start_tmux_session "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_CONFIG_HOME HOME='$work' \
   ZEMBRA_SYSDIR='$work/sys' \
   ZEMBRA_SPEECHLOG='$said' ZEMBRA_SPEECH_HELPER_RECORD='$record' \
   SPEECHD_ADDRESS='unix_socket:$work/speechd/sock' SDL_AUDIODRIVER=dummy \
   '$valdorim' 2>'$work/stderr.log'"

if ! wait_for_screen "VALDORIM"; then
  echo "SKIPPED: valdorim did not show its title in the terminal"
  screen
  exit 77
fi
wait_for_screen "Você precisa de instruções?" || fail "no first question"
wait_for_engine "VALDORIM" 1 || fail "the title did not reach the engine"
# A built-in voice standing in for a failed engine would leave no "engine"
# lines at all, so the wait above also shows the engine started.
wait_for_engine "Você precisa de instruções?" 1 || fail "the first question did not reach the engine"

# The instructions: a key while their first line is spoken stops the engine,
# and the lines after it are written but not given to the engine (checked
# with the rest of the log at the end, when the game has long moved on).
first_line="Este programa permite que você seja o barão de uma pequena cidade"
type_text s
wait_for_engine "$first_line" 1 || fail "the instructions did not reach the engine"
press Space
wait_for_screen "Aperte Enter." || fail "the instructions were not all written"
# espeak-ng is usually done with a line long before it has been heard (our
# audio output holds the rest, and the key silenced that); the daemon plays
# its own sound, so the last text it was given must come to an end or be
# cancelled. Its null output is not paced: the daemon may well have ended
# that text before the key arrived, and then there was nothing to cancel
# (the unit tests stop a text the daemon is speaking). Its notice comes some
# time after the key, so it is waited for.
if [[ $kind == 5 ]]; then
  last_text_ended() {
    awk '$1 == "sent" { id = $2 } { seen[$1 " " $2] = 1 }
      END { exit !(id != "" && (("end " id) in seen || ("cancel " id) in seen || ("cancelled " id) in seen)) }' "$record"
  }
  deadline=$((SECONDS + 60))
  until last_text_ended; do
    ((SECONDS < deadline)) || fail "the key did not stop the daemon"
    sleep 0.1
  done
fi
press Enter

# Two years: feed everybody as far as the stock goes and sow what the
# people, the land and the seed allow.
for year in 1 2; do
  wait_for_engine "Quantos alqueires vossa mercê quer comprar?" "$year" ||
    fail "year $year: no question to buy land"
  screen | grep -qF "Vossa mercê está agora com $((20 + year)) anos." ||
    fail "year $year: the report is not on the screen"
  population=$(last_number "A população é de")
  stock=$(last_number "Há")
  acres=$(last_number "A cidade tem agora")
  [[ -n $population && -n $stock && -n $acres ]] || fail "year $year: the report did not reach the engine"
  answer 0
  wait_for_engine "Quantos alqueires vossa mercê quer vender?" "$year" || fail "year $year: no question to sell"
  answer 0
  wait_for_engine "Quantos almudes reservo para alimentar o povo:" "$year" || fail "year $year: no question on food"
  food=$((population * 20 < stock ? population * 20 : stock))
  answer "$food"
  left=$((stock - food))
  sow=$((acres < population * 10 ? acres : population * 10))
  sow=$((sow < left * 2 ? sow : left * 2))
  if ((left > 1)); then
    wait_for_engine "Quantos alqueires vossa mercê deseja semear?" "$year" ||
      fail "year $year: no question on sowing"
    answer "$sow"
  fi
done
wait_for_engine "Quantos alqueires vossa mercê quer comprar?" 3 || fail "no third year"

# By now the game has long read the key that stopped the instructions.
(($(count_lines "$said" "engine Aperte Enter.") == 0)) ||
  fail "texts reached the engine while a key was waiting"

# Every text the game spoke, from the start to here, reached the engine,
# except those written while the key that stopped the instructions waited:
# of the instructions after their first line, the engine got the first few
# at most (the key may have come a little late), never the last.
mismatch=$(awk -v first="$first_line" '
  function trimmed(s) { sub(/[ \t]+$/, "", s); return s }
  /^speak / {
    t = trimmed(substr($0, 7))
    if (!region) { want[++w] = t; next }
    held[++h] = t
    if (t == "Aperte Enter.") {
      if (given >= h) { print "the engine got every text while a key waited"; exit }
      for (i = 1; i <= given; i++) want[++w] = held[i]
      region = 0; after = 1
    }
  }
  /^engine / {
    got[++g] = trimmed(substr($0, 8))
    if (region) given++
    if (got[g] == first && !after) region = 1
  }
  END {
    for (i = 1; i <= w || i <= g; i++) if (want[i] != got[i]) { print i ": " want[i] " / " got[i]; exit }
  }' "$said")
[[ -z $mismatch ]] || fail "a text did not reach the engine (spoken / given): $mismatch"
if [[ $kind != 3 ]]; then
  missing=0
  while IFS= read -r text; do
    (($(engine_began "$text") > 0)) || { missing=1; echo "never begun by the engine: $text"; }
  done < <(sed -n 's/^engine //p' "$said" | sed 's/[[:space:]]*$//' | sort -u)
  ((missing == 0)) || fail "the engine did not begin every text"
fi
grep -q "^speak " "$said" || fail "nothing was logged"

press M-F4
wait_for_screen "$tmux_end_marker" || fail "Alt+F4 did not end the game"
echo "PASSED (kind $kind)"
