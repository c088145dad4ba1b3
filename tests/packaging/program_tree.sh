# Sourced by the tests of the program's own trees (moved build tree,
# installed prefix): starting a copy of the program, and damaging its data.
# The caller sets $work (a fresh folder) and sources tmux_screen.sh first.

# first_question VALDORIM: the program, started in a terminal from a home
# folder of its own with no display, speaks its title and asks the first
# question; prints what went wrong and fails otherwise.
first_question() {
  local valdorim=$1 home="$work/home"
  mkdir -p "$home"
  rm -f "$work/said.log"
  start_tmux_session "cd '$home' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    -u ZEMBRA_DATA_ROOT -u ZEMBRA_SPEECH_HELPER HOME='$home' ZEMBRA_SYSDIR='$home/sys' \
    ZEMBRA_SPEECHLOG='$work/said.log' SDL_AUDIODRIVER=dummy '$valdorim' --terminal"
  if ! wait_for_screen "Você precisa de instruções?"; then
    echo "no first question from $valdorim:"; screen; stop_tmux_session; return 1
  fi
  stop_tmux_session
  grep -qx "speak VALDORIM" "$work/said.log" || { echo "the title was not spoken:"; cat "$work/said.log"; return 1; }
}

# refuses VALDORIM EXPECTED: the program stops at once with status 72 and a
# line on standard error holding EXPECTED (it never takes the terminal).
refuses() {
  local valdorim=$1 expected=$2 err status
  err=$(env -u ZEMBRA_DATA_ROOT "$valdorim" --terminal </dev/null 2>&1 >/dev/null)
  status=$?
  if [[ $status -ne 72 ]]; then echo "exit status $status, not 72, for: $expected ($err)"; return 1; fi
  grep -qF -- "$expected" <<<"$err" || { echo "expected \"$expected\" on standard error, got: $err"; return 1; }
}

# damage_cases DATA VALDORIM: each kind of damage to the data folder DATA
# (restored after each) makes VALDORIM refuse to start, naming the fault.
damage_cases() {
  local data=$1 valdorim=$2 voice
  voice=$(grep -m1 " som/difones/DIFONES3.DIF$" "$data/valdorim-data.list" | cut -d' ' -f2)
  mv "$data/ZEMBRA.INI" "$work/saved.ini"
  refuses "$valdorim" "ZEMBRA.INI is missing" || return 1
  mv "$work/saved.ini" "$data/ZEMBRA.INI"

  cp "$data/$voice" "$work/saved.voice"
  truncate -s 1000 "$data/$voice"
  refuses "$valdorim" "$voice is damaged (1000 bytes," || return 1
  mv "$work/saved.voice" "$data/$voice"

  mv "$data/valdorim-data.list" "$work/saved.list"
  refuses "$valdorim" "its list of files valdorim-data.list cannot be read" || return 1
  mv "$work/saved.list" "$data/valdorim-data.list"

  mv "$data" "$data.gone"
  refuses "$valdorim" "is missing" || return 1
  mv "$data.gone" "$data"
}
