#!/usr/bin/env python3
"""Prints which module includes and links which, and what breaks the layering.

    scripts/dependency-picture.py [--no-configure] [BUILD_DIR]

Includes are read from the sources. Links come from CMake's file API in
BUILD_DIR (default: build), which is configured again to answer (with
--no-configure, as the layering test in ctest runs it beside other tests,
the answer of the build's last configuration is read, or a folder of its
own inside BUILD_DIR is configured with the build's options): a module
links another when one of its targets links, directly or through other
libraries, a target of that module (a build-order dependency on a program or
on the window module, which is opened at run time, is not a link). SDL counts as linked when SDL's libraries
are on a program's link line, or SDL's usage reaches a library's compile
flags or its link closure. Exits 1 when a module includes
or links a module it must not, or when a module that must stay free of SDL
links it.
"""
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# A module is a folder, or a folder inside one that counts on its own (the
# sound helpers sit inside speech/ but below the console). A file belongs to
# the longest module path it is inside. A module whose folder does not exist
# is shown as absent, never an error.
MODULES = ["platform", "audio", "console", "tradutor", "engines",
           "speech/sound_images", "speech", "quiva", "game", "tools", "tests", "bench", "fuzz"]
# What each module may use; tools sit on top and may use all. Tests,
# benchmarks and fuzz targets share code through tests/support, so tests and
# fuzz targets never include benchmark code. Audio, the built-in voice, the
# engines and the sound helpers wait on the platform's EventPump, never on
# the console.
ON_TOP = set(MODULES) - {"bench", "fuzz"}
ALLOWED = {
    "platform": set(),
    "audio": {"platform"},
    "console": {"platform"},
    "tradutor": {"platform", "audio"},
    "engines": {"platform", "audio"},
    "speech/sound_images": {"platform", "audio", "tradutor"},
    "speech": {"platform", "audio", "console", "tradutor", "engines", "speech/sound_images"},
    "quiva": {"platform", "audio", "console", "tradutor", "engines",
              "speech/sound_images"},
    "game": {"platform", "audio", "console", "tradutor", "engines",
             "speech/sound_images", "speech", "quiva"},
    "tests": ON_TOP - {"tests"},
    "fuzz": ON_TOP - {"fuzz"},
}
# The modules of which the picture says whether they include console headers.
BELOW_CONSOLE = ["audio", "tradutor", "speech/sound_images", "engines"]
# Modules that build without SDL; the backend's own folder is the exception.
WITHOUT_SDL = {"platform", "audio", "console", "tradutor", "engines",
               "speech/sound_images", "speech", "quiva", "fuzz"}
