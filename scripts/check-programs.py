#!/usr/bin/env python3
"""Holds the table of programs (scripts/programs.txt) against the package lists of scripts/deps.sh
and against the scripts that start programs:

- every program of the table has a package, and that package is in the list of deps.sh its row
  names: "display" and "test" programs in the lists the test command installs (display ones in
  those of scripts/run.sh's virtual display too), "bench" ones in the benchmark's list;
- every program a script asks for (programs_need NAME...) is in the table;
- no script names an installed program of a package outside the table, unless that package is
  part of every Debian system (essential or required) or builds and runs the gadget: a word of a
  script (comments and the text of double-quoted messages left out, what runs inside them kept)
  that is a program on the PATH must be in the table. The test command installs every listed
  package before this check runs, so a program the scripts start is on the PATH here; a word that
  is a program's name but only a variable's is named in TEXT_WORDS.

Usage: check-programs.py [ROOT] [--deps FILE] [--table FILE]
Exit status 0 when all holds, 1 with one line per fault otherwise."""

import argparse
import os
import re
import shutil
import subprocess
import sys

# Names of installed programs that the scripts use only as names of variables, functions or
# awk variables, words of a case list, or in a grep pattern ("display" is the X display, not
# ImageMagick's program; "editor" names the note editor; "kwin" names KDE's desktop, whose
# window manager is kwin_x11).
TEXT_WORDS = {"bc", "col", "column", "display", "editor", "file", "idle", "kwin", "size", "top", "w"}

# The lists of deps.sh the test command installs, and those of scripts/run.sh's virtual display.
TEST_LISTS = ("build_packages", "run_packages", "display_packages", "test_packages")
DISPLAY_LISTS = ("build_packages", "run_packages", "display_packages")
ROW_LISTS = {"display": DISPLAY_LISTS, "test": TEST_LISTS, "bench": ("bench_packages",)}

SCRIPT_DIRS = ("scripts", "tests", "bench", "tools", "packaging", ".ci")
# A word that is not part of a variable's use ($x, ${x}), a path or an option; one followed by
# '=' or '[' is a variable being set.
WORD = re.compile(r"(?<![\w$.{/-])[A-Za-z][A-Za-z0-9_+.-]*(?![\w=\[+.-])")
NEED = re.compile(r"\bprograms_need((?:[ \t]+[^\s;|&)#]+)+)")


def read_table(path):
    rows, faults = {}, []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = line.split()
            if len(fields) != 3 or fields[2] not in ROW_LISTS:
                faults.append(f"{path}:{number}: a row is PROGRAM PACKAGE display|test|bench: {line}")
                continue
            if fields[0] in rows:
                faults.append(f"{path}:{number}: {fields[0]} is named twice")
            rows[fields[0]] = (fields[1], fields[2])
    return rows, faults


