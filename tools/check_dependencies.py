#!/usr/bin/env python3
"""The folders of src/ include each other one way only: host -> panels -> core ->
presets -> skin -> settings -> afx. An include that points back up (core reading host, say)
is reported with its file and line, and the check fails."""
import pathlib
import re
import sys

# Each folder and the folders it may include from (itself always allowed).
ALLOWED = {
    "host": {"panels", "core", "presets", "settings", "skin", "afx", "model"},
    "panels": {"core", "presets", "settings", "skin", "afx", "model"},
    "core": {"presets", "settings", "skin", "afx", "model"},
    "presets": {"settings", "skin", "afx", "model"},
    "skin": {"settings", "afx", "model"},
    "settings": {"afx", "model"},
    "afx": {"model"},
    "model": set(),
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main(src):
    faults = []
    for path in sorted(pathlib.Path(src).rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in ALLOWED:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in ALLOWED and m.group(1) != folder and m.group(1) not in ALLOWED[folder]:
                faults.append(f"{path}:{number}: {folder}/ includes {m.group(1)}/")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "src"))
