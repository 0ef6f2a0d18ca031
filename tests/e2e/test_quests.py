"""Quests that deal only in what the player holds, and a pear tree that stands behind a player before it.

Vasile wants an apple: a player who threw the apple away is asked for one and
gives nothing, and no count goes below zero; with an apple in the pocket the
trade takes it and hands over the cogs. The developer console answers the same
question the dialogue asks ("inv has"). Apples thrown away come again from
the basket while Vasile still waits for one, and the cogs cannot be thrown
away at all. Under the pear tree, the speech bubble
of a player standing before the trunk shows: the crown no longer covers it.
"""

from play import differing, region_pixels, start_numbers
from test_inventory import ITEM_USE_BOX, use_option_count
from test_playthrough import PlayerMoves

COURTYARD = "quorvin_courtyard"
CELL = 64  # design pixels along a cell; the window shows the design area 1:1


class Quests(PlayerMoves):
    def before_vasile(self, numbers, texts):
        self.add_save("Ana", room=COURTYARD, numbers=start_numbers(1350, 670, 1, talked_to_vasile=1, **numbers),
                      texts=texts)
        self.launch()
        self.continue_to_play()
        self.walk_until_blocked("Up", "to-vasile")

    def test_an_apple_thrown_away_is_not_given_and_no_count_goes_below_zero(self):
        self.before_vasile({"inventory_count_0": 1}, {"inventory_slot_0": "apple"})
        self.assert_holds("apple", 1)

        # Throw the apple away: C, the apple, past the use options to "Arunca".
        world = self.shot("world")
        self.game.tap("c")
        self.wait_change(world, "inventory", minimum=region_pixels((0, 0, 800, 600)) // 2)
        inventory = self.wait_steady("inventory")
        self.game.tap("Return")
        menu = self.wait_change(inventory, "item-use", region=ITEM_USE_BOX, minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap(*(["Down"] * use_option_count("apple")))
        self.game.tap("Return")
        self.wait_change(menu, "thrown-away", region=ITEM_USE_BOX, minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap("Escape")
        self.wait_steady("back-in-the-garden", unlike=inventory)
        self.assert_holds("apple", 0)

        # Vasile asks for something crisp and red, and there is no apple to give: no question comes.
        self.talk("vasile-without-apple")
        texts, numbers = self.save_game("Ana")
        self.assertNotIn("cogs_given", numbers)
        self.assertNotIn("inventory_slot_0", texts)
        self.assertNotIn("brass_cog", texts.values())
        for key, value in numbers.items():
            if key.startswith("inventory_count_"):
                self.assertGreaterEqual(int(value), 0, key)

    def test_the_apple_held_is_taken_once_for_the_cogs(self):
        self.before_vasile({"inventory_count_0": 1}, {"inventory_slot_0": "apple"})
        self.talk("vasile-with-apple", [("choose", 0), ("type", "Pip")])   # "Yes", then the jackdaw's name
        self.assert_holds("apple", 0)
        self.assert_holds("brass_cog", 2)
        texts, numbers = self.save_game("Ana")
        self.assertEqual(numbers.get("cogs_given"), "1")
        # The apple's slot was emptied (no stack of zero) and the cogs took it.
        self.assertEqual(texts.get("inventory_slot_0"), "brass_cog")
        self.assertNotIn("apple", texts.values())
        for key, value in numbers.items():
            if key.startswith("inventory_count_"):
                self.assertGreaterEqual(int(value), 0, key)

    def throw_away_first(self, item, label, confirm):
        """C, the item in slot 0, past its use options to "Arunca"; with confirm, also "Arunca all N"."""
        world = self.shot(label + "-world")
        self.game.tap("c")
        self.wait_change(world, label + "-inventory", minimum=region_pixels((0, 0, 800, 600)) // 2)
        inventory = self.wait_steady(label + "-inventory")
        self.game.tap("Return")
        menu = self.wait_change(inventory, label + "-menu", region=ITEM_USE_BOX,
                                minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap(*(["Down"] * use_option_count(item)))
        self.game.tap("Return")
        if confirm:
            menu = self.wait_change(menu, label + "-asked", region=ITEM_USE_BOX, minimum=1)
            self.game.tap("Down", "Return")
        self.wait_change(menu, label + "-closed", region=ITEM_USE_BOX, minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap("Escape")
        self.wait_steady(label + "-back", unlike=inventory)

    def test_apples_thrown_away_come_again_and_the_cogs_cannot_be_thrown_away(self):
        # By the basket, after two helpings: the third is the last the basket hands out freely.
        self.add_save("Ana", numbers=start_numbers(1020, 230, 0, apples_taken=2, talked_to_anna=1))
        self.launch()
        self.continue_to_play()
        self.walk_to_wall("Right", "to-basket")
        self.talk("basket-third")
        self.assert_holds("apple", 2)
        self.throw_away_first("apple", "apples", confirm=True)
        self.assert_holds("apple", 0)

        # Vasile still waits for his apple: the basket gives one more, and again once that one is gone too.
        self.talk("basket-for-vasile")
        self.assert_holds("apple", 1)
        self.throw_away_first("apple", "apple", confirm=False)
        self.assert_holds("apple", 0)
        self.talk("basket-for-vasile-again")
        self.assert_holds("apple", 1)
        texts, numbers = self.save_game("Ana")
        self.assertEqual(numbers.get("apples_taken"), "3")

        # The same pockets in the garden, before Vasile: the trade goes through.
        self.before_vasile({key: int(value) for key, value in numbers.items()
                            if key.startswith("inventory_") or key == "apples_taken"},
                           {key: value for key, value in texts.items() if key.startswith("inventory_")})
        self.talk("vasile-trade", [("choose", 0), ("type", "Pip")])
        self.assert_holds("apple", 0)
        self.assert_holds("brass_cog", 2)

        # The cogs offer no "Arunca": where it would stand, the menu's one line cancels.
        world = self.shot("cogs-world")
        self.game.tap("c")
        self.wait_change(world, "cogs-inventory", minimum=region_pixels((0, 0, 800, 600)) // 2)
        inventory = self.wait_steady("cogs-inventory")
        self.game.tap("Return")
        menu = self.wait_change(inventory, "cogs-menu", region=ITEM_USE_BOX, minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap(*(["Down"] * use_option_count("brass_cog")))
        self.game.tap("Return")
        self.wait_change(menu, "cogs-menu-closed", region=ITEM_USE_BOX, minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap("Escape")
        self.wait_steady("cogs-back", unlike=inventory)
        self.assert_holds("brass_cog", 2)

    def test_a_player_before_the_pear_tree_is_drawn_over_its_crown(self):
        # South of the trunk, facing it: the interaction bubble shows over the player's head.
        self.add_save("Ana", room=COURTYARD, numbers=start_numbers(450, 700, 1))
        self.launch()
        self.continue_to_play()
        facing, _ = self.walk_until_blocked("Up", "to-trunk")
        # Turning away hides the bubble; the crown must not have hidden it already.
        self.game.hold("Left", 0.05)
        away = self.wait_steady("turned-away")
        x, y = self.player_on_screen()
        bubble = (x - 40, y - 130, 80, 70)
        self.assertGreater(differing(facing, away, bubble), 150,
                           "the bubble over a player before the pear tree shows")
        # The player's head, just under the crown, is drawn too: stepping down moves it on screen.
        self.game.hold("Down", 0.3)
        stepped = self.wait_steady("stepped-back")
        head = (x - 32, y - 100, 64, 60)
        self.assertGreater(differing(away, stepped, head), 300, "the player's head shows under the crown")

    def player_on_screen(self):
        """Where the player's feet are drawn, from its position and the room's view (the view follows
        the player but stops at the room's edges)."""
        px, py = self.coordinate("x"), self.coordinate("y")
        width, height = 18, 12  # the courtyard, in cells
        half_w, half_h = 800 / CELL / 2, 600 / CELL / 2

        def origin(focus, size, half):
            return 0 if focus <= half else (size - 2 * half if focus >= size - half else focus - half)
        return int((px - origin(px, width, half_w)) * CELL), int((py - origin(py, height, half_h)) * CELL)
