#!/usr/bin/env python3
"""Checks the include graph of the source tree against the layers of the program.

Every #include of every C++ file is read and resolved to a file of the tree; each file belongs to
the layer of its top folder. An include may only point at the file's own layer or at one the
table below lets it use: anything else is an arrow upwards (or sideways between layers that must
not know each other) and fails the check. The graph between layers is then searched for a cycle.
Toolkit headers (Qt, X11) may be included by the windowing layer alone.

    python3 scripts/check-layers.py [--root DIR]

Prints every offending include with its file and line and exits with 1; exits with 0 when the
graph is clean.
"""

import argparse
import os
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
TOOLKIT_HEADER = re.compile(r"^(Q[A-Za-z]*|qt[A-Za-z]*|X11)(/|$)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inc")


def layer_of(path):
    top = path.split("/", 1)[0]
    if top in ALLOWED or top in OUTSIDE:
        return top
    return None


def source_files(root):
    for folder in sorted(set(ALLOWED) | OUTSIDE):
        base = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and d != "node_modules")
            for name in sorted(filenames):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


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
    for path in source_files(root):
        layer = layer_of(path)
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, target = m.groups()
            where = f"{path}:{number}: "
            if kind == "<":
                if TOOLKIT_HEADER.match(target) and layer in ALLOWED and layer not in TOOLKIT_USERS:
                    problems.append(where + f"<{target}> is a toolkit header; only the windowing layer includes those")
                continue
            resolved = resolve(root, path, target)
            if resolved is None:
                continue  # a generated file or one of the system's
            used = layer_of(resolved)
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
