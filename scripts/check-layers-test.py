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
    "platform/window.h": '#include "os/cp932.h"\nclass CWindow;\n',
    "platform/window_impl_qt.h": '#include "platform/window.h"\nclass QWidget;\nQWidget* NativeWidget(const CWindow*);\n',
    "platform/gdi_qt.cpp": '#include "platform/gdi.h"\n#include <QtGui/QFont>\n#include <X11/Xlib.h>\n',
    "calendar/dates.h": '#include "os/cp932.h"\n',
    "calendar/dates.cpp": '#include "dates.h"\n',
    "settings/font_spec.cpp": '#include "calendar/dates.h"\n',
    "controls/label.cpp": '#include "platform/gdi.h"\n#include "settings/font_spec.cpp"\n',
    "windows/main.cpp": '#include "controls/label.cpp"\n#include "platform/window.h"\n',
    "app/main.cpp": '#include "windows/main.cpp"\n',
    "tests/x/test.cpp": '#include "app/main.cpp"\n#include "platform/window_impl_qt.h"\n#include <QtTest>\n',
    "docs/notes.md": "#include <QWidget> in prose\n",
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
            ("controls/label.cpp", "#include <xcb/xcb.h>\n", "controls/label.cpp:1: <xcb/xcb.h> is a toolkit header"),
            ("app/main.cpp", "#include <xcb/xproto.h>\n", "app/main.cpp:1: <xcb/xproto.h> is a toolkit header"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                found = problems_of({path: text})
                self.assertTrue(any(p.startswith(expected) for p in found), found)

    def test_layers_above_the_platform_may_not_include_its_own_headers(self):
        # The platform's own headers hand out toolkit types: by name (*_qt.h, *_x11.h, *_internal.h,
        # x11_*.h), by what they include or declare, or through another of its own headers.
        cases = [
            # extra files, the include, what the report names
            ({}, '#include "platform/window_impl_qt.h"\n', "platform/window_impl_qt.h"),
            ({"platform/x11_window.h": "void X11Flush();\n"}, '#include "platform/x11_window.h"\n', "platform/x11_window.h"),
            ({"platform/shape_x11.h": "void Shape();\n"}, '#include "platform/shape_x11.h"\n', "platform/shape_x11.h"),
            ({"platform/modal_internal.h": "void Run();\n"}, '#include "platform/modal_internal.h"\n', "platform/modal_internal.h"),
            ({"platform/menu.h": "#include <QMenu>\n"}, '#include "platform/menu.h"\n', "platform/menu.h"),
            ({"platform/menu.h": "class QMenu;\nQMenu* MenuOf(int id);\n"}, '#include "platform/menu.h"\n', "platform/menu.h"),
            ({"platform/menu.h": "struct xcb_connection_t;\n"}, '#include "platform/menu.h"\n', "platform/menu.h"),
            ({"platform/menu.h": '#include "platform/window_impl_qt.h"\n'}, '#include "platform/menu.h"\n', "platform/menu.h"),
        ]
        for extra, include, header in cases:
            for path in ("windows/dialog.cpp", "controls/button.h", "app/app.cpp"):
                with self.subTest(include=include, extra=extra, path=path):
                    found = problems_of(dict(extra, **{path: include}))
                    layer = path.split("/")[0]
                    expected = f"{path}:1: {layer}/ may not include {header}, one of the platform's own headers"
                    self.assertTrue(any(p.startswith(expected) for p in found), found)
        # Words in comments hand out nothing; the platform itself and the tests include its own.
        self.assertEqual(problems_of({"platform/menu.h": "// Built on QMenu (QWidget*), see <QMenu>.\nvoid Pop();\n",
                                      "windows/menu.cpp": '#include "platform/menu.h"\n',
                                      "platform/gdi_qt.cpp": '#include "platform/window_impl_qt.h"\n'}), [])

    def test_every_source_lies_in_a_folder_the_layers_know(self):
        cases = [
            # files, what the report names
            ({"gui/main.cpp": '#include "platform/window_impl_qt.h"\n'}, "gui/main.cpp: gui/ is not a folder of the layers"),
            ({"extra/deep/part.h": "#pragma once\n"}, "extra/deep/part.h: extra/ is not a folder of the layers"),
            ({"scripts/probe.cpp": "#include <QWidget>\n"}, "scripts/probe.cpp: scripts/ is not a folder of the layers"),
            ({"main.cpp": "int main() {}\n"}, "main.cpp: a source file outside every folder of the layers"),
        ]
        for files, expected in cases:
            with self.subTest(files=files):
                found = problems_of(files)
                self.assertTrue(any(p.startswith(expected) for p in found), found)
        # A build tree (it holds CMakeCache.txt) and hidden folders hold generated or foreign sources.
        self.assertEqual(problems_of({"build-asan/CMakeCache.txt": "",
                                      "build-asan/app/moc_main.cpp": "#include <QObject>\n",
                                      "out/linux/CMakeCache.txt": "",
                                      "out/linux/gen.cpp": "#include <QObject>\n",
                                      ".cache/clangd/x.h": "#include <QObject>\n"}), [])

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
