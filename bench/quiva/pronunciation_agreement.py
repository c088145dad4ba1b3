#!/usr/bin/env python3
"""Agreement of the Quiva engine's transcription with espeak-ng pt-br.

Both transcriptions are brought to the br4 alphabet (espeak-ng's phonemes
are mapped; ours are already br4) and compared word by word: the share of
words whose phonemes are identical (open and closed e and o kept apart) and
the share whose stressed vowel is the same one.

  pronunciation_agreement.py ZEMBRA_QUIVA LANGUAGE_DIR [--list dict|tuning|heldout] [--show N]

Words where espeak-ng itself is wrong by one of the rules in ESPEAK_ERRORS
are counted per rule (they stay disagreements in the main figure). The
stressed syllable is the same when the stressed vowel has the same index
from the start of the word, or, where one reading has a vowel more (a
hiatus, a sounded u of gu), the same index from the end on the same vowel.

dict: /usr/share/dict/brazilian; tuning / heldout: the words of the even /
odd sayings of the fortunes-br package (the held-out half is never used to
tune the language files)."""
import argparse
import json
import os
import re
import shutil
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
        # U is espeak-ng's weak [ʊ], our w at the end of a word (vaso, do,
        # dos); stressed inside a word it is the full vowel u (super, cook)
        if c == "U" and pending_stress and text[i + 1:].strip("#s "):
            stress, pending_stress = len(phonemes), False
            phonemes.append("u")
            i += 1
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
    return reading(phonemes, stress)


def from_ours(text):
    # A word the normaliser spells (cd, sp) comes out as several stressed
    # letter names; the last one carries the group's main stress, as in
    # speech ("cê dê") and in espeak-ng's marks, so the last mark counts.
    phonemes, stress = [], None
    for item in text.split():
        if item.startswith("'"):
            item = item[1:]
            stress = len(phonemes)
        phonemes.append(item)
    # the stress mark may fall on a consonant that opens the stressed syllable
    if stress is not None:
        while stress < len(phonemes) and phonemes[stress] not in FULL_VOWELS:
            stress += 1
    return reading(phonemes, stress)


def reading(phonemes, stress):
    """The folded phonemes, the stressed vowel's index among the vowels and
    the vowels themselves (for the stress comparison)."""
    vowels = [p for p in phonemes if p in FULL_VOWELS]
    return fold(phonemes, stress), stressed_vowel(phonemes, stress), vowels


def fold(phonemes, stress=None):
    """Differences of notation only: word-final r and s, the nasal closure, l + glide,
    a final unstressed i."""
    phonemes = final_unstressed_i(phonemes, stress)
    out = []
    for i, p in enumerate(phonemes):
        last = i == len(phonemes) - 1
        # espeak-ng writes [lj] for lh as well (filho, família), so l + glide
        # before a vowel and lh are one sound to the comparison
        if p == "y" and out and out[-1] == "l" and not last and (
                phonemes[i + 1] in FULL_VOWELS or (phonemes[i + 1] == "w" and i + 2 >= len(phonemes) - 1)):
            out[-1] = "lh"
            continue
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


def final_unstressed_i(phonemes, stress):
    """An unstressed final i after a consonant (before a final s too) is the
    [ɪ] of a final -e: Brazilian Portuguese has no contrast there, and
    espeak-ng writes [i] in a few words (esse, mouse) where it writes [ɪ]
    everywhere else. After the affricate of t, d (neste: [tʃi]) the [ɪ] is
    already the release y of our "t y", "d y"."""
    end = len(phonemes) - 1
    if end >= 0 and phonemes[end] in ("s", "s2"):
        end -= 1
    if end < 1 or phonemes[end] != "i" or end == stress or phonemes[end - 1] in FULL_VOWELS:
        return phonemes
    if not any(p in FULL_VOWELS for p in phonemes[:end]):
        return phonemes  # the word's only vowel (si, vi), unmarked in our short words
    if phonemes[end - 1] in ("y", "w"):
        if end >= 2 and phonemes[end - 1] == "y" and phonemes[end - 2] in ("t", "d"):
            return phonemes[:end] + phonemes[end + 1:]
        return phonemes
    return phonemes[:end] + ["y"] + phonemes[end + 1:]


