"""content_checker on small fixtures: the clean one passes, and each broken one
(tests/tools/fixtures/<case>/, laid over clean/) gives exactly its findings,
at the right file, line and column, with the right exit code.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools
"""
import os
import re
import unittest

from tool_rig import FixtureFolder, game_files, run_tool, tool

FINDING = re.compile(r"^(?P<path>.+?)(?::(?P<line>\d+):(?P<column>\d+))?: (?P<severity>error|warning): (?P<message>.*)$")

# case -> the findings it must give, each (severity, path inside Files/, line, column, part of the message).
CASES = {
    "record_count_not_number": [
        ("error", "rooms/cellar/format.txt", 8, 1, "an action record begins with its line count")],
    "record_too_few_lines": [
        ("error", "rooms/cellar/format.txt", 8, 3, "a passage record needs 2 lines")],
    "record_past_end": [
        ("error", "rooms/cellar/format.txt", 8, 1, "line count 5 reaches past the end of the text (1 line left)")],
    "record_type_missing": [
        ("error", "rooms/cellar/format.txt", 8, 2, "the file ends inside an action record")],
    "records_missing": [
        ("error", "rooms/cellar/format.txt", 7, 6, "the file ends after 3 of 4 cell type records")],
    "code_without_record": [
        ("error", "rooms/cellar/format.txt", 3, 3, "cell code 2 has no cell type record"),
        ("warning", "rooms/cellar/format.txt", 7, 1, "code 1 has a second record")],
    "grid_size_mismatch": [
        ("error", "rooms/cellar/format.txt", 3, 7, "grid row 1 holds 4 codes but the room is 3 wide")],
    "grid_not_number": [
        ("error", "rooms/cellar/format.txt", 3, 3, "a cell code must be a whole number")],
    "room_missing": [
        ("error", "rooms/cellar/format.txt", 9, 1,
         "passage to room 'libary' that does not exist (did you mean 'library'?)")],
    "passage_not_room_id": [
        ("error", "rooms/cellar/format.txt", 9, 1, "passage target '../../outside' is not a room id")],
    "room_id_not_portable": [
        ("warning", "rooms/Aux/", None, None,
         "the room id is not one folder on every desktop (Windows keeps that name for itself)")],
    "no_way_back": [
        ("warning", "rooms/cellar/format.txt", 9, 1, "no way back: room 'library' has no passage to 'cellar'")],
    "arrival_not_walkable": [
        ("warning", "rooms/cellar/format.txt", 9, 1, "the arrival point (1.5, 1.8) of this passage")],
    "passage_unusable": [
        ("warning", "rooms/cellar/format.txt", 9, 1,
         "the player can never walk into this passage: its feet never fit on its cells' row (or column) "
         "over one of them (shape 7)")],
    "picture_frames_uneven": [
        ("error", "rooms/cellar/format.txt", 11, 1, "'barrel.png' is 16 pixels wide, which does not divide into 3 equal")],
    "picture_frames_malformed": [
        ("error", "rooms/cellar/format.txt", 11, 1, "is not \"frames <count> <milliseconds>\"")],
    "picture_missing": [
        ("error", "rooms/cellar/format.txt", 9, 1, "picture 'barrel.png' is not in the room folder")],
    "interaction_walkable": [
        ("warning", "rooms/cellar/format.txt", 8, 3, "an interaction on walkable cells (shape 0)")],
    "choice_branch_past_range": [
        ("error", "sequences/choice.txt", 2, 7, "choice 2 takes 5 lines, past the end of its block")],
    "condition_branch_past_range": [
        ("error", "sequences/visit.txt", 2, 5, "outcome 1 takes 4 lines, past the end of its block")],
    "unknown_condition": [
        ("error", "sequences/visit.txt", 1, 3, "unknown condition 'val'")],
    "malformed_interval": [
        ("error", "sequences/visit.txt", 1, 17, "'x' cannot stand in an interval list")],
    "intervals_overlap": [
        ("warning", "sequences/visit.txt", 1, 18, "interval 2..5 overlaps interval 0..3")],
    "intervals_gap": [
        ("warning", "sequences/visit.txt", 1, 14, "the value 1 falls in no interval")],
    "variable_never_written": [
        ("warning", "sequences/visit.txt", 1, 7, "variable 'visit' is read here but never written anywhere "
                                                 "(did you mean 'visits'?)"),
        ("warning", "sequences/visit.txt", 4, 13, "variable 'apple_count' is read here but never written")],
    "gift_missing_item": [
        ("error", "sequences/gift.txt", 2, 1, "gift of item 'aple' that is not in items.txt (did you mean 'apple'?)")],
    "inv_give_missing_item": [
        ("error", "sequences/gift.txt", 1, 12, "item 'brass_kee' is not in items.txt (did you mean 'brass_key'?)")],
    "inv_take_missing_item": [
        ("error", "sequences/gift.txt", 4, 12, "item 'aple' is not in items.txt (did you mean 'apple'?)")],
    "inv_unknown_operation": [
        ("error", "sequences/gift.txt", 1, 7, "'hass' is no inventory operation: use give, take, has or remove "
                                              "(did you mean 'has'?)")],
    "gift_negative": [
        ("warning", "sequences/gift.txt", 4, 1, "a negative gift can leave a count below zero when the player "
                                                "does not hold 'apple': take it with 'inv take apple 2'")],
    "variable_record_malformed": [
        ("error", "sequences/gift.txt", 3, 1, "'=+' is no operator")],
    "portrait_missing": [
        ("error", "sequences/face.txt", 1, 8, "portrait 'ana' has no picture")],
    "credits_missing": [
        ("error", "sequences/ending.txt", 1, 3, "the end screen shows the credits of")],
    "text_empty_line": [
        ("error", "sequences/face.txt", 2, 1, "an empty line ends the text before it")],
    "item_picture_missing": [
        ("error", "items/items.txt", 12, 1, "the picture of item 'pear'")],
    "item_unknown_type": [
        ("error", "items/items.txt", 4, 1, "names the unknown type 'fod' (did you mean 'food'?)")],
    "sound_track_missing": [
        ("error", "rooms/hall/sound.txt", 2, 7, "music track 'hall_theme' is not in Files/music/")],
    "sound_line_malformed": [
        ("error", "rooms/hall/sound.txt", 2, 1, "unknown line 'step'"),
        ("error", "rooms/hall/sound.txt", 3, 11, "unknown surface 'carpet' (wood, stone, gravel or grass)"),
        ("error", "rooms/hall/sound.txt", 4, 7, "'music' needs one name of lower-case letters")],
    # The apples, the cogs and the oil can as they were: each could be thrown away and never had again.
    "quest_items_lost": [
        ("error", "sequences/gear_train.txt", 3, 12, "the story needs item 'brass_cog' here, but a player can be "
                                                     "left without it and no giver ever hands it again (it can be "
                                                     "thrown away"),
        ("error", "sequences/gears.txt", 3, 11, "the story needs item 'oil_can' here"),
        ("error", "sequences/vasile.txt", 11, 11, "the story needs item 'apple' here")],
    "type_mark_unknown": [
        ("warning", "items/types.txt", 4, 12, "'kep' after the stack rule means nothing: only 'kept' does")],
    # One pixel off the palette (a save's thumbnail, a screenshot, is not held to it).
    "picture_off_palette": [
        ("warning", "items/apple_sketch.png", None, None,
         "pixel (2, 1) is #c8783cff, which is not in the game's palette")],
    "picture_half_see_through": [
        ("warning", "items/apple_sketch.png", None, None,
         "pixel (1, 1) is #80503480, which is not in the game's palette (half see-through)")],
    "welcome_missing": [
        ("error", "sequences/welcome.txt", None, None, "the opening sequence of a new game is missing")],
}


