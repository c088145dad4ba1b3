#!/usr/bin/env python3
"""Speech level of the three voices on the same ten sentences.

  voice_levels.py ZEMBRA_SAY ZEMBRA_QUIVA

Each voice writes the ten sentences to WAV files (the built-in voice with
zembra-say -w, the Quiva engine with zembra-quiva -w, espeak-ng's Brazilian
voice with espeak-ng -w); the speech RMS is the RMS of the 20 ms frames
within 40 dB of the loudest frame, over all ten. Needs espeak-ng; installs
nothing."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SENTENCES = [
    "Quem tudo quer tudo perde.",
    "Há 2800 almudes de grão no celeiro.",
    "Água mole em pedra dura tanto bate até que fura.",
    "Vossa mercê precisa de instruções?",
    "Os ratos comeram duzentos almudes este ano.",
    "Mais vale um pássaro na mão do que dois voando.",
    "A população da cidade cresceu para cento e vinte pessoas.",
    "Quantos alqueires vossa mercê quer plantar?",
    "Deus ajuda quem cedo madruga.",
    "Em boca fechada não entra mosquito.",
]


def frames_of(path):
    with wave.open(path) as w:
        rate, n, width = w.getframerate(), w.getnframes(), w.getsampwidth()
        raw = w.readframes(n)
    if width == 2:
        data, full = struct.unpack(f"<{n}h", raw), 32768.0
    else:
        data, full = [b - 128 for b in raw], 128.0
    size = rate // 50
    energies = [sum(v * v for v in data[s:s + size]) / size for s in range(0, n - size, size)]
    peak = max((abs(v) for v in data), default=0) / full
    return energies, peak, full


def speech_level(paths):
    energies, peak = [], 0.0
    for path in paths:
        e, p, full = frames_of(path)
        energies += [x / full / full for x in e]
        peak = max(peak, p)
    loudest = max(energies)
    active = [e for e in energies if e > loudest * 1e-4]
    return 10 * math.log10(sum(active) / len(active)), 20 * math.log10(max(peak, 1e-9))


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    if shutil.which("espeak-ng") is None:
        print("needs the Debian package espeak-ng", file=sys.stderr)
        return 2
    say, quiva = sys.argv[1:]
    voices = {
        "built-in voice": lambda text, out: [say, "-w", out, text],
        "Quiva engine": lambda text, out: [quiva, "-w", out, text],
        "espeak-ng": lambda text, out: ["espeak-ng", "-v", "pt-br", "-w", out, text],
    }
    with tempfile.TemporaryDirectory() as folder:
        levels = {}
        for name, command in voices.items():
            paths = []
            for i, text in enumerate(SENTENCES):
                path = os.path.join(folder, f"{len(levels)}-{i}.wav")
                subprocess.run(command(text, path), check=True, stderr=subprocess.DEVNULL)
                paths.append(path)
            levels[name] = speech_level(paths)
        reference = levels["built-in voice"][0]
        for name, (rms, peak) in levels.items():
            print(f"{name:15} speech RMS {rms:6.1f} dBFS ({rms - reference:+.1f} dB), peak {peak:5.1f} dBFS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