def same_stressed_syllable(ours_stress, ours_vowels, their_stress, their_vowels):
    """The same vowel index from the start; or, where the two readings have a
    different number of vowels (one reads a hiatus, a sounded u of gu or qu,
    or a vowel i where the other has a glide), the same index counted from
    the end of the word on the same vowel (open or closed, oral or nasal)."""
    if ours_stress == their_stress:
        return True
    if ours_stress is None or their_stress is None or len(ours_vowels) == len(their_vowels):
        return False
    if ours_stress >= len(ours_vowels) or their_stress >= len(their_vowels):
        return False
    base = lambda v: "a" if v == "@" else v[0]
    return (len(ours_vowels) - ours_stress == len(their_vowels) - their_stress and
            base(ours_vowels[ours_stress]) == base(their_vowels[their_stress]))


# Where espeak-ng pt-br is wrong by a rule of Brazilian Portuguese: each test
# looks at the word and both transcriptions (br4, after folding).
def _final_plosive_epenthesis(word, ours, theirs):
    # A final plosive is followed by an epenthetic [i] (David, Ford, Alfred,
    # night); espeak-ng stops on the bare consonant in most such words (after
    # t only in a few: night, Wright).
    return (len(theirs) >= 1 and theirs[-1] in ("b", "d", "g", "k", "p", "t") and
            ours == theirs + ["y"])


def _coda_l(word, ours, theirs):
    # Every l closing a syllable is [w] (sol, espanhol, revolta, Carl);
    # espeak-ng vocalises it in most words and in mil, but keeps [l] at the
    # end of some words and before a consonant in others.
    if len(ours) != len(theirs):
        return False
    diffs = [i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b]
    return bool(diffs) and all(
        ours[i] == "w" and theirs[i] == "l" and (i + 1 == len(theirs) or theirs[i + 1] not in FULL_VOWELS)
        for i in diffs)


def _diaeresis(word, ours, theirs):
    # ü is a sounded [w] (agüentar, lingüiça); espeak-ng reads it as a
    # syllable of its own or not at all.
    return "ü" in word and [p for p in ours if p != "w"] == [p for p in theirs if p not in ("w", "u")]


# The words the exceptions respell with ü (cinquenta=cinqüenta), read from
# the language folder by main; their derived forms in -s and -m too.
MODERN_DIAERESIS_WORDS = set()


def read_modern_diaeresis_words(language_dir):
    words = set()
    try:
        with open(os.path.join(language_dir, "portug.exc"), encoding="cp1252") as f:
            for line in f:
                key, _, respelling = line.strip().lower().partition("=")
                if "ü" in respelling and "ü" not in key:
                    words.add(key)
    except OSError:
        pass
    return words


def _modern_diaeresis(word, ours, theirs):
    # Since the spelling reform the ü is gone but its [w] is not
    # (cinquenta, bilíngue); espeak-ng reads the u as silent.
    stem = word
    while stem not in MODERN_DIAERESIS_WORDS and stem[-1:] in ("s", "m"):
        stem = stem[:-1]
    return stem in MODERN_DIAERESIS_WORDS and [p for p in ours if p != "w"] == [p for p in theirs if p != "w"]


def _muito(word, ours, theirs):
    # muito, muita: [ˈmũjtu], a nasal falling diphthong stressed on the u;
    # espeak-ng says [mwĩtu].
    return re.fullmatch("muit[oa]s?", word) is not None


def _open_o_of_come(word, ours, theirs):
    # The present of comer has an open o in come, comes, comem ([ˈkɔmi]);
    # espeak-ng closes it.
    return word in ("come", "comes", "comem") and [p.replace("oo", "o") for p in ours] == theirs


def _maximo(word, ours, theirs):
    # The x of máximo and próximo is [s]; espeak-ng says [ks].
    return re.fullmatch("m[aá]xim[oa]s?", word) is not None and "s" in ours


def spelled(word):
    """A word of consonants only (y among them), which the normaliser
    spells letter by letter."""
    return re.search("[aeiouàáâãéêíóôõúü]", word) is None


