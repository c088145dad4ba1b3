#!/usr/bin/env python3
"""Agreement of the Quiva engine's transcription with espeak-ng pt-br.

Both transcriptions are brought to the br4 alphabet (espeak-ng's phonemes
are mapped; ours are already br4) and compared word by word: the share of
words whose phonemes are identical (open and closed e and o kept apart) and
the share whose stressed vowel is the same one.

  pronunciation_agreement.py ZEMBRA_QUIVA LANGUAGE_DIR [--list dict|tuning|heldout] [--show N]

dict: /usr/share/dict/brazilian; tuning / heldout: the words of the even /
odd sayings of the fortunes-br package (the held-out half is never used to
tune the language files)."""
import argparse
import re
import subprocess
import sys
from collections import Counter

FORTUNES = "/usr/share/games/fortunes/brasil"
WORDS = "/usr/share/dict/brazilian"
LETTERS = "a-zàáâãçéêíóôõúü"
NASAL = {"a": "@", "e": "en", "i": "in", "o": "on", "u": "un"}
FULL_VOWELS = {"a", "@", "e", "ee", "en", "i", "in", "o", "oo", "on", "u", "un"}


def read_word_list():
    words = []
    with open(WORDS, encoding="utf-8") as f:
        for line in f:
            word = line.strip().lower()
            if re.fullmatch(f"[{LETTERS}]+", word):
                words.append(word)
    return sorted(set(words))


def read_sayings_words(half):
    with open(FORTUNES, encoding="utf-8", errors="replace") as f:
        sayings = f.read().split("\n%\n")
    chosen = sayings[1::2] if half == "heldout" else sayings[0::2]
    words = set()
    for saying in chosen:
        for word in re.findall(f"[{LETTERS}]+", saying.lower()):
            words.add(word)
    return sorted(words)


# espeak-ng pt-br phoneme text to br4 phonemes, with the stressed index.
ESPEAK_TOKENS = [
    ("&U~", ["@", "w"]), ("&~N", ["@"]), ("&~", ["@"]), ("eI~", ["en", "y"]),
    ("o~N", ["on"]), ("oN", ["on"]), ("o~", ["on"]), ("u~N", ["un"]), ("uN", ["un"]), ("u~", ["un"]),
    ("iN", ["in"]), ("i~", ["in"]), ("eN", ["en"]), ("e~", ["en"]), ("&N", ["@"]), ("aN", ["@"]),
    ("tSy", ["t", "y"]), ("dZy", ["d", "y"]), ("tS", ["t", "y"]), ("dZ", ["d", "y"]), ("n^", ["nh"]), ("l^", ["lh"]), ("lj", ["lh"]),
    ("ks", ["k", "s"]),
    ("&", ["a"]), ("a", ["a"]), ("E", ["ee"]), ("e", ["e"]), ("O", ["oo"]), ("o", ["o"]),
    ("i", ["i"]), ("u", ["u"]), ("y", ["y"]), ("I", ["y"]), ("U", ["w"]), ("w", ["w"]),
    ("j", ["y"]), ("W", ["w"]),
    ("*", ["r"]), ("R", ["r"]), ("r", ["r2"]), ("x", ["rr"]), ("h", ["rr"]),
    ("S", ["x"]), ("Z", ["j"]), ("s", ["s"]), ("z", ["z"]), ("p", ["p"]), ("b", ["b"]),
    ("t", ["t"]), ("d", ["d"]), ("k", ["k"]), ("g", ["g"]), ("f", ["f"]), ("v", ["v"]),
    ("m", ["m"]), ("n", ["n"]), ("l", ["l"]), ("N", []),
]


