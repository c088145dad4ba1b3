#!/bin/bash
# zembra-quiva: UTF-8 input converted character by character (a character
# outside code page 1252 dropped, never its raw bytes), "--" before a text
# that starts with "-", errors that name what failed, and no SDL or window
# system loaded for -w, -n, -p, -x. Any bytes of input end cleanly.
# Exits 77 (skipped) when the engine cannot open (no generated database).
set -u
quiva=$1 language=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $1"; exit 1; }

[ "$("$quiva" -l "$language" -n "ação 😀 fim")" = "ação  fim" ] || fail "the emoji was not dropped"
[ "$("$quiva" -l "$language" -n -- "-5 graus")" = "menos cinco  graus" ] || fail "-- did not end the options"
out=$("$quiva" -l "$work/nowhere" -x casa 2>&1) && fail "a missing folder succeeded"
[[ $out == *"$work/nowhere"* ]] || fail "the error does not name the folder: $out"
out=$("$quiva" -w "$work/missing/x.wav" casa 2>&1) && fail "an unwritable path succeeded"
[[ $out == *"cannot create the WAV file $work/missing/x.wav"* ]] || fail "the error does not say so: $out"

for mode in -n -p -x; do
  LD_DEBUG=libs "$quiva" -l "$language" "$mode" "Bom dia." >/dev/null 2>"$work/ld.log" || fail "$mode"
  grep -q "libSDL2\|libX11\|libwayland" "$work/ld.log" && fail "$mode loaded a window system library"
done
if LD_DEBUG=libs "$quiva" -w "$work/a.wav" "Bom dia." 2>"$work/ld.log"; then
  grep -q "libSDL2\|libX11\|libwayland" "$work/ld.log" && fail "-w loaded a window system library"
  [ "$(head -c 4 "$work/a.wav")" = RIFF ] || fail "no RIFF header"
  [ "$(stat -c %s "$work/a.wav")" -gt 8000 ] || fail "too little sound"
else
  grep -q "did not open" "$work/ld.log" && exit 77
  fail "-w: $(grep zembra-quiva "$work/ld.log")"
fi

# Speech settings out of range, huge or no number still speak.
mkdir "$work/sys"
for value in -11 -99999999 99999999999 abc '$FFFFFFFF'; do
  printf '[SERVFALA]\r\nTOM=%s\r\nVELOCIDADE=%s\r\n' "$value" "$value" >"$work/sys/ZEMBRA.INI"
  ZEMBRA_SYSDIR="$work/sys" "$quiva" -w "$work/c.wav" "Bom dia." 2>/dev/null || fail "TOM=$value"
  [ "$(stat -c %s "$work/c.wav")" -gt 8000 ] || fail "TOM=$value gave too little sound"
done

head -c 3000 /dev/urandom >"$work/noise"
printf 'a\xff\xfe\x01\x1b[2J \xf0\x9f\x98\x80 fim' >>"$work/noise"
"$quiva" -l "$language" -x <"$work/noise" >/dev/null || fail "random bytes, -x"
"$quiva" -w "$work/b.wav" <"$work/noise" || fail "random bytes, -w"
echo ok
