#!/usr/bin/env python3
"""Checks what the shipped DLLs show a host: each exports exactly the names of its .def file and
imports only system libraries (and the panel DLL the control library), so no test hook, counter
or test library reaches a shipped module. Where a module keeps its symbol table, none of its
symbols may be one of the tests' seams (the build compiles them out of the shipped modules).

    check_shipped_modules.py OBJDUMP BIN_DIR SOURCE_ROOT
"""
import re
import subprocess
import sys

# module -> (its .def file, the libraries it may import, lower case)
SYSTEM = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll", "gdiplus.dll",
          "msimg32.dll"}
MODULES = {
    "VexaAudioCorvane3.dll": ("src/host/VexaAudioCorvane3.def",
                              SYSTEM | {"comctl32.dll", "ole32.dll", "shell32.dll", "crvguicomplib.dll"}),
    "CrvGuiCompLib.dll": ("skinlib/src/CrvGuiCompLib.def", SYSTEM | {"comctl32.dll", "oleacc.dll", "oleaut32.dll"}),
}

# The tests' seams, which only the test build compiles in, and the test framework's namespace.
TEST_ONLY = re.compile(r"ForTesting|g_nDeviceIdCopies|SetDeviceEnumeratorFactory|SetPresetValueWriter|"
                       r"SetWebPageOpener|LiveCountTable|NewLiveCountSlot|_ZN7testing")


def def_exports(path):
    names, in_exports = set(), False
    for line in open(path, encoding="utf-8"):
        line = line.split(";")[0].strip()
        if not line:
            continue
        if line.upper() == "EXPORTS":
            in_exports = True
        elif in_exports:
            names.add(line.split()[0])
    return names


def dump(objdump, path):
    text = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    imports = {m.lower() for m in re.findall(r"^\s*DLL Name: (\S+)", text, re.M)}
    table = text.split("[Ordinal/Name Pointer] Table", 1)
    exports = set(re.findall(r"^\s*\[\s*\d+\] (\S+)", table[1], re.M)) if len(table) > 1 else set()
    return exports, imports


def test_only_symbols(objdump, path):
    text = subprocess.run([objdump, "-t", path], check=True, capture_output=True, text=True).stdout
    names = {line.split()[-1] for line in text.splitlines() if line.startswith("[") and line.split()}
    return sorted(name for name in names if TEST_ONLY.search(name)), bool(names)


def main():
    objdump, bin_dir, root = sys.argv[1:4]
    failures = 0
    for module, (def_file, allowed) in MODULES.items():
        exports, imports = dump(objdump, f"{bin_dir}/{module}")
        wanted = def_exports(f"{root}/{def_file}")
        for name in sorted(exports - wanted):
            print(f"{module}: exports {name}, which {def_file} does not name")
            failures += 1
        for name in sorted(wanted - exports):
            print(f"{module}: does not export {name} of {def_file}")
            failures += 1
        for name in sorted(imports - allowed):
            print(f"{module}: imports {name}, which is not a library it may ship with")
            failures += 1
        seams, has_symbols = test_only_symbols(objdump, f"{bin_dir}/{module}")
        for name in seams:
            print(f"{module}: holds {name}, which only the test build may")
            failures += 1
        print(f"{module}: {len(exports)} exports, imports {', '.join(sorted(imports))}"
              + ("" if has_symbols else " (no symbol table: test-only names not checked)"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