def read_lists(path):
    """The package arrays of deps.sh: NAME=(...) and NAME+=(...), over several lines."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lists = {}
    for name, body in re.findall(r"\b(\w+_packages)\+?=\(([^)]*)\)", text):
        words = [w for w in re.sub(r"#[^\n]*", "", body).split() if not w.startswith("$")]
        lists.setdefault(name, set()).update(words)
    return lists


def code_of(line):
    """The line without its comment and without the text of its double-quoted strings (messages),
    keeping what runs inside them ("$(...)"). A '#' at the start of a word opens a comment; '$#',
    '${#...}' and '#' inside words or quotes do not. Single-quoted text stays: it is often a
    program for awk, sed or sh -c."""
    out, quote, depth = [], None, 0  # depth: open "$(" inside the double-quoted string
    i = 0
    while i < len(line):
        c = line[i]
        if quote == "'":
            out.append(c)
            if c == "'":
                quote = None
        elif quote == '"' and depth == 0:
            if c == "\\":
                i += 1
            elif c == '"':
                quote = None
                out.append(c)
            elif line.startswith("$(", i):
                depth = 1
                out.append("$(")
                i += 1
        else:
            if quote == '"' and c == "(" and line[i - 1:i] == "$":
                depth += 1
            elif quote == '"' and c == ")":
                depth -= 1
            elif quote is None and c in "'\"":
                quote = c
            elif quote is None and c == "#" and (i == 0 or line[i - 1] in " \t;"):
                break
            out.append(c)
        i += 1
    return "".join(out)


def script_files(root):
    for top in SCRIPT_DIRS:
        base = os.path.join(root, top)
        for folder, dirs, files in os.walk(base):
            dirs[:] = [d for d in dirs if d not in ("node_modules",) and not d.startswith("build")]
            for name in files:
                path = os.path.join(folder, name)
                if path == os.path.join(root, "scripts", "deps.sh"):
                    continue  # the installer: its words are package names
                if name.endswith((".sh", ".sh.in")) or (top == ".ci" and "." not in name):
                    yield path
                elif "." not in name:
                    try:
                        with open(path, encoding="utf-8") as f:
                            first = f.readline()
                    except (OSError, UnicodeDecodeError):
                        continue
                    if first.startswith("#!") and "sh" in first:
                        yield path


def base_packages():
    """Packages every Debian system has (essential or of required priority)."""
    out = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Essential}\t${Priority}\n"],
                         capture_output=True, text=True, check=False).stdout
    base = set()
    for line in out.splitlines():
        fields = line.split("\t")
        if len(fields) == 3 and (fields[1] == "yes" or fields[2] == "required"):
            base.add(fields[0].split(":")[0])
    return base


def path_variants(path):
    """The names dpkg may know a program at PATH by: itself and its target, with and without /usr."""
    out = []
    for p in (path, os.path.realpath(path)):
        out += [p, p[4:] if p.startswith("/usr/") else "/usr" + p]
    return out


def packages_of(paths):
    """Maps each program path to the installed package that holds it (None when none does), with
    one question to dpkg for all of them."""
    variants = {path: path_variants(path) for path in paths}
    asked = sorted({v for vs in variants.values() for v in vs})
    owners = {}
    if asked:
        out = subprocess.run(["dpkg-query", "-S", *asked], capture_output=True, text=True, check=False).stdout
        for line in out.splitlines():
            owner, sep, owned = line.partition(": ")
            if sep and not owner.startswith("diversion by"):
                owners.setdefault(owned.strip(), owner.split(",")[0].split(":")[0].strip())
    return {path: next((owners[v] for v in vs if v in owners), None) for path, vs in variants.items()}


def shell_words():
    out = subprocess.run(["bash", "-c", "compgen -b; compgen -k"], capture_output=True, text=True, check=False)
    return set(out.stdout.split())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", nargs="?", default=os.path.join(os.path.dirname(__file__), ".."))
    parser.add_argument("--deps")
    parser.add_argument("--table")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    deps = args.deps or os.path.join(root, "scripts", "deps.sh")
    table_path = args.table or os.path.join(root, "scripts", "programs.txt")

    table, faults = read_table(table_path)
    lists = read_lists(deps)
    for program, (package, row_list) in sorted(table.items()):
        wanted = ROW_LISTS[row_list]
        if not any(package in lists.get(name, ()) for name in wanted):
            faults.append(f"{program}: its package {package} is in none of the lists {', '.join(wanted)} "
                          f"of {os.path.relpath(deps, root)}")

    builtins = shell_words()
    allowed = base_packages() | lists.get("build_packages", set()) | lists.get("run_packages", set())
    seen = {}  # word -> first script naming it
    for path in sorted(script_files(root)):
        rel = os.path.relpath(path, root)
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = [code_of(line) for line in f]
        for number, line in enumerate(lines, 1):
            for match in NEED.finditer(line):
                for name in match.group(1).split():
                    if not name.startswith(("$", '"', "'")) and name not in table:
                        faults.append(f"{rel}:{number}: asks for {name}, which {os.path.relpath(table_path, root)} "
                                      "does not name")
            for word in WORD.findall(line):
                if word not in seen:
                    seen[word] = f"{rel}:{number}"

    candidates = {}
    for word, where in sorted(seen.items()):
        if word in table or word in builtins or word in TEXT_WORDS:
            continue
        path = shutil.which(word)
        if path:
            candidates[word] = (path, where)
    packages = packages_of({path for path, _ in candidates.values()})
    for word, (path, where) in sorted(candidates.items()):
        package = packages[path]
        if package is None or package not in allowed:
            faults.append(f"{where}: {word} ({path}, package {package or 'unknown'}) is a program the table "
                          f"{os.path.relpath(table_path, root)} does not name")

    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    print(f"programs: {len(table)} programs named with their packages; the scripts start no other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
