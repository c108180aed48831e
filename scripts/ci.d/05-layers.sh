#!/usr/bin/env bash
# Fails on an #include "..." or a target_link_libraries entry that runs
# against the layer order of docs/layers.md, naming file and line. The few
# crossings the design needs are allowed below, each with its reason; an
# allowance that no longer matches anything fails too, so the list stays
# true.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec python3 - "$@" <<'PY'
import fnmatch
import os
import re
import sys

# Bottom to top: a folder may include its own headers and those of the
# folders below it.
LAYERS = ["base", "platform", "time", "score", "songfile", "midi", "render", "play", "game", "app", "tuning"]
# Aside: may include any layer; no layer includes them.
ASIDE = ["tools", "tests"]

# (including files, included header, reason); shell patterns on paths from
# the top of the tree.
ALLOWED = [
    ("time/TimeWatch.*", "render/ColorObject.h",
     "the seconds watch is a timed object drawn as a coloured box; it is the target "
     "cl_timewatch above cl_render, so cl_time itself stays below the drawing"),
    ("time/TimeWatch.*", "render/StringImage.h", "the seconds watch draws its number as text (see above)"),
    ("time/TimeWatch.*", "render/DrawRecord.h",
     "the watch's box goes into the frame's record, as every drawing does (see above)"),
    ("songfile/fuzz/*", "midi/MIDIEventList.h",
     "the fuzzers are test programs: they also turn every song they read into MIDI events"),
]

# (linking target, linked target, reason), the same for the libraries.
LINKS_ALLOWED = [
    ("cl_timewatch", "cl_render", "the seconds watch draws itself (see its include above)"),
    ("fuzz_*", "cl_midi*", "the fuzzers turn every song they read into MIDI events"),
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


def folder_crossing(own, target, verb):
    """Why folder own may not include or link (verb) folder target, or None."""
    if own in ASIDE:
        return None
    if target in ASIDE:
        return f"{own}/ may not {verb} {target}/ (kept aside)"
    if RANK[target] > RANK[own]:
        return f"{own}/ is below {target}/"
    return None


def crossing(path, header):
    """Why path may not include header, or None when it may."""
    own, target = folder_of(path), folder_of(header)
    if target not in RANK and target not in ASIDE:
        return None  # a system or third-party header, or one beside the file
    return folder_crossing(own, target, "include")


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

# The libraries: every add_library/add_executable belongs to the layer of
# its folder; a target_link_libraries entry naming one of ours above the
# linking target's layer fails like an include.
CALL = re.compile(r"\b(add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT", "MODULE", "ALIAS", "IMPORTED", "GLOBAL"}


def cmake_calls():
    for top in LAYERS + ASIDE:
        for root, dirs, files in os.walk(top):
            dirs.sort()
            if "CMakeLists.txt" not in files:
                continue
            path = os.path.join(root, "CMakeLists.txt")
            with open(path, encoding="utf-8") as listing:
                text = re.sub(r"#[^\n]*", lambda m: " " * len(m.group(0)), listing.read())
            for match in CALL.finditer(text):
                number = text.count("\n", 0, match.start()) + 1
                words = [w for w in match.group(2).split() if w not in KEYWORDS]
                if words:
                    yield path, number, match.group(1), words


calls = list(cmake_calls())
target_folder = {}
for path, number, kind, words in calls:
    if kind != "target_link_libraries" and not words[0].startswith("$"):
        target_folder[words[0]] = folder_of(path)
used_links = set()
for path, number, kind, words in calls:
    if kind != "target_link_libraries" or words[0] not in target_folder:
        continue
    for linked in words[1:]:
        if linked not in target_folder:
            continue  # a system library or a generator expression
        reason = folder_crossing(target_folder[words[0]], target_folder[linked], "link")
        if reason is None:
            continue
        entry = next((e for e in LINKS_ALLOWED
                      if fnmatch.fnmatchcase(words[0], e[0]) and fnmatch.fnmatchcase(linked, e[1])), None)
        if entry is not None:
            used_links.add(entry)
            continue
        failures.append(f"{path}:{number}: {words[0]} links {linked}: {reason} (see docs/layers.md)")

for entry in LINKS_ALLOWED:
    if entry not in used_links:
        failures.append(f"scripts/ci.d/05-layers.sh: the allowance for {entry[0]} linking {entry[1]} "
                        "matches no link any more; remove it")

for entry in ALLOWED:
    if entry not in used:
        failures.append(f"scripts/ci.d/05-layers.sh: the allowance for {entry[0]} including {entry[1]} "
                        "matches no include any more; remove it")

for failure in failures:
    print(failure, file=sys.stderr)
if failures:
    print(f"layer check: {len(failures)} problem(s)", file=sys.stderr)
    sys.exit(1)
print("layer check: every include and link follows docs/layers.md")
PY
