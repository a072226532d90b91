#!/usr/bin/env python3
"""Checks how the program's folders include each other.

- The palette formats (palettefiles/), the palette model (editor/PaletteModel.*,
  editor/PaletteHistory.*) and the skin's team colours (editor/TeamRanges.*, editor/SkinRemap.*,
  editor/CompilerCheck.*) include nothing but themselves, the model and the standard library
  (and the formats zlib, which inflates PNG images).
- No folder includes another in a circle: the folders, each a node, with an edge for every
  include of a file in another folder, form no cycle.

Usage: check_includes.py [ROOT]. Prints every breach and exits 1 when there is one.
"""
import os
import re
import sys

PROGRAM_FOLDERS = ("shell", "editor", "palettefiles", "help", "toolkit")
STANDARD_ONLY = [
    ("palettefiles/", ("zlib.h",)),
    ("editor/PaletteModel.", ("editor/PaletteModel.h",)),
    ("editor/PaletteHistory.", ("editor/PaletteModel.h",)),
    ("editor/TeamRanges.", ()),
    ("editor/SkinRemap.", ("editor/PaletteModel.h", "editor/TeamRanges.h")),
    ("editor/CompilerCheck.", ()),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# The C++17 standard library's headers and the C library's, as this code base may use them.
STANDARD_HEADERS = set("""
algorithm any array atomic bitset cassert cctype cerrno cfloat charconv chrono cinttypes climits
clocale cmath codecvt complex condition_variable csetjmp csignal cstdarg cstddef cstdint cstdio
cstdlib cstring ctime cwchar cwctype deque exception execution filesystem forward_list fstream
functional future initializer_list iomanip ios iosfwd iostream istream iterator limits list
locale map memory memory_resource mutex new numeric optional ostream queue random ratio regex
scoped_allocator set shared_mutex sstream stack stdexcept streambuf string string_view
system_error thread tuple type_traits typeindex typeinfo unordered_map unordered_set utility
valarray variant vector
assert.h ctype.h errno.h float.h inttypes.h limits.h math.h stddef.h stdint.h stdio.h stdlib.h
string.h time.h wchar.h
""".split())


def sources(root):
    for folder in PROGRAM_FOLDERS:
        for directory, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".c")):
                    path = os.path.join(directory, name)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    breaches = []
    edges = {}
    for path in sources(root):
        with open(os.path.join(root, path), encoding="utf-8") as f:
            text = f.read()
        folder = os.path.dirname(path)
        for kind, target in INCLUDE.findall(text):
            for prefix, allowed in STANDARD_ONLY:
                if not path.startswith(prefix):
                    continue
                if kind == "<" and target not in STANDARD_HEADERS and target not in allowed:
                    breaches.append(f"{path}: includes <{target}>, which is not the standard library's")
                if kind == '"' and not (target.startswith(prefix) or target in allowed):
                    breaches.append(f'{path}: includes "{target}", outside itself')
            if kind == '"':
                other = os.path.dirname(target)
                if other and other != folder:
                    edges.setdefault(folder, {}).setdefault(other, path)

    # A circle among the folders: a depth-first walk that meets a folder still on its path.
    state = {}
    def walk(folder, path):
        state[folder] = "on path"
        for other, by in sorted(edges.get(folder, {}).items()):
            if state.get(other) == "on path":
                circle = path[path.index(other):] + [other]
                breaches.append("folders include each other in a circle: " + " -> ".join(circle) +
                                f" (the last step by {by})")
            elif other not in state:
                walk(other, path + [other])
        state[folder] = "done"
    for folder in sorted(edges):
        if folder not in state:
            walk(folder, [folder])

    for breach in breaches:
        print(breach)
    if not breaches:
        print("includes: palettefiles, the palette model and the skin's team colours use the standard library "
              "alone (and zlib); "
              f"{len(edges)} folders, no circle")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
