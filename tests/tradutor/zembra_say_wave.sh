#!/bin/bash
# zembra-say -w says a text as the program says it and streams it to a WAV
# file: numbers in recorded words, punctuation with its sound and pause,
# the speech log; without loading SDL or a window system. Bad paths and
# any bytes of input end cleanly. Exits 77 (skipped) without the voice data.
set -u
say=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $1"; exit 1; }

# The 32-bit little-endian number at byte $2 of file $1.
le32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

ZEMBRA_SPEECHLOG="$work/said.log" LD_DEBUG=libs "$say" -w "$work/a.wav" "Há 2800 almudes." \
  2>"$work/ld.log" || { grep -q "did not open" "$work/ld.log" && exit 77; fail "zembra-say -w"; }
grep -q "libSDL2\|libX11\|libwayland" "$work/ld.log" && fail "a window system library was loaded"
grep -qx "number 2800" "$work/said.log" || fail "the number was not told in words: $(cat "$work/said.log")"
grep -qx "char 46 ." "$work/said.log" || fail "the full stop has no sound"
[ "$(head -c 4 "$work/a.wav")" = RIFF ] || fail "no RIFF header"
[ "$(le32 "$work/a.wav" 24)" = 22050 ] || fail "not 22050 Hz"
size=$(stat -c %s "$work/a.wav")
[ "$(le32 "$work/a.wav" 40)" = $((size - 44)) ] || fail "the data size is not the file's"
[ "$size" -gt 44000 ] || fail "too little sound: $size bytes"

# A comma's pause is silence in the file.
"$say" -w "$work/b.wav" "casa casa" || fail "zembra-say -w casa casa"
"$say" -w "$work/c.wav" "casa, casa" || fail "zembra-say -w casa, casa"
[ $(($(stat -c %s "$work/c.wav") - $(stat -c %s "$work/b.wav"))) -gt 4000 ] ||
  fail "the comma adds no pause"

out=$("$say" -w "$work/missing/x.wav" casa 2>&1) && fail "an unwritable path succeeded"
[[ $out == *"$work/missing/x.wav"* ]] || fail "the error does not name the file: $out"

# Speech settings out of range, huge or no number still speak.
mkdir "$work/sys"
for value in 99999999999 -99999999 abc '$FFFFFFFF'; do
  printf '[TRADUTOR]\r\nVELOCIDADE=%s\r\n[SINTETIZADOR]\r\nCORTEFON3=%s\r\nSOBRAFON3=%s\r\nINTERPAL3=%s\r\nPAUSAPONTO3=%s\r\n' \
    "$value" "$value" "$value" "$value" "$value" >"$work/sys/ZEMBRA.INI"
  ZEMBRA_SYSDIR="$work/sys" "$say" -w "$work/e.wav" "casa, casa." || fail "settings $value"
  [ "$(stat -c %s "$work/e.wav")" -gt 20000 ] || fail "settings $value gave too little sound"
done

# Any bytes: invalid UTF-8, control characters, an emoji.
head -c 3000 /dev/urandom >"$work/noise"
printf 'a\xff\xfe\x01\x1b[2J \xf0\x9f\x98\x80 fim' >>"$work/noise"
"$say" -w "$work/d.wav" <"$work/noise" || fail "random bytes"
echo ok