SDL_BACKEND = "platform/sdl"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+(?:/[a-z_]+)*)/[^"/]+"', re.M)


def module_of_path(relative):
    """The module a path relative to the root belongs to (None: none)."""
    parts = pathlib.PurePosixPath(relative).parts
    for length in range(len(parts), 0, -1):
        candidate = "/".join(parts[:length])
        if candidate in MODULES:
            return candidate
    return None


def present(module):
    return (ROOT / module).is_dir()


def includes():
    uses = {m: set() for m in MODULES}
    for module in MODULES:
        if not present(module):
            continue
        for path in (ROOT / module).rglob("*"):
            if path.suffix not in (".h", ".cpp", ".c", ".cc") or not path.is_file():
                continue
            if module_of_path(path.relative_to(ROOT).as_posix()) != module:
                continue  # a file of a module inside this one
            for included in INCLUDE.findall(path.read_text(errors="replace")):
                used = module_of_path(included + "/x")
                if used is not None and used != module:
                    uses[module].add(used)
    return uses


def show_console_includes(uses):
    print("Console headers included by the layers below it:")
    for module in BELOW_CONSOLE:
        answer = ("yes" if "console" in uses[module] else "no") if present(module) else "(absent)"
        print(f"  {module:19} {answer}")


def ask(build, configure_args):
    query = build / ".cmake/api/v1/query/codemodel-v2"
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
    subprocess.run(["cmake", *configure_args], check=True, stdout=subprocess.DEVNULL)


def project_options(build):
    """The build's own -DZB_...=... options, read from its cache."""
    options = []
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        match = re.match(r"(ZB_[A-Z_]+):BOOL=(.*)", line)
        if match:
            options.append(f"-D{match[1]}={match[2]}")
    return options


def codemodel(build, configure):
    if configure:
        ask(build, [str(build)])
    elif not list((build / ".cmake/api/v1/reply").glob("index-*.json")):
        # A build configured once, before its query existed: configure a
        # folder of its own with the same options rather than touch the build.
        probe = build / "layering-probe"
        ask(probe, ["-S", str(ROOT), "-B", str(probe), *project_options(build)])
        build = probe
    reply = build / ".cmake/api/v1/reply"
    index = json.loads(max(reply.glob("index-*.json")).read_text())
    model = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
    targets = {}
    for ref in model["configurations"][0]["targets"]:
        targets[ref["id"]] = json.loads((reply / ref["jsonFile"]).read_text())
    return targets


def module_of(target):
    return module_of_path(target["paths"]["source"]) or "."


def uses_sdl_directly(target):
    for fragment in target.get("link", {}).get("commandFragments", []):
        if "SDL2" in fragment["fragment"]:
            return True
    for group in target.get("compileGroups", []):
        if any("SDL2" in include["path"] for include in group.get("includes", [])):
            return True
    return False


NOT_LINKED = ("EXECUTABLE", "MODULE_LIBRARY", "UTILITY")


def links(targets):
    def closure(start):
        seen, todo = set(), [start]
        while todo:
            for dep in targets[todo.pop()].get("dependencies", []):
                if dep["id"] in seen or targets[dep["id"]]["type"] in NOT_LINKED:
                    continue
                seen.add(dep["id"])
                todo.append(dep["id"])
        return seen

    uses = {m: set() for m in MODULES}
    sdl = {m: [] for m in MODULES}
    for tid, target in targets.items():
        module = module_of(target)
        if module not in uses or target["type"] == "UTILITY":
            continue
        reached = closure(tid)
        uses[module] |= {module_of(targets[t]) for t in reached} - {module}
        if uses_sdl_directly(target) or any(uses_sdl_directly(targets[t]) for t in reached):
            backend = target["paths"]["source"].startswith(SDL_BACKEND)
            sdl[module].append(target["name"] + (" (the backend)" if backend else ""))
    return uses, sdl


def show(title, uses, sdl=None):
    faults = []
    print(title)
    for module in MODULES:
        used = sorted(uses[module], key=MODULES.index)
        extra = f"  [SDL: {', '.join(sorted(sdl[module]))}]" if sdl and sdl[module] else ""
        if not present(module):
            print(f"  {module:19} (absent)")
            continue
        print(f"  {module:19} -> {', '.join(used) or '(nothing)'}{extra}")
        if module in ALLOWED:
            faults += [f"{module} -> {u}" for u in used if u not in ALLOWED[module]]
        outside = [name for name in sdl[module] if "(the backend)" not in name] if sdl else []
        if outside and module in WITHOUT_SDL:
            faults.append(f"{module} links SDL ({', '.join(sorted(outside))})")
    print("  against the layering: " + ("; ".join(faults) or "nothing"))
    return faults


def main():
    args = sys.argv[1:]
    configure = "--no-configure" not in args
    args = [a for a in args if a != "--no-configure"]
    build = pathlib.Path(args[0] if args else ROOT / "build").resolve()
    included = includes()
    faults = show("Includes (module -> modules it includes):", included)
    show_console_includes(included)
    if (build / "CMakeCache.txt").exists():
        uses, sdl = links(codemodel(build, configure))
        faults += show("Links (module -> modules whose libraries its targets link):", uses, sdl)
    else:
        print(f"Links: no configured build in {build}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
