#!/usr/bin/env python3
"""The layer check on a tree of three components: each wrong-way edge added on purpose fails it."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "layer-check")

FLOORS = """\
floor bottom
base
floor middle
engine
app
floor helpers tests
testing
"""

# Each component's library, with its public header, and a test program of the engine.
GRAPH = """\
target\tbase\tSHARED_LIBRARY\tbase
include\tbase\tbase/include
source\tbase\tbase/src/Base.cpp
target\tengine\tSTATIC_LIBRARY\tengine
include\tengine\tengine/include
source\tengine\tengine/src/Engine.cpp
link\tengine\tbase
target\tapp\tEXECUTABLE\tapp
include\tapp\tapp/include
source\tapp\tapp/src/main.cpp
link\tapp\tengine
target\ttesting_support\tINTERFACE_LIBRARY\ttesting
include\ttesting_support\ttesting/include
target\tengine_tests\tEXECUTABLE\tengine
include\tengine_tests\tengine/tests
source\tengine_tests\tengine/tests/EngineTest.cpp
link\tengine_tests\tengine
link\tengine_tests\ttesting_support
"""

SOURCES = {
    "base/include/base/Base.h": "#pragma once\n",
    "base/src/Base.cpp": '#include <base/Base.h>\n#include "Private.h"\n',
    "base/src/Private.h": "#pragma once\n",
    "engine/include/engine/Engine.h": "#pragma once\n#include <base/Base.h>\n#include <vector>\n",
    "engine/src/Engine.cpp": "#include <engine/Engine.h>\n",
    "engine/tests/EngineTest.cpp": '#include <engine/Engine.h>\n#include <testing/Helper.h>\n#include "Support.h"\n',
    "engine/tests/Support.h": "#pragma once\n",
    "app/include/app/App.h": "#pragma once\n",
    "app/src/main.cpp": "#include <app/App.h>\n#include <engine/Engine.h>\n",
    "testing/include/testing/Helper.h": "#pragma once\n#include <engine/Engine.h>\n",
}


class LayerCheckTest(unittest.TestCase):
    def run_check(self, graph_lines="", sources=None, floors_lines=""):
        with tempfile.TemporaryDirectory() as root:
            files = dict(SOURCES)
            files.update(sources or {})
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            with open(os.path.join(root, "floors.txt"), "w", encoding="utf-8") as out:
                out.write(FLOORS + floors_lines)
            with open(os.path.join(root, "graph.txt"), "w", encoding="utf-8") as out:
                out.write(GRAPH + graph_lines)
            done = subprocess.run([sys.executable, CHECK, "--root", root, "--graph", os.path.join(root, "graph.txt"),
                                   "--floors", os.path.join(root, "floors.txt")], capture_output=True, text=True)
            return done.returncode, done.stdout.replace(root + "/", "")

    def test_a_tree_that_keeps_to_its_floors_passes(self):
        status, output = self.run_check()
        self.assertEqual(status, 0, output)
        self.assertIn("keep to the floors", output)

    def test_each_wrong_way_edge_fails_with_where_it_is(self):
        cases = [
            ("a link downward of the table",
             {"graph_lines": "link\tbase\tengine\n"},
             "target base: base links engine of engine, which stands above it in the floors"),
            ("an include of a component above",
             {"sources": {"base/src/Base.cpp": "#include <base/Base.h>\n#include <app/App.h>\n"}},
             "base/src/Base.cpp:2: base includes app/include/app/App.h of app, which stands above it"),
            ("product code reaching the test helpers",
             {"sources": {"engine/src/Engine.cpp": "#include <engine/Engine.h>\n#include <testing/Helper.h>\n"}},
             "engine/src/Engine.cpp:2: product code of engine includes testing/include/testing/Helper.h of "
             "testing, which only tests may use"),
            ("a product target linking the test helpers",
             {"graph_lines": "link\tapp\ttesting_support\n"},
             "target app: product code of app links testing_support of testing, which only tests may use"),
            ("an include of another component's tests/",
             {"sources": {"app/src/main.cpp": '#include <app/App.h>\n#include "../../engine/tests/Support.h"\n'}},
             "app/src/main.cpp:2: includes engine/tests/Support.h, from the tests/ folder of engine"),
            ("a test including another component's tests/",
             {"sources": {"app/tests/AppTest.cpp": '#include <app/App.h>\n#include "../../engine/tests/Support.h"\n'}},
             "app/tests/AppTest.cpp:2: includes engine/tests/Support.h, from the tests/ folder of engine"),
            ("an include of another component's private header",
             {"sources": {"engine/src/Engine.cpp": '#include <engine/Engine.h>\n#include "../../base/src/Private.h"\n'}},
             "engine/src/Engine.cpp:2: includes base/src/Private.h, from the src/ folder of base"),
            ("a target adding another component's tests/ to its includes",
             {"graph_lines": "include\tapp\tengine/tests\n"},
             "target app: adds engine/tests, the tests/ folder of engine, to its includes"),
            ("a target in a folder of no floor",
             {"graph_lines": "target\tstray\tEXECUTABLE\tstray\n"},
             "target stray: its folder stray is in no floor"),
        ]
        for name, change, fault in cases:
            with self.subTest(name):
                status, output = self.run_check(**change)
                self.assertEqual(status, 1, output)
                self.assertIn(fault, output)

    def test_a_known_edge_excuses_its_faults_and_must_go_once_it_is_gone(self):
        status, output = self.run_check(graph_lines="link\tbase\tengine\n", floors_lines="known base -> engine\n")
        self.assertEqual(status, 0, output)
        self.assertIn("1 known edge(s) excepted", output)

        status, output = self.run_check(floors_lines="known base -> engine\n")
        self.assertEqual(status, 1, output)
        self.assertIn("the known edge base -> engine is gone: remove its line", output)


if __name__ == "__main__":
    unittest.main()
