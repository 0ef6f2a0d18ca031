"""The whole adventure, from New Game to the great clock's bell, played with the keyboard: once
the shortest way, once as a newcomer plays it, with detours and wrong answers on the way.

The player is steered with held arrow keys only. Where a wall or a piece of
furniture stops the walk, the wall is the guide; across open floor the test
asks the developer console where the player stands (a read-only "var"
condition on the position the player keeps in the save) and holds the key
again until the player stands where a person or a door can be reached. Every
change of the story is done by talking, choosing and typing, as a player does.
On the way the game is saved, left to the main menu and loaded again; at the
end the save on disk says the clock runs, the pendulum swings on screen, the
closing credits offer to continue after the end, and no item count is below zero.
What the player holds is asked with the inventory conditions ("inv has").
"""
import hashlib
import os
import time
import unittest

from play import MENU_PENDULUM, SPEECH_BOX, WHOLE, PlayScenario, changed_beyond_hints, differing, region_pixels, wait_until
from rig import load_picture

NAME = "Mara"
JACKDAW = "Pip"
ANSWERS = ("   = true\n", "   = false\n", "   -> ")
WALK_SPEED = 3.0        # cells per second
PENDULUM = (300, 100, 200, 220)  # where the tower's pendulum case is drawn, seen from below it
PROMPT_ROW = (20, 430, 760, 50)  # the first row of the dialogue box: a question's prompt
CHOICE_ROW = (20, 484, 760, 28)  # the answers of a question in the dialogue box
ANSWER_INDENT = 34               # answers begin one blank right of where a line of text begins
LEFT_OF_PLAYER = (10, 10, 280, 400)  # the room's picture, clear of the player and its emotes


def highlighted_choice(path):
    """Which answer of the box's question is lit (dark red), counted from the left; None if none is."""
    return choice_row(path)[1]


def asks_question(path):
    """True when the box shows a question: two answers or more on its second row, indented by a blank
    where a line of text would begin at the box's margin."""
    answers, _, first = choice_row(path)
    return answers >= 2 and first >= ANSWER_INDENT


def same_question(path_a, path_b):
    """True when both screens show the same question: its prompt and where its answers stand
    (which one is lit may differ)."""
    answers_a, _, first_a = choice_row(path_a)
    answers_b, _, first_b = choice_row(path_b)
    return answers_a == answers_b and first_a == first_b and changed_beyond_hints(path_a, path_b, PROMPT_ROW) == 0


def choice_row(path):
    """(answers, lit, first) for the second row of the dialogue box: how many answers it shows, which one
    is lit (dark red), counted from the left, or None, and where the first one begins.

    Answers are runs of letters on that row; a gap wider than a blank parts them. The arrows that
    stand beside fresh choices until one is selected are not letters and are left out."""
    picture = load_picture(path)
    x0, y0, width, height = CHOICE_ROW
    columns = []   # (ink rows, any red) of each column of the row
    for x in range(x0, x0 + width):
        inked, red = 0, False
        for y in range(y0, y0 + height):
            r, g, b = picture.span(y, x, 1)
            dark, reddish = (r <= 60 and g <= 60 and b <= 60), (r >= 90 and g <= 50 and b <= 50)
            inked += dark or reddish
            red = red or reddish
        columns.append((inked, red))
    for start, _ in arrows(columns):
        for x in range(start, start + ARROW_WIDTH):
            columns[x] = (0, False)
    answers, start, gap, lit = [], None, 0, None
    for i, (inked, red) in enumerate(columns):
        if inked:
            if start is None or gap > 25:
                answers.append(x0 + i)
            start, gap = i, 0
            if red and lit is None:
                lit = len(answers) - 1
        elif start is not None:
            gap += 1
    return len(answers), lit, answers[0] if answers else None


