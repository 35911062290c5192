#!/usr/bin/env python3
"""Checks the include graph of the source tree against the layers of the program.

Every #include of every C++ file is read and resolved to a file of the tree; each file belongs to
the layer of its top folder. An include may only point at the file's own layer or at one the
table below lets it use: anything else is an arrow upwards (or sideways between layers that must
not know each other) and fails the check. The graph between layers is then searched for a cycle.
Toolkit headers (Qt, X11) may be included by the windowing layer alone, and so may the windowing
layer's own headers, those that hand out toolkit types (see platform_own_headers). Every C++ file
of the tree must lie in a folder of the table or in one of the folders outside the program. In a
git work tree the files are those git tracks or would add (ignored ones are not the tree's own);
elsewhere build trees (a folder holding CMakeCache.txt) and hidden folders are not read.

    python3 scripts/check-layers.py [--root DIR]

Prints every offending include with its file and line and exits with 1; exits with 0 when the
graph is clean.
"""

import argparse
import os
import subprocess
import re
import sys

# Layer: the layers its files may include, besides its own. Listed top to bottom.
ALLOWED = {
    "app": {"windows", "controls", "gadget", "settings", "schedule", "calendar", "platform", "res", "os"},
    "windows": {"controls", "gadget", "settings", "schedule", "calendar", "platform", "res", "os"},
    "controls": {"settings", "schedule", "gadget", "calendar", "platform", "res", "os"},
    "gadget": {"calendar", "os"},
    "settings": {"calendar", "os"},
    "schedule": {"calendar", "os"},
    "calendar": {"os"},
    "platform": {"res", "os"},
    "res": {"os"},
    "os": set(),
}
# Folders above every layer of the program: they may include any layer, and no layer includes them.
OUTSIDE = {"tests", "fuzz", "bench", "tools", "packaging"}
# Layers whose files may include the toolkit's headers.
TOOLKIT_USERS = {"platform"}
TOOLKIT_HEADER = re.compile(r"^(Q[A-Za-z]*|qt[A-Za-z]*|X11|xcb|xkbcommon)(/|$)")
# The windowing layer, and how its headers show that they are its own: backend code says so in its
# name, and a header that includes a toolkit header, declares or uses a toolkit type (QWidget,
# xcb_connection_t) or includes another of its own headers hands toolkit types out.
PLATFORM = "platform"
OWN_HEADER_NAME = re.compile(r"(_qt|_x11|_internal)\.(h|hpp)$|/x11_[^/]*\.(h|hpp)$")
TOOLKIT_TYPE = re.compile(r"\bQ[A-Z][a-z]\w*|\bxcb_\w+")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
HEADER_SUFFIXES = (".h", ".hpp", ".inc")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")


def layer_of(path):
    top = path.split("/", 1)[0]
    if top in ALLOWED or top in OUTSIDE:
        return top
    return None


def read_source_folder(path):
    """False for folders whose files are not the tree's own sources: hidden ones, build trees."""
    name = os.path.basename(path)
    if name.startswith(".") or name == "node_modules":
        return False
    return not os.path.isfile(os.path.join(path, "CMakeCache.txt"))


def git_source_files(root):
    """The C++ files git has or would add in a work tree (ignored ones, such as build trees and
    a fresh-machine root, are not the tree's own); None when ROOT is no git work tree."""
    try:
        listed = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                                capture_output=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    names = sorted(n.decode() for n in listed.split(b"\0") if n)
    return [n for n in names if n.endswith(SOURCE_SUFFIXES) and os.path.isfile(os.path.join(root, n))
            and all(read_source_folder(os.path.join(root, *n.split("/")[:i + 1])) for i in range(n.count("/")))]


def all_source_files(root):
    """Every C++ file of the tree, in every folder that holds the tree's own sources."""
    listed = git_source_files(root)
    if listed is not None:
        yield from listed
        return
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if read_source_folder(os.path.join(dirpath, d)))
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def includes_of(root, path):
    """(line number, kind, target) of every #include of a file, kind '<' or '"'."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1), m.group(2)


def platform_own_headers(root, files):
    """The headers of the windowing layer that only it (and the tests) may include."""
    headers = [p for p in files if layer_of(p) == PLATFORM and p.endswith(HEADER_SUFFIXES)]
    own = set()
    quoted = {}
    for path in headers:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = COMMENT.sub(" ", f.read())
        includes = list(includes_of(root, path))
        quoted[path] = {resolve(root, path, t) for _, kind, t in includes if kind == '"'}
        if (OWN_HEADER_NAME.search(path) or TOOLKIT_TYPE.search(code)
                or any(kind == "<" and TOOLKIT_HEADER.match(t) for _, kind, t in includes)):
            own.add(path)
    # A header that includes one of the platform's own hands out what that one does.
    grown = True
    while grown:
        grown = False
        for path in headers:
            if path not in own and quoted[path] & own:
                own.add(path)
                grown = True
    return own


def resolve(root, including, target):
    """The tree path a quoted include names: from the root first, then beside the file."""
    for candidate in (target, os.path.join(os.path.dirname(including), target)):
        candidate = os.path.normpath(candidate).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def find_cycle(edges):
    """A cycle of the graph {node: set(nodes)} as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    problems = []
    edges = {}
    files = []
    for path in all_source_files(root):
        if layer_of(path) is not None:
            files.append(path)
        elif "/" in path:
            problems.append(f"{path}: {path.split('/', 1)[0]}/ is not a folder of the layers (or outside the program)")
        else:
            problems.append(f"{path}: a source file outside every folder of the layers")
    own = platform_own_headers(root, files)
    for path in files:
        layer = layer_of(path)
        for number, kind, target in includes_of(root, path):
            where = f"{path}:{number}: "
            if kind == "<":
                if TOOLKIT_HEADER.match(target) and layer in ALLOWED and layer not in TOOLKIT_USERS:
                    problems.append(where + f"<{target}> is a toolkit header; only the windowing layer includes those")
                continue
            resolved = resolve(root, path, target)
            if resolved is None:
                continue  # a generated file or one of the system's
            used = layer_of(resolved)
            if used == PLATFORM and resolved in own and layer in ALLOWED and layer != PLATFORM:
                problems.append(where + f"{layer}/ may not include {resolved}, one of the platform's own headers"
                                " (it hands out toolkit types)")
            if used is None or used == layer:
                continue
            if layer in ALLOWED:
                edges.setdefault(layer, set()).add(used)
            if used in OUTSIDE and layer not in OUTSIDE:
                problems.append(where + f"{layer}/ includes {resolved}, which is outside the program")
            elif layer in ALLOWED and used not in ALLOWED[layer]:
                problems.append(where + f"{layer}/ may not include {resolved} ({used}/ is not below it)")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("the layers include each other in a cycle: " + " -> ".join(cycle))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    problems = check(os.path.abspath(args.root))
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
