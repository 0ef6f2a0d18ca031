#!/usr/bin/env python3
"""Frame times of the real program around saves from the pause menu.

The game runs under the end-to-end rig (its own Xvfb, keys by xdotool) with
bench/swap_log.c loaded by LD_PRELOAD, which logs the time of every buffer swap.
Each round: pause in the classroom, wait a second, Down and Return (Save), wait
for the save on disk and for its pop-up, resume. Per round it prints the median
frame of the second before the keys, the slowest frame of the 1.5 s after them
(the save's frame, the write, the pop-up), and the slowest frame of the second
before, for the spikes the machine gives any frame.
  bench/pause_menu_save_frames.py build/release/game [rounds]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_DIR = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build/release/game")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 8
os.environ["QP_GAME_DIR"] = GAME_DIR
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
from play import PlayScenario, start_numbers  # noqa: E402

WORK = tempfile.mkdtemp(prefix="qp-save-frames-")
SHIM = os.path.join(WORK, "swap_log.so")
LOG = os.path.join(WORK, "swaps.txt")
marks = []


def now():
    return time.clock_gettime(time.CLOCK_MONOTONIC)


class PauseMenuSaves(PlayScenario):
    def test_saves(self):
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch(environment={"LD_PRELOAD": SHIM, "QP_SWAP_LOG": LOG})
        self.continue_to_play()
        for i in range(ROUNDS):
            before = self.save_stamp("Ana")
            self.pause("pause-%d" % i)
            time.sleep(1.0)
            marks.append(now())
            self.game.tap("Down", "Return")
            self.wait_saved("Ana", before)
            time.sleep(2.0)
            self.game.tap("Escape")
            time.sleep(1.0)


def main():
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", SHIM, os.path.join(ROOT, "bench", "swap_log.c"), "-ldl"],
                   check=True)
    result = unittest.main(argv=[sys.argv[0]], exit=False).result
    if not result.wasSuccessful():
        return 1
    swaps = [float(x) for x in open(LOG).read().split()]
    gaps = [(swaps[i], swaps[i] - swaps[i - 1]) for i in range(1, len(swaps))]
    rows = []
    for mark in marks:
        paused = [gap for (t, gap) in gaps if mark - 0.9 < t < mark]
        after = [gap for (t, gap) in gaps if mark < t < mark + 1.5]
        rows.append((statistics.median(paused), max(after), max(paused)))
        print("paused frame %.2f ms; slowest after Save %.2f ms (%.2fx); slowest of the second before %.2f ms" %
              (rows[-1][0] * 1000, rows[-1][1] * 1000, rows[-1][1] / rows[-1][0], rows[-1][2] * 1000))
    print("medians over %d saves: paused frame %.2f ms, slowest frame after Save %.2f ms (%.2fx), slowest frame of "
          "the second before %.2f ms" % (len(rows), statistics.median(r[0] for r in rows) * 1000,
                                         statistics.median(r[1] for r in rows) * 1000,
                                         statistics.median(r[1] / r[0] for r in rows),
                                         statistics.median(r[2] for r in rows) * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
