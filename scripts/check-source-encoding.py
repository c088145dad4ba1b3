#!/usr/bin/env python3
"""Exits 1 and names the files when a source file of the tree is not UTF-8.

    scripts/check-source-encoding.py

Sources are the C and C++ files, scripts and build files under the project's
folders; texts in code page 1252 belong in escapes or in "..."_cp literals
(platform/cp1252_literal.h), never as raw bytes. Data files (fuzz corpora,
recordings, language files) are not sources and are not read.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FOLDERS = ["platform", "audio", "console", "tradutor", "engines", "speech", "quiva", "game",
           "tools", "tests", "bench", "fuzz", "scripts", "cmake", "packaging"]
SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".py", ".sh", ".cmake"}


def sources():
    yield ROOT / "CMakeLists.txt"
    for folder in FOLDERS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.is_file() and (path.suffix in SUFFIXES or path.name == "CMakeLists.txt"):
                yield path


def main():
    bad = []
    for path in sources():
        try:
            path.read_bytes().decode("utf-8")
        except UnicodeDecodeError as error:
            bad.append(f"{path.relative_to(ROOT)}: byte {error.start} is not UTF-8")
    print("\n".join(bad) or "every source file is UTF-8")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