# The arrows beside fresh choices: three dot-wide columns, 1, 3 and 5 dots high (2 pixels a dot),
# pointing left; the one pointing right is the same the other way round, and each stands apart
# from the answers by a gap.
ARROW_WIDTH = 6
LEFT_ARROW = (2, 2, 6, 6, 10, 10)
RIGHT_ARROW = tuple(reversed(LEFT_ARROW))


def arrows(columns):
    """(first column, pointing) of each choice arrow found among (ink rows, red) columns."""
    found = []
    heights = [inked for inked, _ in columns]
    for i in range(1, len(heights) - ARROW_WIDTH - 1):
        shape = tuple(heights[i:i + ARROW_WIDTH])
        if heights[i - 1] == 0 and heights[i + ARROW_WIDTH] == 0 and shape in (LEFT_ARROW, RIGHT_ARROW):
            found.append((i, "left" if shape == LEFT_ARROW else "right"))
    return found


def without(picture, rectangles):
    """The picture's pixels with the given rectangles blacked out."""
    if not rectangles:
        return picture.rgb
    pixels = bytearray(picture.rgb)
    for rectangle in rectangles:
        x, y, w, h = picture.clip(*rectangle)
        for row in range(y, y + h):
            start = (row * picture.width + x) * 3
            pixels[start:start + 3 * w] = bytes(3 * w)
    return bytes(pixels)


def rows_unlike_when_shifted(path_a, path_b, region, reach=2):
    """Rows of a region of picture a that match no row of picture b, with b shifted by up to reach pixels
    either way, at the shift that matches best."""
    a, b = load_picture(path_a), load_picture(path_b)
    x, y, width, height = region
    best = height
    for dx in range(-reach, reach + 1):
        for dy in range(-reach, reach + 1):
            unlike = sum(1 for row in range(y, y + height)
                         if a.span(row, x, width) != b.span(row + dy, x + dx, width))
            best = min(best, unlike)
    return best


class Blocked(AssertionError):
    """A walk that the player could not make: something solid is in the way."""


