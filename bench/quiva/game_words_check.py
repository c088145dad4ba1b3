#!/usr/bin/env python3
"""Listening aid for the Quiva engine: every word of the game's texts, checked.

  game_words_check.py ZEMBRA_QUIVA OUT_DIR [--golden FILE] [--no-png]

Takes every distinct word (and number) of the game's texts from the golden
file of phoneme lines, synthesises each word alone and each text whole to a
WAV file in OUT_DIR, draws a spectrogram of each with sox, and checks each
word's audio:

  sound    not silent: the loudest 10 ms frame is above -45 dBFS
  length   the audio lasts as long as its phoneme lines say (within 30 ms),
           and the phonemes average between 40 and 200 ms
  peaks    each vowel of the transcription holds its own voiced energy peak
           in the 0.5-2 kHz band (where the first formants of vowels are and
           nasal murmurs are not): its loudest frame there is voiced and
           there is a dip of at least 1 dB
           between it and the next vowel's peak (glides y and w next to a
           vowel belong to that vowel's syllable)
  stress   every stressed vowel is the longest or the loudest vowel of its
           word

One line per word goes to standard output and to OUT_DIR/words.txt:
word, phonemes ('stressed), duration in ms, vowels and peaks found, and the
result of each check ("ok" or what failed). Pure Python: the audio is read
with the wave module and analysed in 10 ms frames.
"""
import argparse
import array
import math
import os
import re
import subprocess
import unicodedata
import sys
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_GOLDEN = os.path.join(HERE, "..", "..", "tests", "quiva", "game_lines.golden")

FULL_VOWELS = {"a", "@", "e", "ee", "en", "i", "in", "o", "oo", "on", "u", "un"}
GLIDES = {"y", "w"}
WORD_PATTERN = re.compile(r"[A-Za-zÀ-ÖØ-öø-ÿ]+|[0-9]+")
RATE = 16000
FRAME = 160  # 10 ms


def game_texts(golden_path):
    with open(golden_path, encoding="utf-8") as golden:
        return [line[2:].rstrip("\n").strip() for line in golden
                if line.startswith("> ")]


def distinct_words(texts):
    """Words in first-seen order, one per lower-case spelling."""
    seen = {}
    for text in texts:
        for word in WORD_PATTERN.findall(text):
            seen.setdefault(word.lower(), word)
    return list(seen.values())


