"""A short scripted tour of the game for machines without a display.

Usage: python3 tests/e2e/tour.py <built game folder> <screenshot folder>
Plays the game under a virtual display with keys, saves a screenshot of every
screen it passes and prints their paths.
"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rig import GameFolder, GameSession  # noqa: E402


def settle(seconds=1.0):
    time.sleep(seconds)


def tour_saved_game(game_dir, shots, taken):
    folder = GameFolder(game_dir)
    folder.add_save("Tour", {"save_name": "Tour", "current_room": "quorvin_classroom"},
                    {"current_player_x": 500, "current_player_y": 600, "current_player_rot": 0})
    game = GameSession(game_dir, folder=folder, shots_dir=shots)
    try:
        settle()
        taken.append(game.screenshot("01-main-menu"))
        game.tap("Return")
        settle()
        taken.append(game.screenshot("02-save-screen"))
        game.tap("Return")
        settle(0.5)
        taken.append(game.screenshot("03-save-actions"))
        game.tap("Return")
        settle(1.5)
        taken.append(game.screenshot("04-classroom"))
        game.hold("Up", 0.6)
        game.hold("z", 0.3)
        settle(2.0)
        taken.append(game.screenshot("05-dialogue"))
        for _ in range(30):
            game.hold("x", 0.2)
            game.hold("z", 0.2)
            game.hold("d", 0.15)
        settle(0.5)
        game.tap("c")
        settle()
        taken.append(game.screenshot("06-inventory"))
        game.tap("Escape")
        settle(0.5)
        game.tap("Escape")
        settle()
        taken.append(game.screenshot("07-pause-menu"))
        game.tap("Down", "Return")
        settle(0.5)
        taken.append(game.screenshot("08-saved-pop-up"))
        game.tap("Escape")
        game.request_close()
        game.wait_exit()
    finally:
        game.close()
        folder.remove()


def tour_new_game(game_dir, shots, taken):
    game = GameSession(game_dir, shots_dir=shots)
    try:
        settle()
        game.tap("Return")
        settle(3.0)
        taken.append(game.screenshot("09-new-game-cut-scene"))
        game.request_close()
        game.wait_exit()
    finally:
        game.close()
        game.folder.remove()


def main():
    game_dir, shots = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(shots, exist_ok=True)
    taken = []
    tour_saved_game(game_dir, shots, taken)
    tour_new_game(game_dir, shots, taken)
    for path in taken:
        print(path)


if __name__ == "__main__":
    main()
