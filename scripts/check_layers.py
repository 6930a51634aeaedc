#!/usr/bin/env python3
"""Fails on an include that points up the layers (docs/architecture.md).

The folders of src/ are layers. A file may include its own folder and the folders of
lower layers; never a higher layer, and never a sibling on its own layer, with one
exception: the entry point app/WinMain.cpp includes windows/, since it builds and wires
every window. Tests, benchmarks and fuzzers sit in a folder named after the area they
test (tests/win/engine, fuzz/imaging ...) and keep to that area's layer.

The engine's folder has parts of its own, layered the same way: a file in src/engine/PART/
includes its own part and lower parts of the engine, never a higher or sibling part nor the
files at the engine's top (the engine itself, which owns and drives the parts).

Usage: check_layers.py [ROOT]   (ROOT: the tree to check, by default this repository)
Prints one line per wrong include and exits 1 when there is any.
"""
import pathlib
import re
import sys

# The layers from the bottom; folders of one number are siblings.
LAYERS = {
    "storage": 0,
    "imaging": 1,
    "i18n": 1,
    "win": 2,
    "engine": 3,
    "skin": 4,
    "windows": 5,
    "app": 5,
}
# The engine's parts from the bottom; the files at src/engine/ itself stand above them all.
ENGINE_PARTS = {
    "threads": 0,
    "settings": 1,
    "model": 2,
    "choosing": 3,
    "desktop": 3,
    "work": 4,
}
ENGINE_TOP = max(ENGINE_PARTS.values()) + 1
# (file, included folder) pairs allowed across siblings.
SIBLING_EXCEPTIONS = {("src/app/WinMain.cpp", "windows")}

# Where a file's area is named: src/<area>/, tests/<kind>/<area>/, bench/<area>/, fuzz/<area>/.
AREA_OF_PATH = re.compile(r"^(?:src|tests/[^/]+|bench|fuzz)/([^/]+)/")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')
ENGINE_PART_OF_PATH = re.compile(r"^src/engine/([^/]+)/")
ENGINE_INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/(?:([^"/]+)/)?[^"/]+"')
SOURCE_ENDINGS = {".h", ".hpp", ".cpp", ".c"}


def engine_part_problem(relative, line):
    """The complaint about an include of an engine file from inside one of its parts, if any."""
    source = ENGINE_PART_OF_PATH.match(relative)
    include = ENGINE_INCLUDE.match(line)
    if not source or not include:
        return None
    part = source.group(1)
    target = include.group(1)
    if part not in ENGINE_PARTS:
        return f"no engine part is named {part}"
    if target is not None and target not in ENGINE_PARTS:
        return f"no engine part is named {target}"
    level = ENGINE_TOP if target is None else ENGINE_PARTS[target]
    if level > ENGINE_PARTS[part]:
        return "a higher part of the engine"
    if level == ENGINE_PARTS[part] and target != part:
        return "a sibling part of the engine"
    return None


def problems_of(root, path):
    relative = path.relative_to(root).as_posix()
    match = AREA_OF_PATH.match(relative)
    if not match or match.group(1) not in LAYERS:
        return
    area = match.group(1)
    for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
        include = INCLUDE.match(line)
        if not include:
            continue
        target = include.group(1)
        where = f"{relative}:{number}: {area} includes {line.strip()[len('#include '):].strip()}"
        if target not in LAYERS:
            yield f"{where}: no layer is named {target}"
        elif LAYERS[target] > LAYERS[area]:
            yield f"{where}: a higher layer"
        elif LAYERS[target] == LAYERS[area] and target != area and (relative, target) not in SIBLING_EXCEPTIONS:
            yield f"{where}: a sibling on the same layer"
        elif (problem := engine_part_problem(relative, line)) is not None:
            yield f"{where}: {problem}"


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent).resolve()
    if not (root / "src").is_dir():
        print(f"check_layers: no src folder in {root}", file=sys.stderr)
        return 2
    found = []
    for top in ("src", "tests", "bench", "fuzz"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix in SOURCE_ENDINGS and path.is_file():
                found.extend(problems_of(root, path))
    for problem in found:
        print(problem)
    if found:
        print(f"check_layers: {len(found)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
