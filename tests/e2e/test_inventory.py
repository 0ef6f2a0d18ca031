"""The inventory: an item given through the console, then thrown away in the item-use menu."""
import os

from play import GAME, PlayScenario, differing, region_pixels, start_numbers

ITEM_USE_BOX = (250, 200, 300, 200)  # the small centred box of the item-use menu


def use_option_count(item_id):
    """How many use options the item's type offers, read from the item tables of the built game."""
    with open(os.path.join(GAME, "Files/items/items.txt")) as f:
        lines = [line.rstrip("\r\n") for line in f]
    type_name = lines[lines.index(item_id) + 2].split()[0]
    with open(os.path.join(GAME, "Files/items/types.txt")) as f:
        lines = [line.rstrip("\r\n") for line in f]
    for i, line in enumerate(lines):
        # The stack rule may carry ", kept" (such items are never thrown away).
        if line == type_name and lines[i + 1].split(",")[0] in ("stackable", "not stackable"):
            return int(lines[i + 2].split()[2])
    raise AssertionError("no item type " + type_name)


class Inventory(PlayScenario):
    def open_inventory(self, label):
        world = self.shot(label + "-world")
        self.game.tap("c")
        self.wait_change(world, label, minimum=region_pixels((0, 0, 800, 600)) // 2)
        return self.wait_steady(label)

    def test_an_item_given_through_the_console_is_shown_and_thrown_away(self):
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch()
        self.continue_to_play()
        self.game.console(": inv give apple 3")
        self.game.wait_stdout("   = true\n")

        with_apple = self.open_inventory("inventory")
        self.game.tap("Escape")
        texts, numbers = self.save_game("Ana")
        self.assertEqual(texts.get("inventory_slot_0"), "apple")
        self.assertEqual(numbers.get("inventory_count_0"), "3")

        inventory = self.open_inventory("inventory-again")
        self.assertEqual(differing(with_apple, inventory), 0, "the same inventory as before")
        self.game.tap("Return")  # the apple in slot 0
        # The menu may be as small as "Arunca" and "Cancel".
        menu = self.wait_change(inventory, "item-use", region=ITEM_USE_BOX,
                                minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.game.tap(*(["Down"] * use_option_count("apple")))  # past the use options to "Arunca"
        self.game.tap("Return")
        # Three apples are a stack: the menu asks again ("Keep them" / "Arunca all 3").
        asking = self.wait_change(menu, "asked", region=ITEM_USE_BOX, minimum=1)
        self.game.tap("Down", "Return")
        emptied = self.wait_change(asking, "thrown-away", region=ITEM_USE_BOX,
                                   minimum=region_pixels(ITEM_USE_BOX) // 10)
        self.assertGreater(differing(inventory, self.wait_steady("thrown-away", unlike=menu, region=ITEM_USE_BOX)),
                           0, "the list and the details show the empty slot")
        self.assertGreater(differing(inventory, emptied), 0)
        self.game.tap("Escape")
        texts, numbers = self.save_game("Ana")
        self.assertNotIn("inventory_slot_0", texts)
        self.assertNotIn("inventory_count_0", numbers)
