#!/usr/bin/env python3
"""The layering rules on small planted trees: the dependency picture, copied
into a temporary root, must fail exactly when a layer below the console
includes a console header (and pass for the layers allowed to)."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "dependency-picture.py"

# (the file planted, whether the rules must fail)
CASES = [
    ("audio/wave.h", True),
    ("tradutor/voice.cpp", True),
    ("speech/sound_images/images.cpp", True),
    ("engines/dispatcher.cpp", True),
    ("speech/front_end.cpp", False),
    ("game/application.cpp", False),
]


def run(planted):
    with tempfile.TemporaryDirectory() as root:
        root = pathlib.Path(root)
        (root / "scripts").mkdir()
        shutil.copy(SCRIPT, root / "scripts")
        (root / "console").mkdir()
        (root / "console" / "console.h").write_text("#pragma once\n")
        path = root / planted
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text('#include "console/console.h"\n')
        result = subprocess.run(
            [sys.executable, str(root / "scripts" / SCRIPT.name), str(root / "no-build")],
            capture_output=True, text=True)
        return result.returncode, result.stdout


def main():
    failures = 0
    for planted, must_fail in CASES:
        code, output = run(planted)
        faults = []
        if (code != 0) != must_fail:
            faults.append(f"exit {code}, expected {'failure' if must_fail else 'success'}")
        module = planted.rsplit("/", 1)[0]
        if module in ("audio", "tradutor", "speech/sound_images", "engines"):
            said = [line for line in output.splitlines()
                    if line.split()[:1] == [module] and line.rstrip().endswith(" yes")]
            if not said:
                faults.append(f"the picture does not say that {module} includes the console")
        if faults:
            failures += 1
            print(f"FAIL {planted}: {'; '.join(faults)}\n{output}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