def spelled_stress_agrees(ours, our_stress, theirs, their_stress):
    """The same letter name stressed: a final e that espeak-ng keeps in a
    name where ours has [i] (see _spelled_name_e) is not counted as a vowel."""
    if their_stress is None or len(ours) != len(theirs):
        return our_stress == their_stress
    vowels = [i for i, p in enumerate(theirs) if p in FULL_VOWELS]
    if their_stress >= len(vowels):
        return False
    position = vowels[their_stress]
    kept_e = sum(1 for i in vowels[:their_stress] if theirs[i] == "e" and ours[i] == "y")
    return ours[position] in FULL_VOWELS and our_stress == their_stress - kept_e


def _spelled_name_e(word, ours, theirs):
    # A word of consonants only is spelled, each letter name a word of its
    # own with its final unstressed e as [i] (MG [ˌɛmiˈʒe]); espeak-ng reads
    # the names run together and keeps [e] in some of them (eme, érre).
    if not spelled(word) or len(ours) != len(theirs):
        return False
    diffs = [i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b]
    return bool(diffs) and all(ours[i] == "y" and theirs[i] == "e" for i in diffs)


def _geminate(word, ours, theirs):
    # Portuguese has no long consonants: the doubled letter of a foreign
    # name is one consonant (Drummond, programmer, Hammarskjöld); espeak-ng
    # sounds it twice after a nasal vowel. The word may also end in a
    # plosive espeak-ng leaves without its [i] (see above).
    single = [p for i, p in enumerate(theirs)
              if i == 0 or p != theirs[i - 1] or p in FULL_VOWELS or p in ("y", "w")]
    return single != theirs and (ours == single or _final_plosive_epenthesis(word, ours, single))


def _hiatus_before_final_l(word, ours, theirs):
    # An i or u after a vowel and before an l, r or z of its own syllable is
    # a stressed vowel of its own, which the written rule leaves without an
    # accent (sair, juiz, Raul [ʁaˈuw], Saul); espeak-ng keeps the hiatus in
    # Seul but reads the u of a final -aul as the glide of a diphthong.
    if re.fullmatch(f"[{LETTERS}]*auls?", word) is None:
        return False
    end = len(theirs) - (1 if theirs and theirs[-1] == "s2" else 0)
    return (end >= 2 and theirs[end - 2:end] == ["w", "l"] and
            ours == theirs[:end - 2] + ["u", "w"] + theirs[end:])


def _silent_u_of_distinguir(word, ours, theirs):
    # gu before e or i is [g] unless written ü, which the 1990 spelling
    # agreement dropped; distinguir and extinguir were never written with ü
    # and their u is silent ([dʒis.tʃĩ.ˈgiɾ]). espeak-ng sounds it as [w] in
    # every form of the two verbs.
    if re.search("(dis|ex)tingu[eiéêí]", word) is None:
        return False
    for i in range(1, len(theirs) - 1):
        if theirs[i - 1] == "g" and theirs[i] == "w" and ours == theirs[:i] + theirs[i + 1:]:
            return True
    return False


ESPEAK_ERRORS = {
    "final plosive without its [i]": _final_plosive_epenthesis,
    "syllable-final l kept as [l]": _coda_l,
    "ü not read as [w]": _diaeresis,
    "the [w] of a modern spelling without ü not read": _modern_diaeresis,
    "muito without its nasal diphthong": _muito,
    "come closed": _open_o_of_come,
    "máximo with [ks]": _maximo,
    "spelled letter name's final e kept": _spelled_name_e,
    "doubled consonant sounded twice": _geminate,
    "u of -aul read as a glide": _hiatus_before_final_l,
    "u of distinguir, extinguir sounded": _silent_u_of_distinguir,
}


def espeak_error(word, ours, theirs):
    for name, test in ESPEAK_ERRORS.items():
        if test(word, ours, theirs):
            return name
    return None


def stressed_vowel(phonemes, index):
    if index is None:
        return None
    return sum(1 for p in phonemes[:index] if p in FULL_VOWELS)