def from_espeak(text):
    phonemes, stress, pending_stress = [], None, False
    i = 0
    text = text.strip()
    while i < len(text):
        c = text[i]
        if c == "'":
            pending_stress = True
            i += 1
            continue
        if c in ",-;:_@ \t|#=":
            i += 1
            continue
        # [ẽj̃] is written "en y" at the end of a word, "en" before a consonant
        if text.startswith("eIN", i):
            rest = text[i + 3:].strip("#")
            mapped = ["en", "y"] if rest in ("", "s") else ["en"]
            if pending_stress:
                stress, pending_stress = len(phonemes), False
            phonemes += mapped
            i += 3
            continue
        # an affricate before its vowel y, with the stress mark in between
        if text[i:i + 2] in ("tS", "dZ") and text[i + 2:i + 4] in ("'y", ",y"):
            if text[i + 2] == "'":
                pending_stress = True
            phonemes += ["t" if c == "t" else "d", "y"]
            i += 4
            continue
        for token, mapped in ESPEAK_TOKENS:
            if text.startswith(token, i):
                for p in mapped:
                    if pending_stress and p in FULL_VOWELS:
                        stress = len(phonemes)
                        pending_stress = False
                    phonemes.append(p)
                i += len(token)
                break
        else:
            i += 1
    return fold(phonemes), stressed_vowel(phonemes, stress)


def from_ours(text):
    phonemes, stress = [], None
    for item in text.split():
        if item.startswith("'"):
            item = item[1:]
            if stress is None:
                stress = len(phonemes)
        phonemes.append(item)
    # the stress mark may fall on a consonant that opens the stressed syllable
    if stress is not None:
        while stress < len(phonemes) and phonemes[stress] not in FULL_VOWELS:
            stress += 1
    return fold(phonemes), stressed_vowel(phonemes, stress)


def fold(phonemes):
    """Differences of notation only: word-final r and s, the nasal closure."""
    out = []
    for i, p in enumerate(phonemes):
        last = i == len(phonemes) - 1
        if p == "s" and last:
            p = "s2"
        if p == "r" and last:
            p = "r2"
        if p == "m" and i + 1 < len(phonemes) and phonemes[i + 1] in ("p", "b") and out:
            # a vowel closed by m before p or b is nasal: "om", "eIm" and "on m2" agree
            if out[-1] == "y" and len(out) > 1 and out[-2] in ("e", "en"):
                out.pop()
            out[-1] = NASAL.get(out[-1], out[-1])
            p = "m2"
        out.append(p)
    return out


def stressed_vowel(phonemes, index):
    if index is None:
        return None
    return sum(1 for p in phonemes[:index] if p in FULL_VOWELS)


def run(command, words):
    result = subprocess.run(command, input="\n".join(words) + "\n", capture_output=True,
                            text=True, check=True)
    lines = result.stdout.split("\n")
    return lines[: len(words)]


def espeak_lines(words):
    lines = []
    for start in range(0, len(words), 2000):
        chunk = words[start:start + 2000]
        out = run(["espeak-ng", "-v", "pt-br", "-q", "-x"], chunk)
        if len(out) != len(chunk) or out[-1] == "":
            out = [run(["espeak-ng", "-v", "pt-br", "-q", "-x"], [w])[0] for w in chunk]
        lines += out
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("language_dir")
    parser.add_argument("--list", default="dict", choices=["dict", "tuning", "heldout"])
    parser.add_argument("--show", type=int, default=0)
    args = parser.parse_args()
    words = read_word_list() if args.list == "dict" else read_sayings_words(args.list)
    ours = run([args.tool, "-l", args.language_dir, "-x"], words)
    theirs = espeak_lines(words)
    same = same_stress = 0
    misses = Counter()
    shown = 0
    for word, our_text, their_text in zip(words, ours, theirs):
        a, a_stress = from_ours(our_text)
        b, b_stress = from_espeak(their_text)
        if a == b:
            same += 1
        elif shown < args.show:
            print(f"{word:20} ours {' '.join(a):30} espeak {' '.join(b):30} ({their_text.strip()})")
            shown += 1
        # a word of one syllable (our function words carry no mark) has its
        # stress on that syllable whatever the marks say
        one_syllable = sum(1 for p in b if p in FULL_VOWELS) <= 1
        if one_syllable or a_stress == b_stress:
            same_stress += 1
    n = len(words)
    print(f"{args.list}: {n} words, identical {100.0 * same / n:.2f}%, "
          f"same stressed vowel {100.0 * same_stress / n:.2f}%")


if __name__ == "__main__":
    sys.exit(main())