def findings_of(output, files):
    """The findings printed by the checker, with paths made relative to the Files folder."""
    found = []
    for line in output.splitlines():
        match = FINDING.match(line)
        if not match:
            continue
        path = match["path"]
        prefix = files + "/"
        found.append({
            "severity": match["severity"],
            "path": path[len(prefix):] if path.startswith(prefix) else path,
            "line": int(match["line"]) if match["line"] else None,
            "column": int(match["column"]) if match["column"] else None,
            "message": match["message"],
        })
    return found


def check(files):
    return run_tool([tool("content_checker"), files])


class ContentCheckerTest(unittest.TestCase):
    def test_clean_fixture_passes(self):
        with FixtureFolder("clean") as files:
            code, output, _ = check(files)
        self.assertEqual(code, 0, output)
        self.assertEqual(output, "0 errors, 0 warnings\n")

    def test_every_broken_fixture_gives_its_findings(self):
        fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")
        self.assertEqual(set(CASES), set(os.listdir(fixtures)) - {"clean"}, "every fixture has a row and every row a fixture")
        for case, expected in sorted(CASES.items()):
            with self.subTest(case=case), FixtureFolder(case) as files:
                code, output, _ = check(files)
                found = findings_of(output, files)
                self.assertEqual(len(found), len(expected), output)
                for finding, (severity, path, line, column, message) in zip(found, expected):
                    self.assertEqual((finding["severity"], finding["path"], finding["line"], finding["column"]),
                                     (severity, path, line, column), output)
                    self.assertIn(message, finding["message"])
                errors = sum(1 for f in found if f["severity"] == "error")
                self.assertEqual(code, 1 if errors else 0, output)
                self.assertTrue(output.endswith("%d error%s, %d warning%s\n" % (
                    errors, "" if errors == 1 else "s", len(found) - errors, "" if len(found) - errors == 1 else "s")))

    def test_finding_shows_its_line_with_a_caret_under_the_fault(self):
        with FixtureFolder("malformed_interval") as files:
            _, output, _ = check(files)
        lines = output.splitlines()
        self.assertEqual(lines[1], ": var visits 0 1x")
        self.assertEqual(lines[2], " " * 16 + "^")

    def test_missing_folder_is_a_usage_error(self):
        code, _, error = check("/nonexistent/Files")
        self.assertEqual(code, 2)
        self.assertIn("is not a folder", error)

    @unittest.skipUnless(os.path.isdir(game_files()), "the game folder has not been built")
    def test_shipped_content_has_no_error_and_no_warning(self):
        code, output, _ = check(game_files())
        self.assertEqual((code, output), (0, "0 errors, 0 warnings\n"))


if __name__ == "__main__":
    unittest.main()