class PlayerMoves(PlayScenario):
    """What a player does and what the test asks the game, shared by the scenarios that play the story."""

    # --- what the game knows, asked through the developer console ------------------
    def ask(self, condition):
        """Evaluates a "var" condition in the running game: True when the console answers "= true"."""
        before = self.answer_count()
        self.game.console(": " + condition)
        wait_until(lambda: self.answer_count() > before, timeout=20, interval=0.01,
                   what="the console's answer to %r" % condition)
        output = self.game.stdout()
        last = max(output.rfind(answer) for answer in ANSWERS)
        return output.startswith(ANSWERS[0], last)

    def holds(self, item, count):
        """True when the player holds exactly count pieces of the item."""
        at_least = count == 0 or self.ask("inv has %s %d" % (item, count))
        return at_least and not self.ask("inv has %s %d" % (item, count + 1))

    def assert_holds(self, item, count):
        if not self.holds(item, count):
            self.fail("the player should hold %d %s" % (count, item))

    def assert_no_negative_counts(self, numbers):
        counts = {key: int(value) for key, value in numbers.items() if key.startswith("inventory_count_")}
        self.assertTrue(counts, "the save holds stacks")
        for key, value in counts.items():
            self.assertGreaterEqual(value, 0, "%s is below zero" % key)

    def answer_count(self):
        output = self.game.stdout()
        return sum(output.count(answer) for answer in ANSWERS)

    def variable(self, name, value):
        """True when the number variable holds value (a value outside the only interval gives -1)."""
        return not self.ask("var %s %d" % (name, value))

    def number(self, name, low=0, high=100 * 40):
        """A number variable between low and high, found by halving the range."""
        while low < high:
            middle = (low + high + 1) // 2
            if self.ask("var %s %d-%d %d-999999" % (name, low, middle - 1, middle)):
                low = middle
            else:
                high = middle - 1
        return low

    def coordinate(self, axis):
        """The player's x or y in cells, to a hundredth."""
        return self.number("current_player_" + axis) / 100.0

    # --- walking ------------------------------------------------------------------
    def go(self, axis, target, tolerance=0.25):
        """Holds the arrow key of an axis until the player stands within tolerance of target.

        Each hold covers most of the distance left; a hold that overshot makes the next ones shorter.
        Two holds in a row that move the player not at all raise Blocked."""
        keys = {"x": ("Left", "Right"), "y": ("Up", "Down")}[axis]
        share, last_direction, still = 0.85, None, 0
        at = self.coordinate(axis)
        for _ in range(16):
            distance = target - at
            if abs(distance) <= tolerance:
                return
            direction = distance > 0
            if last_direction is not None and direction != last_direction:
                share /= 2
            last_direction = direction
            self.game.hold(keys[direction], max(0.01, share * abs(distance) / WALK_SPEED))
            before, at = at, self.coordinate(axis)
            still = still + 1 if abs(at - before) < 0.02 else 0
            if still == 2:
                raise Blocked("the player could not reach %s = %.2f (stands at %.2f)" % (axis, target, at))
        raise AssertionError("the player could not reach %s = %.2f (stands at %.2f)" % (axis, target, at))

    def go_to(self, *steps):
        """Walks a path of ("x", value) / ("y", value) legs across open floor; a leg may give its own
        tolerance as a third value where the way is narrow.

        A leg stands within its tolerance, so on a slow machine the player may stop near the edge of it
        and brush a wall on the next leg. When a leg is blocked, the one before it is walked again
        precisely and the leg tried once more (the last leg of the walk before, for the first one, unless
        the player has since walked against a wall or into another room)."""
        for step in steps:
            try:
                self.go(*step)
            except Blocked:
                if self.last_leg is None:
                    raise
                self.go(self.last_leg[0], self.last_leg[1], 0.05)
                self.go(*step)
            self.last_leg = step

    last_leg = None

    def wait_steady(self, label, unlike=None, region=WHOLE, moving=(), timeout=30):
        """Screenshots until the screen shows again what it showed before (and unlike the reference, if
        given). In the world the fountain and the clocks move on their own, so two shots in a row may
        differ on a screen that is done changing; but their frames come round again, and a screen
        still on its way (a room being entered, a text being revealed) never repeats itself.
        What moves without ever coming round exactly (the main menu's swinging pendulum) is left
        out by the rectangles in `moving`."""
        seen = set()

        def steady():
            current = self.shot(label)
            pixels = hashlib.sha1(without(load_picture(current), moving)).digest()
            repeated = pixels in seen
            seen.add(pixels)
            if not repeated:
                return None
            if unlike is not None and differing(unlike, current, region) == 0:
                return None
            return current
        return wait_until(steady, timeout=timeout, interval=0.1, what="a steady screen (%s)" % label)

    def walk_until_blocked(self, key, label, burst=0.35, timeout=60):
        """Holds a walking key in short bursts until two bursts in a row leave the player where they
        stood. Asked by position rather than by the screen: the fountain and the clocks move anyway."""
        where = (self.coordinate("x"), self.coordinate("y"))
        still, moved = 0, False
        deadline = time.monotonic() + timeout
        while still < 2:
            if time.monotonic() > deadline:
                raise AssertionError("the player never stopped walking (%s), now at %s" % (key, where))
            self.game.hold(key, burst)
            now = (self.coordinate("x"), self.coordinate("y"))
            if now == where:
                still += 1
            else:
                still, moved = 0, True
            where = now
        return self.shot(label), moved

    def walk_to_wall(self, key, label):
        self.last_leg = None
        screen, _ = self.walk_until_blocked(key, label, burst=0.4)
        return screen

    def pass_through(self, key, arrived, label):
        """Walks into a passage in short pushes until arrived(x, y) says the player stands in the next
        room (a scrolling view changes the screen as much as a new room does, the position does not)."""
        self.last_leg = None
        deadline = time.monotonic() + 60
        while not arrived(self.coordinate("x"), self.coordinate("y")):
            if time.monotonic() > deadline:
                raise AssertionError("the passage %s never led on" % label)
            self.game.hold(key, 0.3)
        return self.wait_steady(label + "-arrived")

    # --- talking ------------------------------------------------------------------
    def talk(self, label, answers=()):
        """Z at what the player faces, then plays the dialogue through with the given answers.

        answers: ("choose", index) for a question, ("type", text) for a typed answer, in the order
        the dialogue asks them. Returns (screen before, screen after the box closed)."""
        facing = self.shot(label + "-facing")
        self.game.tap("z")
        self.wait_change(facing, label + "-box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        pending = list(answers)

        def closed(current):
            return differing(facing, current, SPEECH_BOX) == 0

        previous = self.shot(label)
        answered = None   # the question answered last: (its screen, the answer)
        deadline = time.monotonic() + 240
        while True:
            if time.monotonic() > deadline:
                raise AssertionError("the dialogue %s did not end" % label)
            if pending and pending[0][0] == "type":
                self.answer_typed_question(label, pending.pop(0)[1])
                previous = self.shot(label + "-typed")
                continue
            self.game.hold_keys(["x", "z"], 0.3)
            current = self.settled(self.shot(label), label, region=SPEECH_BOX)
            if closed(current):
                time.sleep(0.3)
                if closed(self.shot(label + "-closed")):
                    self.assertEqual(pending, [], "the dialogue %s ended before all answers were given" % label)
                    return facing, current
            # A box that stays still after a burst, and still a moment later with no key
            # held, waits for an answer: on a busy machine the game may skip frames in a burst.
            # (The room above it moves on its own: people breathe and look round.)
            if changed_beyond_hints(previous, current, SPEECH_BOX) == 0:
                time.sleep(0.5)
                later = self.shot(label + "-still")
                if changed_beyond_hints(current, later, SPEECH_BOX) != 0 or not asks_question(later):
                    # Still changing, or a page whose Z was lost to a busy moment: press on.
                    previous = later
                    continue
                if answered is not None and same_question(answered[0], later):
                    # The question just answered is still there. On a busy machine the game may not
                    # have drawn a frame since the answer; given time, it moves on. If it does not,
                    # the answer's Z was lost (pressed and let go between two frames): answer again.
                    try:
                        previous = self.wait_change(later, label + "-after-answer", region=SPEECH_BOX, timeout=10)
                    except AssertionError:
                        # Once in a play may be the rig's (a shot taken just before the frame that
                        # took the answer). Twice is the game losing presses, which a player meets.
                        self.answers_again = getattr(self, "answers_again", 0) + 1
                        self.assertLessEqual(self.answers_again, 1,
                                             "the dialogue %s lost an answer's Z a second time in this play" % label)
                        self.choose(answered[1])
                        previous = self.shot(label + "-chosen-again")
                    continue
                self.assertTrue(pending, "the dialogue %s asks a question the test did not expect" % label)
                kind, index = pending.pop(0)
                self.assertEqual(kind, "choose", "the dialogue %s waits for a choice" % label)
                self.choose(index)
                answered = (later, index)
                current = self.shot(label + "-chosen")
            previous = current

    def choose(self, index):
        """Moves the highlight with short A and D presses until the wanted answer is lit; Z confirms."""
        self.game.hold("a", 0.3)
        for _ in range(20):
            lit = highlighted_choice(self.shot("choice"))
            if lit == index:
                self.game.hold("z", 0.2)
                return
            self.game.hold("d" if lit is None or lit < index else "a", 0.05)
            time.sleep(0.15)
        raise AssertionError("answer %d could not be highlighted" % index)

    def blinking(self, label):
        """True when, with no key held, the box goes back to an earlier look: the text cursor blinks
        (a waiting hint's bob is not a blink)."""
        shots = []
        for _ in range(14):
            shots.append(self.shot(label + "-cursor"))
            time.sleep(0.1)
        for i, first in enumerate(shots):
            changed = False
            for later in shots[i + 1:]:
                if changed_beyond_hints(first, later, SPEECH_BOX) != 0:
                    changed = True
                elif changed:
                    return True
        return False

    def answer_typed_question(self, label, text):
        """Goes on with Z presses until the box waits for typing, then types the answer."""
        deadline = time.monotonic() + 120
        while not self.blinking(label):
            if time.monotonic() > deadline:
                raise AssertionError("the dialogue %s never asked for a typed answer" % label)
            self.game.hold("z", 0.15)
        # A Z that arrived while the answer was already asked for is a typed letter: remove it.
        self.game.tap(*(["BackSpace"] * 4), pause=0.05)
        self.game.type_text(text)
        self.game.tap("Return")



class Playthrough(PlayerMoves):
    # --- the story ------------------------------------------------------------------
    def start_new_game(self):
        self.launch()
        self.reach_name_entry(label="welcome")
        self.game.type_text(NAME)
        self.game.tap("Return")
        wait_until(lambda: self.folder.save_names() == [NAME], timeout=20, what="the new save")

        def in_classroom(previous, current):
            try:
                return self.folder.read_vars(NAME, "text.data").get("current_room") == "quorvin_classroom"
            except FileNotFoundError:
                return False
        # "A little nervous" (the last answer) is remembered until the very end.
        self.advance_dialogue_until(in_classroom, choose_key="d", label="welcome-end")
        return self.wait_steady("classroom")

    def assert_variable(self, name, value):
        if not self.variable(name, value):
            self.fail("%s is %d, should be %d (the player stands at %.2f, %.2f)" %
                      (name, self.number(name), value, self.coordinate("x"), self.coordinate("y")))

    def test_new_game_to_the_bell_with_a_save_and_a_load_on_the_way(self):
        self.start_new_game()
        self.play_classroom()
        self.play_hallway_and_library()
        self.play_courtyard()
        self.save_leave_and_load("quorvin_courtyard")
        self.play_tower()

    # Six minutes of play: run_e2e.py --long plays it. Every dialogue branch it takes is also played
    # by the dialogue runner's stored transcripts (tests/tools/transcripts), on every run.
    @unittest.skipUnless(os.environ.get("QP_E2E_LONG") == "1", "a long scenario: run_e2e.py --long plays it")
    def test_a_newcomer_with_detours_and_wrong_answers_reaches_the_bell(self):
        self.start_new_game()
        self.play_classroom(newcomer=True)
        self.play_hallway_and_library(newcomer=True)
        self.play_courtyard(newcomer=True)
        self.play_tower(newcomer=True)

    def play_classroom(self, newcomer=False):
        # Classroom: Anna at her desk straight ahead.
        self.walk_to_wall("Up", "to-anna")
        self.talk("anna", [("choose", 1 if newcomer else 0)])   # the homework: "Not really..." or "Yes"
        self.assert_variable("talked_to_anna", 1)
        self.assert_variable("homework", 2 if newcomer else 1)

        # The apple basket by the window, reached from its left along the back wall.
        self.go_to(("x", 10.2), ("y", 2.3))
        self.walk_to_wall("Right", "to-basket")
        self.talk("basket")
        self.assert_holds("apple", 2)
        if newcomer:
            # A second helping, then the note under the desk lid on the right.
            self.talk("basket-again")
            self.assert_holds("apple", 4)
            # Down the aisle between the desks and the cupboards (columns 10 and 11), kept to its middle:
            # the player's feet are as wide as a cell, and a desk corner stops a player off the middle.
            self.go_to(("y", 4.4), ("x", 11.0, 0.2), ("y", 8.6), ("x", 9.5))
            self.walk_to_wall("Up", "to-note-desk")
            self.talk("note-desk")
            self.assert_holds("old_note", 1)
            self.go_to(("x", 11.0, 0.2))

        # Milo at his desk on the left, reached from his side (his satchel lies below the desk).
        self.go_to(("y", 4.4))
        self.walk_to_wall("Left", "to-left-wall")   # column 1 is just as wide as the player's feet
        self.go_to(("y", 5.5))
        self.walk_to_wall("Right", "to-milo")
        self.talk("milo", [("choose", 1 if newcomer else 0)])   # "Birds can't stop clocks." or "Good clue!"
        self.assert_variable("milo_mood", 2 if newcomer else 1)

        # Out through the door at the bottom, along the free row under the desks.
        # Feet wholly inside the free row: its top is a desk row, its foot a door and a cupboard.
        self.go_to(("y", 8.65), ("x", 10.72, 0.2))   # clear of the desk with the note on the left
        self.pass_through("Down", lambda x, y: x < 8, "to-hallway")

    def play_hallway_and_library(self, newcomer=False):
        if newcomer:
            # The chained tower door first: locked, and no key yet.
            self.go_to(("y", 4.6), ("x", 17.0))
            self.walk_to_wall("Up", "to-locked-door")
            self.talk("locked-door")
            self.assert_variable("tower_open", 0)
        # Hallway: Quorvin the janitor gives a biscuit and his oil can.
        self.go_to(("y", 4.6), ("x", 12.5))     # before his mop bucket
        self.walk_to_wall("Up", "to-quorvin")
        self.talk("quorvin", [("choose", 0)])       # "Never!" runs in the corridors
        self.assert_holds("oil_can", 1)
        self.assert_holds("cookie", 1)
        self.assert_variable("runs_corridors", 1)

        # The library door on the right.
        self.go_to(("y", 5.5))
        self.pass_through("Right", lambda x, y: x < 10, "to-library")

        # Library: Mrs. Vell wants the school motto, "Slow gears" (the middle answer).
        self.go_to(("x", 10.8))
        self.walk_to_wall("Up", "to-vell")
        # A newcomer tries "Tick tock" first, then shows her the note found in the classroom.
        self.talk("vell", [("choose", 0), ("choose", 0)] if newcomer else [("choose", 1)])
        for attempt in range(3):
            if self.holds("brass_key", 1):
                break
            self.talk("vell-again-%d" % attempt, [("choose", 1)])
        self.assert_holds("brass_key", 1)
        self.assert_holds("library_card", 1)
        if newcomer:
            self.assert_variable("vell_note", 1)

        # Back to the hallway, and down through the glass door to the courtyard.
        self.go_to(("y", 5.5))
        self.pass_through("Left", lambda x, y: x > 15, "back-to-hallway")
        self.go_to(("x", 10.5))
        self.pass_through("Down", lambda x, y: y < 5, "to-courtyard")

    def play_courtyard(self, newcomer=False):
        apples = 4 if newcomer else 2
        if newcomer:
            # Under the pear tree first: the jackdaw will not come down.
            self.go_to(("x", 7.0), ("y", 7.0), ("x", 4.5))   # clear of the solid ground under the crown
            self.walk_to_wall("Up", "to-pear-tree")
            self.talk("pear-tree")
            self.go_to(("x", 7.0))
        # Courtyard: Vasile trades the brass cogs for an apple and names the jackdaw.
        self.go_to(("y", 5.7), ("x", 12.0), ("y", 6.7), ("x", 13.5))   # before his basket of weeds
        self.walk_to_wall("Up", "to-vasile")
        self.talk("vasile", [("choose", 0), ("type", JACKDAW)])
        self.assert_variable("cogs_given", 1)
        self.assert_holds("brass_cog", 2)
        self.assert_holds("apple", apples - 1)

    def save_leave_and_load(self, room):
        """Saves from the pause menu, leaves to the main menu, continues the save: all as it was."""
        spot = (self.coordinate("x"), self.coordinate("y"))
        # The fountain and the clocks move: the room as saved is every frame they show. Their strips come
        # round within a second or two, so shots over three seconds see each frame (a sample, not a wait).
        before_saving, seen = [], set()
        sampled_until = time.monotonic() + 3.0
        while time.monotonic() < sampled_until:
            shot = self.shot("before-saving")
            pixels = hashlib.sha1(load_picture(shot).rgb).digest()
            if pixels not in seen:
                seen.add(pixels)
                before_saving.append(shot)
        _, paused = self.pause("save")
        texts, numbers = self.save_from_pause(NAME)
        self.assertEqual(texts.get("current_room"), room)
        self.assertEqual(texts.get("jackdaw_name"), JACKDAW)
        self.assertEqual(numbers.get("cogs_given"), "1")
        self.game.tap("Down", "Return")  # "Main Menu": nothing is unsaved, so no question
        menu = self.wait_steady("main-menu", unlike=paused, moving=[MENU_PENDULUM])
        self.assertGreater(differing(before_saving[0], menu), region_pixels(WHOLE) // 2)
        loaded = self.continue_to_play(0)
        # Positions are kept to a hundredth of a cell, so the view may sit a pixel off.
        self.assertLess(min(rows_unlike_when_shifted(saved, loaded, LEFT_OF_PLAYER) for saved in before_saving), 10,
                        "the loaded game shows the room as it was saved")
        self.assertAlmostEqual(self.coordinate("x"), spot[0], delta=0.02)
        self.assertAlmostEqual(self.coordinate("y"), spot[1], delta=0.02)

    def play_tower(self, newcomer=False):
        # Back in, up to the tower door at the hallway's end, open it with the key.
        self.go_to(("x", 12.0), ("y", 5.5), ("x", 8.5))   # his spot is solid one cell right
        self.pass_through("Up", lambda x, y: y > 7, "courtyard-to-hallway")
        self.go_to(("y", 5.0), ("x", 17.0))
        self.walk_to_wall("Up", "to-tower-door")
        self.talk("tower-door", [("choose", 0)])    # "Yes", try the key
        self.assert_variable("tower_open", 1)
        self.pass_through("Up", lambda x, y: y > 8, "to-tower")

        if newcomer:
            # A nudge before anything is mended: the pendulum swings once and stops.
            self.go_to(("y", 6.8), ("x", 7.0))
            self.walk_to_wall("Up", "to-pendulum-early")
            self.talk("pendulum-early")
            self.assert_variable("game_finished", 0)

        # Clock tower: the cog into the gear train, oil on the big gears, a gentle push.
        self.go_to(("y", 8.5), ("x", 3.5))
        self.walk_to_wall("Up", "to-gear-train")
        self.talk("gear-train")
        self.assert_variable("cog_fitted", 1)
        self.assert_holds("brass_cog", 1)        # the spare stays in the pocket
        self.go_to(("y", 6.8), ("x", 9.5))
        self.walk_to_wall("Up", "to-big-gears")
        self.talk("big-gears")
        self.assert_variable("gears_oiled", 1)
        self.go_to(("y", 6.8), ("x", 7.0))
        self.walk_to_wall("Up", "to-pendulum")
        # "Gently"; the end screen's "Yes, play on" is highlighted, and the next Z takes it
        # (test_ending.py plays the end screen's answers one by one).
        still, _ = self.talk("pendulum", [("choose", 0)])
        self.assert_variable("game_finished", 1)
        # The swing passes through the still pendulum's place, so one shot may meet it there.
        wait_until(lambda: differing(still, self.shot("swinging"), PENDULUM) > 200, timeout=30,
                   what="the pendulum swinging behind its glass")

        # The ending is kept: save once more and read it from the disk.
        self.pause("final-save")
        _, numbers = self.save_from_pause(NAME)
        self.assertEqual(numbers.get("game_finished"), "1")
        self.assertEqual(numbers.get("nervous"), "1")
        self.assert_no_negative_counts(numbers)
        self.assertEqual(self.folder.read_vars(NAME, "text.data").get("current_room"), "quorvin_clock_tower")
        self.game.tap("Escape")
        self.wait_steady("the-end")


if __name__ == "__main__":
    import unittest
    unittest.main()
