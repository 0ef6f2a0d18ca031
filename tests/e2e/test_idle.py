"""A world that moves while the player stands still: Mrs. Vell breathes, blinks and looks up
behind her counter, and the pendulum on the main menu's board swings."""
from play import MENU_PENDULUM as PENDULUM
from play import WHOLE, PlayScenario, differing, start_numbers, wait_until

# Mrs. Vell behind her counter, with the player at (500, 330) in the library (the view then
# shows the room from its top-left corner): her picture stands on cell (10, 2), 23 x 27 pixels.
VELL = (630, 70, 115, 130)


def outside(region):
    """The four rectangles of the window around a region."""
    x, y, w, h = region
    return ((0, 0, 800, y), (0, y + h, 800, 600 - y - h), (0, y, x, h), (x + w, y, 800 - x - w, h))


class IdleWorld(PlayScenario):
    def assert_only_inside(self, before, after, region, what):
        self.assertGreater(differing(before, after, region), 0, "%s moves" % what)
        for rest in outside(region):
            self.assertEqual(differing(before, after, rest), 0, "nothing but %s changes (%s)" % (what, rest,))

    def test_the_menu_pendulum_swings(self):
        menu = self.launch()
        swung = self.wait_change(menu, "swung", region=PENDULUM, timeout=15)
        self.assert_only_inside(menu, swung, PENDULUM, "the pendulum")
        # It goes on swinging: another shot a moment later shows it elsewhere again.
        self.wait_change(swung, "swung-again", region=PENDULUM, timeout=15)

    def test_mrs_vell_moves_behind_her_counter_and_comes_back_to_rest(self):
        self.add_save("Ana", room="quorvin_library", numbers=start_numbers(500, 330))
        self.launch()
        rest = self.continue_to_play()
        moved = self.wait_change(rest, "vell-moves", region=WHOLE, timeout=30)
        self.assert_only_inside(rest, moved, VELL, "Mrs. Vell")
        # Her idle is a round: she comes back to the stance she stood in, pixel for pixel.
        wait_until(lambda: differing(rest, self.shot("vell-again")) == 0, timeout=30, interval=0.1,
                   what="Mrs. Vell back in the stance of the first screenshot")
