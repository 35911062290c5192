#!/usr/bin/env python3
"""Tests of scripts/check-layers.py on small trees written for each case."""

import importlib.util
import os
import tempfile
import unittest

_here = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("check_layers", os.path.join(_here, "check-layers.py"))
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)

# A tree that keeps to the layers: each file includes one of its own folder and one below.
CLEAN = {
    "os/cp932.h": "#pragma once\n",
    "os/text_file.cpp": '#include "os/cp932.h"\n#include <unistd.h>\n',
    "res/resources.h": '#include "os/cp932.h"\n',
    "platform/gdi.h": '#include "res/resources.h"\n',
    "platform/gdi_qt.cpp": '#include "platform/gdi.h"\n#include <QtGui/QFont>\n#include <X11/Xlib.h>\n',
    "calendar/dates.h": '#include "os/cp932.h"\n',
    "calendar/dates.cpp": '#include "dates.h"\n',
    "settings/font_spec.cpp": '#include "calendar/dates.h"\n',
    "controls/label.cpp": '#include "platform/gdi.h"\n#include "settings/font_spec.cpp"\n',
    "windows/main.cpp": '#include "controls/label.cpp"\n',
    "app/main.cpp": '#include "windows/main.cpp"\n',
    "tests/x/test.cpp": '#include "app/main.cpp"\n#include <QtTest>\n',
}


def problems_of(extra):
    files = dict(CLEAN)
    files.update(extra)
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return check_layers.check(root)


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_to_the_layers_passes(self):
        self.assertEqual(problems_of({}), [])

    def test_includes_that_break_the_layers_are_named_with_their_line(self):
        cases = [
            # file, text, what the report names
            ("settings/font_spec.cpp", '#include "calendar/dates.h"\n#include "platform/gdi.h"\n',
             "settings/font_spec.cpp:2: settings/ may not include platform/gdi.h"),
            ("calendar/dates.cpp", '#include "windows/main.cpp"\n', "calendar/dates.cpp:1: calendar/ may not include windows/main.cpp"),
            ("os/cp932.h", '  #  include "res/resources.h"\n', "os/cp932.h:1: os/ may not include res/resources.h"),
            ("controls/label.cpp", '#include "tests/x/test.cpp"\n', "controls/label.cpp:1: controls/ includes tests/x/test.cpp"),
            ("calendar/dates.cpp", "#include <QString>\n", "calendar/dates.cpp:1: <QString> is a toolkit header"),
            ("windows/main.cpp", "#include <QtWidgets/QWidget>\n", "windows/main.cpp:1: <QtWidgets/QWidget> is a toolkit header"),
            ("gadget/meter.cpp", "#include <X11/Xlib.h>\n", "gadget/meter.cpp:1: <X11/Xlib.h> is a toolkit header"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                found = problems_of({path: text})
                self.assertTrue(any(p.startswith(expected) for p in found), found)

    def test_an_include_beside_the_file_is_resolved_there(self):
        # "dates.h" from calendar/ is calendar/dates.h; from platform/ it is that file too, and upwards.
        found = problems_of({"platform/area.cpp": '#include "../calendar/dates.h"\n'})
        self.assertTrue(any("platform/ may not include calendar/dates.h" in p for p in found), found)

    def test_a_cycle_between_layers_is_reported(self):
        found = problems_of({"res/strings.cpp": '#include "platform/gdi.h"\n'})
        self.assertIn("the layers include each other in a cycle: platform -> res -> platform", found)
        self.assertIsNone(check_layers.find_cycle({"a": {"b"}, "b": {"c"}, "c": set()}))
        self.assertEqual(check_layers.find_cycle({"a": {"b"}, "b": {"c"}, "c": {"a"}}), ["a", "b", "c", "a"])


if __name__ == "__main__":
    unittest.main()
