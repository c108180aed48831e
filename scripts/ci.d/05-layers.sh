#!/usr/bin/env bash
# Fails on an #include "..." that runs against the layer order of
# docs/layers.md, naming file and line. The few crossings the design needs
# are allowed below, each with its reason; an allowance that no longer
# matches anything fails too, so the list stays true.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 - "$@" <<'PY'
import fnmatch
import os
import re
import sys

# Bottom to top: a folder may include its own headers and those of the
# folders below it.
LAYERS = ["platform", "time", "score", "songfile", "midi", "render", "play", "game", "app", "tuning"]
# Aside: may include any layer; no layer includes them.
ASIDE = ["tools", "tests"]

# (including files, included header, reason); shell patterns on paths from
# the top of the tree.
ALLOWED = [
    ("*", "app/Error.h", "BG_Error is the one error type, raised in every layer"),
    ("*", "app/Types.h", "the fixed-width integer names (u8, u32, i64) every layer uses"),
    ("platform/SdlDisplayModes.h", "app/DisplayInfo.h",
     "the SDL source of display modes implements BG_DisplayModeSource, which the "
     "display list declares so that it can be tested with fakes"),
    ("time/TimeWatch.*", "render/ColorObject.h",
     "the seconds watch is a timed object drawn as a coloured box; it is the target "
     "cl_timewatch above cl_render, so cl_time itself stays below the drawing"),
    ("time/TimeWatch.*", "render/StringImage.h", "the seconds watch draws its number as text (see above)"),
    ("songfile/fuzz/*", "midi/MIDIEventList.h",
     "the fuzzers are test programs: they also turn every song they read into MIDI events"),
    ("game/ScreenGame.cpp", "app/GLWindow.h", "the game draws into the program's window"),
    ("game/ScreenGame.cpp", "app/Registry.h", "the game reads and keeps its settings in the settings store"),
]

SOURCE = re.compile(r"\.(h|hpp|c|cc|cpp|inc)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
RANK = {name: rank for rank, name in enumerate(LAYERS)}


def folder_of(path):
    return path.split("/", 1)[0]


def allowance(path, header):
    for entry in ALLOWED:
        if fnmatch.fnmatchcase(path, entry[0]) and fnmatch.fnmatchcase(header, entry[1]):
            return entry
    return None


def crossing(path, header):
    """Why path may not include header, or None when it may."""
    own, target = folder_of(path), folder_of(header)
    if target not in RANK and target not in ASIDE:
        return None  # a system or third-party header, or one beside the file
    if own in ASIDE:
        return None
    if target in ASIDE:
        return f"{own}/ may not include {target}/ (kept aside)"
    if RANK[target] > RANK[own]:
        return f"{own}/ is below {target}/"
    return None


failures = []
used = set()
for top in LAYERS + ASIDE:
    for root, dirs, files in os.walk(top):
        dirs.sort()
        for name in sorted(files):
            if not SOURCE.search(name):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    header = match.group(1)
                    if header.startswith("."):
                        header = os.path.normpath(os.path.join(root, header))
                    reason = crossing(path, header)
                    if reason is None:
                        continue
                    entry = allowance(path, header)
                    if entry is not None:
                        used.add(entry)
                        continue
                    failures.append(f"{path}:{number}: includes \"{header}\": {reason} (see docs/layers.md)")

for entry in ALLOWED:
    if entry not in used:
        failures.append(f"scripts/ci.d/05-layers.sh: the allowance for {entry[0]} including {entry[1]} "
                        "matches no include any more; remove it")

for failure in failures:
    print(failure, file=sys.stderr)
if failures:
    print(f"layer check: {len(failures)} problem(s)", file=sys.stderr)
    sys.exit(1)
print("layer check: every include follows docs/layers.md")
PY
