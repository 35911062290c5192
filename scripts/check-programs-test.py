#!/usr/bin/env python3
"""Tests of scripts/check-programs.py on small source trees of its own: each case writes a
package list, a programs table and a script, and expects the check to pass or to name the fault.
The programs a case's script names are real programs of this machine (the check asks dpkg
about them): xprop (x11-utils) stands for a program outside the base system, sed for one of it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-programs.py")

DEPS = """build_packages=(cmake)
run_packages=(fonts-x)
display_packages=(xvfb {display})
test_packages=(clang {test}
  more)
bench_packages=({bench})
"""


def run_check(table, script, display="x11-utils", test="", bench="conky-std"):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "scripts"))
        os.makedirs(os.path.join(root, "tests"))
        with open(os.path.join(root, "scripts", "deps.sh"), "w", encoding="utf-8") as f:
            f.write(DEPS.format(display=display, test=test, bench=bench))
        with open(os.path.join(root, "scripts", "programs.txt"), "w", encoding="utf-8") as f:
            f.write("# program package list\n" + table)
        with open(os.path.join(root, "tests", "test_case.sh"), "w", encoding="utf-8") as f:
            f.write("#!/usr/bin/env bash\n" + script)
        out = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True, check=False)
        return out.returncode, out.stderr


class ProgramsTable(unittest.TestCase):
    def test_packages_must_be_in_the_rows_list(self):
        cases = [
            # (table, display list, test list, bench list, fault or None)
            ("xprop x11-utils display\n", "x11-utils", "", "conky-std", None),
            ("xprop x11-utils test\n", "", "x11-utils", "conky-std", None),
            # a display program only in the test list: the run command would not get it
            ("xprop x11-utils display\n", "", "x11-utils", "conky-std", "xprop: its package x11-utils"),
            # in no list at all
            ("xprop x11-utils test\n", "", "", "conky-std", "xprop: its package x11-utils"),
            # a bench program whose package left the bench list
            ("xprop x11-utils display\nconky conky-std bench\n", "x11-utils", "", "", "conky: its package conky-std"),
            # a test package on the second line of a list counts
            ("xprop x11-utils display\nmore more test\n", "x11-utils", "", "conky-std", None),
        ]
        for table, display, test, bench, fault in cases:
            with self.subTest(table=table, display=display, test=test, bench=bench):
                code, err = run_check(table, "xprop -root\n", display=display, test=test, bench=bench)
                if fault is None:
                    self.assertEqual(code, 0, err)
                else:
                    self.assertEqual(code, 1)
                    self.assertIn(fault, err)

    def test_malformed_rows_are_refused(self):
        for row in ("xprop x11-utils\n", "xprop x11-utils everywhere\n", "xprop x11-utils display\nxprop x11-utils test\n"):
            with self.subTest(row=row):
                code, err = run_check(row, "xprop -root\n")
                self.assertEqual(code, 1, err)

    def test_scripts_start_only_named_programs(self):
        table = "xprop x11-utils display\n"
        cases = [
            ("xprop -root\n", None),
            ("sed -n 1p file | grep -q x\n", None),  # base system
            ("# xprop and xwininfo read the root window\nxprop -root\n", None),  # a comment is no use
            ("x=$(xwininfo -root -tree)\n", "xwininfo"),
            ('echo "xwininfo found no window" >&2\n', None),  # a message names no program it starts
            ('echo "tree: $(xwininfo -root -tree)"\n', "xwininfo"),  # but what runs inside it counts
            ("sh -c 'exec xwininfo -root'\n", "xwininfo"),
            ("programs_need xprop\n", None),
            ("programs_need xprop xwininfo\n", "asks for xwininfo"),
            ('programs_need "$wanted"\n', None),  # only literal names are checked
        ]
        for script, fault in cases:
            with self.subTest(script=script):
                code, err = run_check(table, script)
                if fault is None:
                    self.assertEqual(code, 0, err)
                else:
                    self.assertEqual(code, 1)
                    self.assertIn(fault, err)


if __name__ == "__main__":
    unittest.main()
