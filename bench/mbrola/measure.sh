#!/usr/bin/env bash
# Measures of our MBROLA-compatible synthesiser and its generated voice:
# generation time and size of the database, the benchmark's figures (pitch,
# durations, joins, speed beside espeak-ng, latency), and spectrograms of
# three of the game's sentences beside espeak-ng's for listening and viewing.
# Usage: measure.sh [BUILD_DIR] [OUT_DIR] (defaults: build, BUILD_DIR/mbrola-measures).
set -euo pipefail
build=${1:-build}
out=${2:-$build/mbrola-measures}
mkdir -p "$out"
cmake --build "$build" --target mbrola-voicegen zembra-mbrola-program bench_mbrola >/dev/null

# Generation alone, into a scratch folder, on at most two cores.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
start=$(date +%s.%N)
taskset -c 0,1 "$build/tools/mbrola-voicegen/mbrola-voicegen" "$scratch/br4" "$scratch/portug.dfn" 2>&1 \
  | grep -v '^ALSA' | tail -1
end=$(date +%s.%N)
printf 'generation: %.1f s; database %s bytes; %s diphones listed\n' "$(awk "BEGIN { print $end - $start }")" \
  "$(stat -c %s "$scratch/br4")" "$(grep -vc '^;' "$scratch/portug.dfn")"

"$build/bench/mbrola/bench_mbrola" "$scratch/br4" 2>&1 | grep -v '^ALSA'

# Three sentences of the game, transcribed by hand in the voice's alphabet
# with the engine's kind of pitch targets (first phoneme, stressed phoneme,
# last phoneme of each word).
cat >"$out/todo_seu_povo.pho" <<'PHO'
_ 80
t 70 50 210
o 150 80 225
d 55
w 70 50 190
s 95 50 200
e 140 80 215
w 70
p 75 50 200
o 150 80 210
v 65
w 70 50 180
m 70 50 185
o 85
rr 90
e 160 80 170
w 90 50 120
_ 300
PHO
cat >"$out/quantos_alqueires.pho" <<'PHO'
_ 80
k 75 50 200
w 50
@ 150 80 215
n 45
t 65
w 60
s 90 50 190
a 90 50 195
w 55
k 70
e 140 80 205
y 55
r 35
y 55
s2 90 50 185
v 70 50 190
oo 140 80 200
s 90
a 80 50 180
m 65 50 185
e 80
r 35
s 90
e 150 80 200
k 70 50 195
ee 150 80 205
r2 60 50 200
k 70 50 200
on 90
m2 40
p 70
r 35
a 170 80 260
r2 70 50 300
_ 300
PHO
cat >"$out/revolucao.pho" <<'PHO'
_ 80
rr 85 50 220
e 85
v 65
o 80
l 55
u 80
s 95
@ 160 80 260
w 80 50 170
_ 250
o 130 50 210
p 70 50 205
o 150 80 215
v 65
w 65 50 195
f 90 50 200
a 85
m 70
in 150 80 215
t 65
w 65 50 190
in 110 50 195
v 65
a 150 80 205
d 55
y 60 50 185
s 90 50 190
e 140 80 200
w 60
k 75 50 195
a 85
s 90
t 65
ee 150 80 190
l 60
w 90 50 120
_ 300
PHO

espeak_texts=("Todo seu povo morreu." "Quantos alqueires vossa mercê quer comprar?"
              "Revolução! O povo faminto invade seu castelo.")
names=(todo_seu_povo quantos_alqueires revolucao)
for i in 0 1 2; do
  n=${names[$i]}
  "$build/tools/zembra-mbrola/zembra-mbrola" -e "$scratch/br4" "$out/$n.pho" "$out/$n.wav"
  espeak-ng -v pt-br -w "$out/$n.espeak.wav" "${espeak_texts[$i]}" 2>/dev/null
  sox "$out/$n.wav" -n spectrogram -x 1000 -y 300 -t "$n (zembra-mbrola)" -o "$out/$n.png"
  sox "$out/$n.espeak.wav" -n spectrogram -x 1000 -y 300 -t "$n (espeak-ng)" -o "$out/$n.espeak.png"
done
echo "sentences, WAV files and spectrograms: $out"
