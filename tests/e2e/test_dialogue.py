"""Talking to Anna at her desk: the dialogue box, a choice, and the variables it sets; the
marker that says Z goes on, and the arrows at a choice nothing is selected of yet."""
import time

from play import SPEECH_BOX, PlayScenario, differing, region_pixels, start_numbers, wait_until
from rig import load_picture


def changed_pixels(path_a, path_b, region=SPEECH_BOX):
    """The (x, y) of every pixel of the region that differs between two screenshots."""
    a, b = load_picture(path_a), load_picture(path_b)
    x0, y0, w, h = a.clip(*region)
    return {(x0 + i, y) for y in range(y0, y0 + h)
            for i, (p, q) in enumerate(zip(*(zip(*[iter(pic.span(y, x0, w))] * 3) for pic in (a, b)))) if p != q}


def clusters(pixels, reach=12):
    """The bounding boxes (left, top, right, bottom) of groups of pixels lying within `reach` of each other."""
    boxes = []
    for x, y in sorted(pixels):
        for i, (l, t, r, b) in enumerate(boxes):
            if l - reach <= x <= r + reach and t - reach <= y <= b + reach:
                boxes[i] = (min(l, x), min(t, y), max(r, x), max(b, y))
                break
        else:
            boxes.append((x, y, x, y))
    return boxes


class AnnaAtHerDesk(PlayScenario):
    def test_talking_to_anna_plays_her_dialogue_and_the_save_keeps_what_it_set(self):
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch()
        self.continue_to_play()
        # Up from the start until the desk stops the player, who then faces its front.
        facing, moved = self.walk_until_blocked("Up", "up")
        self.assertTrue(moved)

        self.game.tap("z")
        box = self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.assertGreater(differing(facing, box, SPEECH_BOX), region_pixels(SPEECH_BOX) // 3)

        # D picks the last answer of every question ("Not really..." about the homework).
        def box_closed(previous, current):
            return differing(facing, current, SPEECH_BOX) == 0
        self.advance_dialogue_until(box_closed, choose_key="d", label="anna")

        _, numbers = self.save_game("Ana")
        self.assertEqual(numbers.get("talked_to_anna"), "1")
        self.assertEqual(numbers.get("homework"), "2", "the last answer sets homework to 2")
        self.assertEqual(numbers["current_player_x"], "500", "talking does not move the player")


class HintsInTheBox(PlayScenario):
    def bobbing(self, label, count=18):
        """The places that go back and forth in the box while no key is held: screenshots
        over more than a bob (1.5 s), and the boxes of what differs between two that differ, when an
        earlier look comes back (a hint that bobs, not letters that keep appearing)."""
        shots = []
        for i in range(count):
            shots.append(self.shot("%s-%d" % (label, i)))
            time.sleep(0.1)
        for i, first in enumerate(shots):
            for j in range(i + 1, len(shots)):
                if differing(first, shots[j], SPEECH_BOX) == 0:
                    continue
                if any(differing(first, later, SPEECH_BOX) == 0 for later in shots[j + 1:]):
                    return shots[j], clusters(changed_pixels(first, shots[j]))
                break
        return None

    def test_a_marker_waits_after_a_page_and_arrows_beside_a_fresh_choice(self):
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch()
        self.continue_to_play()
        facing, _ = self.walk_until_blocked("Up", "up")
        self.game.tap("z")
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)

        # "Good morning, Ana! / Welcome to the Pendulator School.": once whole, one small
        # marker bobs after its last letter, inside the box.
        page, places = wait_until(lambda: self.bobbing("page"), timeout=60, interval=0, what="the page marker")
        self.assertEqual(len(places), 1, places)
        left, top, right, bottom = places[0]
        self.assertLessEqual((right - left, bottom - top), (12, 10), "a small marker")
        self.assertLess(right, 780, "inside the box")
        text = changed_pixels(facing, page)
        line = [x for x, y in text if top - 4 <= y <= bottom + 4 and x < left]
        self.assertTrue(line and max(line) < left, "after the last letter of its line")

        # Z goes on to the next page; at the first question ("nervous?") arrows bob on both
        # sides of the answers until Right selects one.
        def at_question():
            self.game.tap("z")
            found = self.bobbing("to-question")
            return found if found and len(found[1]) == 2 else None
        choice, arrows = wait_until(at_question, timeout=300, interval=0, what="the arrows at the question")
        (l1, t1, r1, b1), (l2, t2, r2, b2) = sorted(arrows)
        self.assertLessEqual((r1 - l1, b1 - t1), (10, 12), "a small left arrow")
        self.assertLessEqual((r2 - l2, b2 - t2), (10, 12), "a small right arrow")
        self.assertLess(abs(t1 - t2), 4, "on one row")
        self.assertGreater(l2 - r1, 100, "the answers stand between them")

        self.game.tap("Right")
        wait_until(lambda: self.bobbing("selected") is None, timeout=30, interval=0,
                   what="the arrows to go once an answer is selected")
