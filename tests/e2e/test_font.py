"""The game's letters as a player reads them: a name with a capital I and a lower-case l."""
from play import CUT_SCENE_TEXT, PlayScenario, wait_until
from rig import load_picture

NAME = "Ilinca"
GREETING = "Hello,Ilinca!Ihave"   # the first line's letters, blanks left out
BELOW_PORTRAIT = (0, 300, 800, 150)


def first_line_letters(path, region=BELOW_PORTRAIT, bright=110):
    """The column spans (left, right) of the letters of the first text line in the region:
    runs of columns that hold a bright pixel, with dark columns between them."""
    picture = load_picture(path)
    x0, y0, w, h = picture.clip(*region)

    def lit(x, y):
        return sum(picture.span(y, x, 1)) >= 3 * bright
    rows = [y for y in range(y0, y0 + h) if any(lit(x, y) for x in range(x0, x0 + w))]
    if not rows:
        return []
    line = [rows[0]]
    while line[-1] + 1 in rows:
        line.append(line[-1] + 1)
    columns = [x for x in range(x0, x0 + w) if any(lit(x, y) for y in line)]
    letters = []
    for x in columns:
        if letters and x == letters[-1][1] + 1:
            letters[-1][1] = x
        else:
            letters.append([x, x])
    return [tuple(span) for span in letters]


class Letters(PlayScenario):
    def test_the_greeting_tells_the_capital_i_from_the_small_l(self):
        self.launch()
        self.reach_name_entry()
        self.game.type_text(NAME)
        prompt = self.shot("name-typed")
        self.game.tap("Return")
        self.wait_change(prompt, "greeting", region=CUT_SCENE_TEXT, minimum=200)
        # "Hello, Ilinca! I have written you" appears letter by letter: wait for "Hello, Ilinca! I have".
        def enough_letters():
            shot = self.wait_steady("greeting", region=CUT_SCENE_TEXT)
            return shot if len(first_line_letters(shot)) >= len(GREETING) else None
        greeting = wait_until(enough_letters, timeout=60, interval=0, what="the greeting's first words")

        letters = first_line_letters(greeting)
        self.assertGreaterEqual(len(letters), len(GREETING), letters)
        widths = {}
        for letter, (left, right) in zip(GREETING, letters):
            widths.setdefault(letter, set()).add(right - left + 1)
        self.assertEqual(len(widths["I"]), 1, "both capital I look alike: %s" % widths)
        self.assertEqual(len(widths["l"]), 1, "the three l look alike: %s" % widths)
        capital, small = widths["I"].pop(), widths["l"].pop()
        # The bars reach past the l's stem on both sides.
        self.assertGreaterEqual(capital, small + 2, "I is %d pixels wide, l %d" % (capital, small))
