"""A jackdaw with a Romanian name: typed with ă, ș and ț, drawn with its breve and commas
where plain letters would stand, kept as UTF-8 in the save, and a letter the font still
lacks (ş, the s with a cedilla) refused with a hint."""
import time

from play import SPEECH_BOX, differing, start_numbers, wait_until
from rig import load_picture
from test_playthrough import PlayerMoves

COURTYARD = "quorvin_courtyard"
PLAIN = "Stefanut"
ROMANIAN = "Ștefănuț"               # the same letters, with a comma below, a breve and a comma below
DARK = 200                           # the box's letters are black on a light box
ANSWER_ROW = (40, 476, 700, 40)      # the typed answer in the box, with room above and below its letters
HINT_ROW = (40, 518, 700, 45)        # the line below it, where a refused letter is told


def ink(path, region=ANSWER_ROW):
    """The (x, y) of every dark pixel of the region."""
    picture = load_picture(path)
    x0, y0, w, h = picture.clip(*region)
    dark = set()
    for y in range(y0, y0 + h):
        span = picture.span(y, x0, w)
        for i in range(w):
            if sum(span[3 * i:3 * i + 3]) < DARK:
                dark.add((x0 + i, y))
    return dark


class RomanianNames(PlayerMoves):
    def steady_letters(self, label, region=ANSWER_ROW):
        """The dark pixels of the region that stay through a whole blink of the cursor: the letters."""
        shots = []
        for i in range(8):
            shots.append(ink(self.shot("%s-%d" % (label, i)), region))
            time.sleep(0.1)
        return set.intersection(*shots)

    def test_a_name_with_breve_and_commas_is_drawn_and_stored(self):
        self.add_save("Ana", room=COURTYARD, numbers=start_numbers(1350, 670, 1, talked_to_vasile=1,
                                                                   inventory_count_0=1),
                      texts={"inventory_slot_0": "apple"})
        self.launch()
        self.continue_to_play()
        self.walk_until_blocked("Up", "to-vasile")

        # "Yes" to the apple, then on through Vasile's thanks until he asks for the name.
        facing = self.shot("facing")
        self.game.tap("z")
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=1)
        deadline = time.monotonic() + 120
        while not self.blinking("to-question"):
            self.assertLess(time.monotonic(), deadline, "Vasile never asked for the jackdaw's name")
            self.assertTrue(differing(facing, self.shot("open"), SPEECH_BOX), "the dialogue ended unasked")
            self.game.tap("a")   # the first answer, "Yes"
            self.game.hold("z", 0.15)
        # The A and Z that came while the name was already asked for are typed letters: remove them.
        self.game.tap(*(["BackSpace"] * 4), pause=0.05)

        self.game.type_text(PLAIN)
        plain = wait_until(lambda: (lambda letters: letters if len({x for x, _ in letters}) > 60 else None)(
            self.steady_letters("plain")), timeout=60, interval=0, what="the plain name")
        self.game.tap(*(["BackSpace"] * len(PLAIN)), pause=0.05)
        self.game.type_text(ROMANIAN)
        # On a busy machine the game may still be taking the letters, and a frame held for a while
        # can keep the cursor in every shot: wait for the marks of all three letters.
        lowest = max(y for _, y in plain)
        highest = min(y for _, y in plain)
        left, right = min(x for x, _ in plain), max(x for x, _ in plain)

        def marked():
            letters = self.steady_letters("romanian")
            marks = letters - plain
            below = {x for x, y in marks if y > lowest}
            inside = {(x, y) for x, y in marks if highest <= y <= lowest}
            over_the_name = all(left - 2 <= x <= right + 2 for x, _ in marks)
            return letters if len(below) >= 2 and inside and over_the_name else None
        romanian = wait_until(marked, timeout=60, interval=0, what="the name with its marks")

        # The same letters stand where they stood (each keeps its advance), and the marks come on top:
        # the commas below S and t, the breve over the a within the line's height.
        self.assertTrue(plain, "the plain name is written")
        self.assertEqual(plain - romanian, set(), "no pixel of the plain letters goes")

        # A letter the font cannot draw is refused, and the hint says so below the answer.
        no_hint = self.steady_letters("no-hint", HINT_ROW)
        self.game.type_text("ş")
        wait_until(lambda: len(self.steady_letters("hint", HINT_ROW) - no_hint) > 50, timeout=30, interval=0,
                   what="a hint below the answer")
        self.assertEqual(self.steady_letters("refused"), romanian, "the ş is not written")
        self.game.tap("Return")

        # "Ștefănuț! Ha! It suits him.": the reply names the jackdaw as typed.
        self.wait_change(self.shot("answered"), "reply", region=SPEECH_BOX, minimum=1)
        self.wait_steady("reply-whole", region=SPEECH_BOX, timeout=30)
        deadline = time.monotonic() + 60
        while differing(facing, self.shot("closing"), SPEECH_BOX):
            self.assertLess(time.monotonic(), deadline, "Vasile's dialogue never ended")
            self.game.hold("z", 0.15)
        texts, _ = self.save_game("Ana")
        self.assertEqual(texts.get("jackdaw_name"), ROMANIAN)
