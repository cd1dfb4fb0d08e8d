#!/usr/bin/env python3
"""Checks the CTest entries that ctest_entries.py writes, by running them.

Usage: ctest_entries_test.py FIXTURE_EXECUTABLE

The fixture executable (fixture_tests.cc) has a test that fails and one that
crashes when the environment asks; each check lists its entries into a
scratch CTest folder and runs ctest there, as tools/test does.
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "ctest_entries.py")
FIXTURE = None

ALL_TESTS = {
    "FixtureFirstSuite.Passes", "FixtureFirstSuite.FailsWhenPlanted",
    "FixtureFirstSuite.AlsoPasses", "FixtureCrashSuite.CrashesWhenPlanted",
    "FixtureCrashSuite.Passes", "FixtureLargeSuite.A", "FixtureLargeSuite.B",
    "FixtureLargeSuite.C", "FixtureLargeSuite.D", "FixtureLargeSuite.E",
    "FixtureAloneSuite.One", "FixtureAloneSuite.Two",
    "FixtureSlicedSuite.Steps", "FixtureSlicedSuite.Plain",
    "FixtureDeathTest.DiesAsExpected",
}


class CTestFolder:
    """A scratch folder whose CTestTestfile.cmake holds the listed entries."""

    def __init__(self, root, alone="", slices="", max_tests=3):
        self.root = root
        alone_file = os.path.join(root, "alone.txt")
        slices_file = os.path.join(root, "slices.txt")
        with open(alone_file, "w") as f:
            f.write("# suites\n" + alone)
        with open(slices_file, "w") as f:
            f.write(slices)
        self.entries = os.path.join(root, "entries.cmake")
        self.listing = subprocess.run(
            [sys.executable, SCRIPT, "--exe", FIXTURE, "--out", self.entries,
             "--alone", alone_file, "--slices", slices_file,
             "--max-tests", str(max_tests), "--env", "HALVEX_FIXTURE_MARK=present"],
            capture_output=True, text=True)
        with open(os.path.join(root, "CTestTestfile.cmake"), "w") as f:
            f.write(f'include("{self.entries}")\n')

    def ctest(self, *args, env=None):
        run_env = dict(os.environ)
        run_env.update(env or {})
        return subprocess.run(["ctest", "--output-on-failure", "-j4", *args],
                              cwd=self.root, capture_output=True, text=True,
                              env=run_env)

    def names(self):
        listed = subprocess.run(["ctest", "-N"], cwd=self.root,
                                capture_output=True, text=True).stdout
        return re.findall(r"Test +#\d+: (\S+)", listed)


def tests_run(output):
    return re.findall(r"\[ +(?:OK|FAILED) +\] (\S+\.\S+) \(", output)


class CTestEntriesTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.folder = CTestFolder(
            self.temp.name, alone="FixtureAloneSuite\n",
            slices="FixtureSlicedSuite.Steps 3\n")
        self.assertEqual(self.folder.listing.returncode, 0,
                         self.folder.listing.stderr)

    def tearDown(self):
        self.temp.cleanup()

    def test_entries_are_named_by_suite_parts_alone_tests_and_slices(self):
        self.assertCountEqual(self.folder.names(), [
            "FixtureFirstSuite", "FixtureCrashSuite", "FixtureLargeSuite/1of2",
            "FixtureLargeSuite/2of2", "FixtureAloneSuite.One",
            "FixtureAloneSuite.Two", "FixtureSlicedSuite.Steps/1of3",
            "FixtureSlicedSuite.Steps/2of3", "FixtureSlicedSuite.Steps/3of3",
            "FixtureSlicedSuite", "FixtureDeathTest"])

    def test_every_test_runs_once_across_the_entries(self):
        result = self.folder.ctest("-V")
        self.assertEqual(result.returncode, 0, result.stdout)
        run = tests_run(result.stdout)
        steps = run.count("FixtureSlicedSuite.Steps")
        self.assertEqual(steps, 3)
        self.assertEqual(set(run), ALL_TESTS)
        self.assertEqual(len(run) - steps, len(ALL_TESTS) - 1, run)
        for k in range(3):
            self.assertIn(f"slice {k}/3", result.stdout)

    def test_a_planted_failure_is_named_with_its_output(self):
        result = self.folder.ctest(env={"HALVEX_PLANTED_FAILURE": "1"})
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("[  FAILED  ] FixtureFirstSuite.FailsWhenPlanted",
                      result.stdout)
        self.assertIn("the planted failure's own output", result.stdout)
        self.assertIn("planted failure", result.stdout)
        self.assertRegex(result.stdout, r"1 tests failed out of 11")
        self.assertRegex(result.stdout, r"\n\s*\d+ - FixtureFirstSuite \(Failed\)")

    def test_a_crash_in_one_entry_keeps_the_other_results(self):
        result = self.folder.ctest(env={"HALVEX_PLANTED_CRASH": "1"})
        self.assertNotEqual(result.returncode, 0)
        self.assertRegex(result.stdout, r"1 tests failed out of 11")
        self.assertRegex(result.stdout,
                         r"\n\s*\d+ - FixtureCrashSuite \(Subprocess aborted\)")
        self.assertRegex(result.stdout, r"FixtureFirstSuite \.+ +Passed")

    def test_a_suite_is_selected_by_name(self):
        result = self.folder.ctest("-R", "FixtureLargeSuite", "-V")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(sorted(tests_run(result.stdout)),
                         [f"FixtureLargeSuite.{t}" for t in "ABCDE"])

    def test_a_sliced_test_the_executable_lacks_is_an_error(self):
        with tempfile.TemporaryDirectory() as other:
            folder = CTestFolder(other, slices="FixtureSlicedSuite.Gone 2\n")
            self.assertNotEqual(folder.listing.returncode, 0)
            self.assertIn("FixtureSlicedSuite.Gone", folder.listing.stderr)

    def test_a_sliced_test_of_a_suite_the_executable_lacks_is_left_alone(self):
        # One slices file serves every test executable: a test of another
        # executable's suite is that executable's.
        with tempfile.TemporaryDirectory() as other:
            folder = CTestFolder(
                other, slices="FixtureSlicedSuite.Steps 2\n"
                "OtherSuite.Elsewhere 4\n")
            self.assertEqual(folder.listing.returncode, 0,
                             folder.listing.stderr)
            self.assertIn("FixtureSlicedSuite.Steps/2of2", folder.names())

    def test_a_malformed_slice_line_is_an_error(self):
        with tempfile.TemporaryDirectory() as other:
            folder = CTestFolder(other, slices="FixtureSlicedSuite.Steps x\n")
            self.assertNotEqual(folder.listing.returncode, 0)
            self.assertIn("slices.txt:1", folder.listing.stderr)


if __name__ == "__main__":
    FIXTURE = sys.argv.pop(1)
    unittest.main()
