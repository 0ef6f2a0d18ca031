"""A short scripted tour of the game for machines without a display.

Usage: python3 tests/e2e/tour.py <built game folder> <screenshot folder>
Plays the game under a virtual display with keys, saves a screenshot of every
screen it passes and prints their paths.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rig import GameSession  # noqa: E402


def main():
    game_dir, shots = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(shots, exist_ok=True)
    game = GameSession(game_dir, shots_dir=shots)
    taken = []
    try:
        time.sleep(1.0)
        taken.append(game.screenshot("01-main-menu"))
        game.tap("Down")
        taken.append(game.screenshot("02-main-menu-quit-selected"))
        game.tap("Return")
        game.wait_exit()
    finally:
        game.close()
        game.folder.remove()
    for path in taken:
        print(path)


if __name__ == "__main__":
    main()