def run(zembra, *args):
    result = subprocess.run([zembra, *args], capture_output=True, text=True,
                            encoding="utf-8", errors="replace")
    if result.returncode != 0:
        raise RuntimeError(f"{zembra} {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def phoneme_lines(zembra, word):
    """[(name, ms, stressed, group)] for every line, pauses included; the
    stress marks come from -x, which lists the same phonemes in order."""
    marked = run(zembra, "-x", word).split()
    lines, group = [], 0
    for raw in run(zembra, "-p", word).splitlines():
        if raw.startswith(";"):
            group += 1
            continue
        fields = raw.split()
        if len(fields) >= 2:
            lines.append([fields[0], int(fields[1]), False, group])
    sounding = [line for line in lines if line[0] != "_"]
    if [m.lstrip("'") for m in marked] == [line[0] for line in sounding]:
        for line, mark in zip(sounding, marked):
            line[2] = mark.startswith("'")
    return [tuple(line) for line in lines], " ".join(marked)


def is_vowel(lines, i):
    name = lines[i][0]
    if name in FULL_VOWELS:
        return True
    if name not in GLIDES:
        return False
    neighbours = [lines[j][0] for j in (i - 1, i + 1) if 0 <= j < len(lines)]
    return not any(n in FULL_VOWELS for n in neighbours)


def read_samples(path):
    with wave.open(path, "rb") as wav:
        data = array.array("h", wav.readframes(wav.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    return data


def frame_features(samples):
    """Per 10 ms frame: level in dBFS, low-band level (2 kHz low-pass by a
    4-sample mean), whether it looks voiced (few zero crossings, most energy
    low) and the level of a band of about 0.5 to 2 kHz (the 4-sample mean
    less the 16-sample mean), where vowels are strong and the murmur of m,
    n and nh, all below 500 Hz, is weak."""
    frames = []
    for start in range(0, len(samples) - FRAME + 1, FRAME):
        chunk = samples[start:start + FRAME]
        energy = sum(s * s for s in chunk) / FRAME
        low = [sum(chunk[k:k + 4]) / 4 for k in range(0, FRAME, 4)]
        low_energy = sum(s * s for s in low) / len(low)
        lower = [sum(chunk[k:k + 16]) / 16 for k in range(0, FRAME, 16)]
        band = [value - lower[i // 4] for i, value in enumerate(low)]
        band_energy = sum(s * s for s in band) / len(band)
        crossings = sum(1 for a, b in zip(chunk, chunk[1:]) if (a < 0) != (b < 0))
        level = 10 * math.log10(energy / 32768 ** 2 + 1e-12)
        low_level = 10 * math.log10(low_energy / 32768 ** 2 + 1e-12)
        # A female voice's /e/ and /i/ cross zero up to about 50 times in
        # 10 ms (their second formant is high); s and x cross 90 times or more.
        voiced = crossings < 60 and low_energy > 0.5 * energy and level > -50
        band_level = 10 * math.log10(band_energy / 32768 ** 2 + 1e-12)
        frames.append((level, low_level, voiced, band_level))
    return frames


def vowel_segments(lines):
    """(start frame, end frame, stressed, group) of every vowel."""
    segments, t = [], 0
    for i, (name, ms, stressed, group) in enumerate(lines):
        if is_vowel(lines, i):
            segments.append((t // 10, max(t // 10 + 1, (t + ms) // 10), stressed, group, ms))
        t += ms
    return segments


def check_peaks(frames, segments):
    peaks = []
    for start, end, *_ in segments:
        window = range(start, min(end, len(frames)))
        if not window:
            peaks.append(None)
            continue
        best = max(window, key=lambda f: frames[f][3])
        peaks.append(best if frames[best][2] else None)
    found = sum(1 for p in peaks if p is not None)
    for a, b in zip(peaks, peaks[1:]):
        if a is None or b is None:
            continue
        dip = min(frames[f][3] for f in range(a, b + 1))
        if min(frames[a][3], frames[b][3]) - dip < 1.0:
            found -= 1
    return found


def check_stress(frames, segments):
    failed = []
    groups = {}
    for seg in segments:
        groups.setdefault(seg[3], []).append(seg)
    for group in groups.values():
        if len(group) < 2:
            continue
        def loudness(seg):
            window = range(seg[0], min(seg[1], len(frames)))
            return max((frames[f][1] for f in window), default=-120)
        for seg in group:
            if not seg[2]:
                continue
            others = [o for o in group if o is not seg]
            longest = seg[4] >= max(o[4] for o in others)
            loudest = loudness(seg) >= max(loudness(o) for o in others)
            if not (longest or loudest):
                failed.append(seg)
    return failed


def as_word(word):
    """The engine reads a text of one character as that character's name
    ("é" as "É agudo"); a trailing space keeps a one-letter word a word, as
    it is in the game's sentences."""
    return word + " " if len(word) == 1 else word


def check_word(zembra, word, wav_path):
    lines, marked = phoneme_lines(zembra, as_word(word))
    run(zembra, "-w", wav_path, as_word(word))
    samples = read_samples(wav_path)
    frames = frame_features(samples)
    results = {}
    loudest = max((f[0] for f in frames), default=-120)
    results["sound"] = "ok" if loudest > -45 else f"silent({loudest:.0f}dB)"
    total_ms = sum(ms for _, ms, _, _ in lines)
    audio_ms = 1000 * len(samples) // RATE
    sounding = [(n, ms) for n, ms, _, _ in lines if n != "_"]
    speech_ms = sum(ms for _, ms in sounding)
    mean = speech_ms / max(1, len(sounding))
    length_ok = abs(audio_ms - total_ms) <= 30 and 40 <= mean <= 200
    results["length"] = "ok" if length_ok else f"audio {audio_ms}/{total_ms}ms mean {mean:.0f}"
    segments = vowel_segments(lines)
    peaks = check_peaks(frames, segments)
    results["peaks"] = "ok" if peaks == len(segments) else f"{peaks}/{len(segments)}"
    if not any(seg[2] for seg in segments):
        results["stress"] = "none marked" if len(segments) > 1 and len(word) > 2 else "ok"
    else:
        failed = check_stress(frames, segments)
        results["stress"] = "ok" if not failed else "weak"
    return marked, speech_ms, len(segments), peaks, results


def ascii_title(text):
    """sox draws titles in plain ASCII: accents are dropped."""
    decomposed = unicodedata.normalize("NFKD", text)
    return "".join(c for c in decomposed if ord(c) < 128)


def spectrogram(wav_path, title):
    png = wav_path[:-4] + ".png"
    title = ascii_title(title)
    subprocess.run(["sox", wav_path, "-n", "spectrogram", "-x", "800", "-y", "257",
                    "-z", "80", "-t", title, "-o", png], check=True)


def file_stem(index, word):
    safe = re.sub(r"[^A-Za-z0-9]", "_", word)
    return f"{index:03d}_{safe}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("zembra")
    parser.add_argument("out")
    parser.add_argument("--golden", default=DEFAULT_GOLDEN)
    parser.add_argument("--no-png", action="store_true")
    args = parser.parse_args()
    words_dir = os.path.join(args.out, "words")
    texts_dir = os.path.join(args.out, "texts")
    os.makedirs(words_dir, exist_ok=True)
    os.makedirs(texts_dir, exist_ok=True)
    texts = game_texts(args.golden)
    words = distinct_words(texts)
    flagged = 0
    with open(os.path.join(args.out, "words.txt"), "w", encoding="utf-8") as listing:
        header = "word\tphonemes\tms\tvowels\tpeaks\tsound\tlength\tpeaks\tstress"
        print(header)
        listing.write(header + "\n")
        for index, word in enumerate(words, 1):
            wav_path = os.path.join(words_dir, file_stem(index, word) + ".wav")
            marked, ms, vowels, peaks, results = check_word(args.zembra, word, wav_path)
            if not args.no_png:
                spectrogram(wav_path, f"{word}  [{marked}]")
            flag = any(v != "ok" for v in results.values())
            flagged += flag
            row = "\t".join([("*" if flag else "") + word, marked, str(ms), str(vowels),
                             str(peaks), *results.values()])
            print(row, flush=True)
            listing.write(row + "\n")
    for index, text in enumerate(dict.fromkeys(texts), 1):
        wav_path = os.path.join(texts_dir, f"{index:03d}.wav")
        run(args.zembra, "-w", wav_path, text)
        if not args.no_png:
            spectrogram(wav_path, text[:90])
    print(f"{len(words)} words checked, {flagged} flagged; "
          f"{len(dict.fromkeys(texts))} texts synthesised", file=sys.stderr)


if __name__ == "__main__":
    main()
