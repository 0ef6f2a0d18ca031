"""Runs every end-to-end scenario (tests/e2e/test_*.py) against a built game folder.

Usage: python3 tests/e2e/run_e2e.py <built game folder>
Prints "e2e: N passed, M failed" and exits non-zero on any failure.
"""
import os
import sys
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)

if len(sys.argv) < 2:
    print("usage: run_e2e.py <built game folder> [pattern]")
    sys.exit(2)
os.environ["QP_GAME_DIR"] = os.path.abspath(sys.argv[1])
pattern = sys.argv[2] if len(sys.argv) > 2 else "test_*.py"

suite = unittest.defaultTestLoader.discover(here, pattern=pattern)
result = unittest.TextTestRunner(verbosity=2).run(suite)
failed = len(result.failures) + len(result.errors)
print("e2e: %d passed, %d failed" % (result.testsRun - failed, failed))
sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 else 1)