def foreign_spelling(word):
    """A loan word or foreign name by its letters (the same test as the
    built-in voice's measure): k, w, y; a doubled consonant but rr, ss; h
    after other than c, l, n; q without u; a final consonant but l m n r s x z;
    a final n without an accent in the word."""
    consonant = lambda c: "a" <= c <= "z" and c not in "aeiou"
    for i, c in enumerate(word):
        before = word[i - 1] if i else ""
        after = word[i + 1] if i + 1 < len(word) else ""
        if c in "kwy":
            return True
        if consonant(c) and c == before and c not in "rs":
            return True
        if c == "h" and before and before not in "cln":
            return True
        if c == "q" and after not in ("u", "ü"):
            return True
    last = word[-1]
    if consonant(last) and last not in "lmnrsxz":
        return True
    return last == "n" and not any(c >= "\u00c0" for c in word)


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


def cached_espeak_lines(words, cache):
    if cache:
        try:
            with open(cache, encoding="utf-8") as f:
                kept = json.load(f)
            if kept.get("words") == words:
                return kept["lines"]
        except (OSError, ValueError):
            pass
    lines = espeak_lines(words)
    if cache:
        with open(cache, "w", encoding="utf-8") as f:
            json.dump({"words": words, "lines": lines}, f)
    return lines


def missing_packages(list_name):
    """The Debian packages this measure needs beyond the build's own."""
    missing = []
    if shutil.which("espeak-ng") is None:
        missing.append("espeak-ng")
    if list_name != "dict" and not os.path.isfile(FORTUNES):
        missing.append("fortunes-br")
    if list_name == "dict" and not os.path.isfile(WORDS):
        missing.append("wbrazilian")
    return missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tool")
    parser.add_argument("language_dir")
    parser.add_argument("--list", default="dict", choices=["dict", "tuning", "heldout"])
    parser.add_argument("--show", type=int, default=0)
    parser.add_argument("--espeak-cache", help="file keeping espeak-ng's transcriptions of the list "
                        "between runs (espeak-ng takes minutes over the word list)")
    args = parser.parse_args()
    missing = missing_packages(args.list)
    if missing:
        print(f"needs the Debian packages: {' '.join(missing)} (apt-get install {' '.join(missing)})",
              file=sys.stderr)
        return 2
    words = read_word_list() if args.list == "dict" else read_sayings_words(args.list)
    MODERN_DIAERESIS_WORDS.update(read_modern_diaeresis_words(args.language_dir))
    ours = run([args.tool, "-l", args.language_dir, "-x"], words)
    theirs = cached_espeak_lines(words, args.espeak_cache)
    same = same_stress = 0
    misses = Counter()
    espeak_wrong = Counter()
    native = native_same = native_stress = 0
    shown = 0
    for word, our_text, their_text in zip(words, ours, theirs):
        a, a_stress, a_vowels = from_ours(our_text)
        b, b_stress, b_vowels = from_espeak(their_text)
        if a == b:
            same += 1
        elif (error := espeak_error(word, a, b)) is not None:
            espeak_wrong[error] += 1
        elif shown < args.show:
            print(f"{word:20} ours {' '.join(a):30} espeak {' '.join(b):30} ({their_text.strip()})")
            shown += 1
        # a word of one syllable (our function words carry no mark) has its
        # stress on that syllable whatever the marks say
        one_syllable = sum(1 for p in b if p in FULL_VOWELS) <= 1
        if spelled(word):
            stress_agrees = spelled_stress_agrees(a, a_stress, b, b_stress)
        else:
            stress_agrees = one_syllable or same_stressed_syllable(a_stress, a_vowels, b_stress, b_vowels)
        same_stress += stress_agrees
        if not foreign_spelling(word):
            native += 1
            native_same += a == b
            native_stress += stress_agrees
    n = len(words)
    print(f"{args.list}: {n} words, identical {100.0 * same / n:.2f}%, "
          f"same stressed vowel {100.0 * same_stress / n:.2f}%")
    print(f"  words of Portuguese spelling: {native}, identical {100.0 * native_same / max(native, 1):.2f}%, "
          f"same stressed vowel {100.0 * native_stress / max(native, 1):.2f}%")
    wrong = sum(espeak_wrong.values())
    print(f"  espeak-ng wrong by a rule: {wrong} words ({100.0 * wrong / n:.2f}%); identical or "
          f"espeak-ng wrong {100.0 * (same + wrong) / n:.2f}%")
    for name, count in espeak_wrong.most_common():
        print(f"    {name}: {count}")


if __name__ == "__main__":
    sys.exit(main())
