"""Quick taps of Z through the opening cut-scene, each a press and its release
sent back to back while the game is held still, so that both reach it between
two of its frames (as on a busy machine).

The opening sequence of the game folder copy is ten short pages, then the name
prompt: every tap must show the next page, none lost and none counting twice,
and the tap that leaves the last page must type nothing into the name.
"""
import os
import signal

from play import (CUT_SCENE_ENTRY, CUT_SCENE_TEXT, PlayScenario, changed_beyond_hints, differing, shows_page_marker,
                  wait_until)
from rig import load_picture

PAGES = 10
# Letters and digits, then a full stop: the one short letter, so a page whose
# rightmost letter is short has all its letters shown.
WELCOME = "".join("* Page%02dOfTheLesson.\n" % page for page in range(1, PAGES + 1)) + \
    "? Your name?\n- save_name\n* Welcome, $save_name !\n"


def ends_with_full_stop(path):
    """Whether the rightmost letter of the cut-scene text is a full stop: the lit pixels of its
    last three columns stand at most four rows high (the letters and digits are taller)."""
    picture = load_picture(path)
    x0, y0, w, h = CUT_SCENE_TEXT
    lit = []
    for row in range(y0, y0 + h):
        span = picture.span(row, x0, w)
        lit.extend((x0 + i, row) for i in range(w) if sum(span[3 * i:3 * i + 3]) > 300)
    if not lit:
        return False
    right = max(x for x, _ in lit)
    rows = [y for x, y in lit if x >= right - 2]
    return max(rows) - min(rows) < 4


class QuickTaps(PlayScenario):
    def quick_tap_z(self):
        """Z pressed and let go back to back while the game is held still, as a busy machine may hold
        it: the press and the release both reach the game between two of its frames."""
        pid = self.game.process.pid
        os.kill(pid, signal.SIGSTOP)
        try:
            self.game.press_for("z", 0)
        finally:
            os.kill(pid, signal.SIGCONT)

    def wait_complete(self, label, unlike):
        """Shots until two in a row alike (none caught while the game was drawing) show a page
        other than `unlike` with all its letters and the page marker: the game takes the page as
        complete, so a Z now goes on. (A tap just taken may leave the old page on the screen for a
        frame or two without its marker; the marker's bob leaves a page the same page.)"""
        shots = [self.shot(label)]

        def complete():
            shots.append(self.shot(label))
            previous, current = shots[-2:]
            return differing(previous, current) == 0 and changed_beyond_hints(unlike, current, CUT_SCENE_TEXT) != 0 and \
                ends_with_full_stop(current) and shows_page_marker(current, CUT_SCENE_TEXT) and current
        return wait_until(complete, timeout=60, interval=0.1, what="a complete page (%s)" % label)

    def test_each_quick_tap_of_z_shows_the_next_page_and_types_nothing_into_the_name(self):
        self.folder.write("Files/sequences/welcome.txt", WELCOME)
        menu = self.launch()
        self.game.tap("Return")   # "New Game": there is no save
        first = page = self.wait_complete("page-1", unlike=menu)
        for number in range(2, PAGES + 1):
            self.quick_tap_z()
            # The tap moved on, and the next page stands complete before the next tap.
            page = self.wait_complete("page-%d" % number, unlike=page)
            self.assertEqual(differing(first, page, CUT_SCENE_ENTRY), 0,
                             "page %d: a tap moved on by more than one page, to the name prompt" % number)
        self.quick_tap_z()
        entry = self.wait_change(first, "name-prompt", region=CUT_SCENE_ENTRY)
        self.game.type_text("Ana")
        self.game.tap("Return")
        wait_until(lambda: self.folder.save_names(), timeout=30, what="the new save")
        self.assertEqual(self.folder.save_names(), ["Ana"], "the tap that left the last page typed into the name")
        self.wait_change(entry, "welcome", region=CUT_SCENE_TEXT)
