"""dialogue_runner: plays sequences and room interactions without a window.

Run: QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools

The runner shows no picture and needs no display: every test here runs it
with no display named (and one with nothing in its environment but PATH).

The shipped dialogues are compared with the transcripts stored in
tests/tools/transcripts/*.txt. Each file starts with one line
"# dialogue_runner <arguments>" (run in the built game folder, build/<cfg>/game),
followed by the transcript those arguments must give. To add a case, write a
new file with only that first line; to refresh every stored transcript after
the content changed on purpose, run once:

    QP_REFRESH_TRANSCRIPTS=1 QP_BUILD_DIR=build/release python3 -m unittest discover -s tests/tools -k transcript

and review the change with git diff.
"""
import glob
import os
import shlex
import shutil
import subprocess
import unittest

from tool_rig import FixtureFolder, HERE, build_dir, run_tool, tool, without_display

ERRAND = os.path.join(HERE, "dialogues", "errand.txt")
TRANSCRIPTS = os.path.join(HERE, "transcripts")


# What SFML writes before it aborts for want of a display or a graphics context.
GRAPHICS_ERRORS = ("X11", "DISPLAY", "display", "context", "OpenGL", "GLX", "texture", "Texture")


def run_dialogue(*args, cwd=None, env=None):
    return run_tool([tool("dialogue_runner")] + list(args), cwd=cwd, env=without_display() if env is None else env)


def stored_transcript(name):
    """(arguments, expected transcript) of tests/tools/transcripts/<name>.txt."""
    with open(os.path.join(TRANSCRIPTS, name + ".txt")) as transcript:
        header = transcript.readline()
        return shlex.split(header[len("# dialogue_runner "):]), transcript.read()


class DialogueRunnerTest(unittest.TestCase):
    def test_plays_choices_answers_conditions_and_actions(self):
        with FixtureFolder("clean") as files:
            code, output, errors = run_dialogue("--files", files, "--sequence", ERRAND, "--text", "save_name=Mara",
                                                "--answer", "Tom", "--choose", "1")
        self.assertEqual(code, 0, errors)
        self.assertEqual(output, "\n".join([
            'start: text save_name = "Mara"',
            "sequence: " + ERRAND,
            "command: FACE anna",
            "text: Good day, Mara!",
            "input: What shall I call your cat?  (into cat_name)",
            "answer: Tom",
            '  text cat_name: (unset) -> "Tom"',
            "text: A cat called Tom? Fine.",
            "condition: var errands 0 1+  (errands = 0) -> outcome 0",
            "text: A first errand, then.",
            "      Fetch me an apple.",
            "choice: Will you go?",
            "  1. Yes",
            "  2. No",
            "chose: 1. Yes",
            "action: gift (g): apple",
            "  number inventory_count_0: (unset) -> 1",
            '  text inventory_slot_0: (unset) -> "apple"',
            "action: variable (v): errands | += 1",
            "  number errands: (unset) -> 1",
            "action: interaction (a), 1 line",
            "    text: (Anna hums a tune.)",
            "back: the nested speech box has ended",
            "end: the sequence has ended",
            ""]))

    def test_starting_variables_select_other_branches(self):
        with FixtureFolder("clean") as files:
            code, output, _ = run_dialogue("--files", files, "--sequence", ERRAND, "--set", "errands=1",
                                           "--set", "save_name=Mara", "--answer", "T o m", "--choose", "2")
        self.assertEqual(code, 0)
        self.assertIn("start: number errands = 1\n", output)
        self.assertIn('start: text save_name = "Mara"\n', output)
        self.assertIn("answer: Tom\n", output)   # blanks typed into an answer are ignored, as in the game
        self.assertIn("condition: var errands 0 1+  (errands = 1) -> outcome 1\ntext: Another errand? Keen!\n", output)
        self.assertIn("chose: 2. No\ntext: Pity.\n", output)
        self.assertNotIn("gift", output)

    def test_stops_when_a_choice_or_answer_is_missing(self):
        cases = [
            (["--answer", "Tom"], "stopped: a choice is needed here (give it with --choose)"),
            ([], "stopped: an answer is needed here (give it with --answer)"),
            (["--answer", "Tom", "--choose", "3"], "stopped: choice 3 is not one of the 2 offered"),
        ]
        with FixtureFolder("clean") as files:
            for extra, stop in cases:
                with self.subTest(extra=extra):
                    code, output, _ = run_dialogue("--files", files, "--sequence", ERRAND, *extra)
                    self.assertEqual(code, 1)
                    self.assertIn(stop, output)
                    self.assertTrue(output.endswith("end: the dialogue stopped\n"))

    def test_plays_the_interaction_on_a_room_cell(self):
        with FixtureFolder("clean") as files:
            code, output, _ = run_dialogue("--files", files, "--room", "library", "--cell", "1,1",
                                           "--set", "visits=1", "--text", "save_name=Mara", "--choose", "2")
            self.assertEqual(code, 0)
            self.assertTrue(output.startswith('start: number visits = 1\nstart: text save_name = "Mara"\n'
                                              "room: library, cell 1,1 (code 3)\ncommand: FACE anna\n"
                                              "text: Hello, Mara!\n"), output)
            self.assertIn("-> outcome 1\ntext: Welcome back.\n", output)
            self.assertIn("  number visits: 1 -> 2\n", output)
            self.assertIn("  number lamp_on: (unset) -> 1\n", output)
            self.assertTrue(output.endswith("end: the speech box has ended\n"))

            # An inventory condition on a cell: it gives the key once and takes the branch of its result.
            code, output, _ = run_dialogue("--files", files, "--room", "hall", "--cell", "2,1")
            self.assertEqual(code, 0)
            self.assertIn("condition: inv give brass_key -> outcome 1\n", output)
            self.assertIn('  text inventory_slot_0: (unset) -> "brass_key"\ntext: You found a key!\n', output)

            code, _, errors = run_dialogue("--files", files, "--room", "library", "--cell", "2,2")
            self.assertEqual(code, 2)
            self.assertIn("nothing to talk to on cell 2,2", errors)

    def test_refuses_a_command_line_it_cannot_use(self):
        for args in (["--sequence"], ["--room", "library"], ["--sequence", "a.txt", "--room", "b"],
                     ["--sequence", "a.txt", "--choose", "x"], ["--sequence", "a.txt", "--set", "novalue"]):
            with self.subTest(args=args):
                code, _, errors = run_dialogue(*args)
                self.assertEqual(code, 2)
                self.assertIn("usage: dialogue_runner", errors)


class WithoutDisplayTest(unittest.TestCase):
    """The runner sets up no graphics context: it plays with nothing in its
    environment but PATH, and what goes wrong still reaches its error stream."""

    def setUp(self):
        self.game = os.path.join(build_dir(), "game")
        if not os.path.isdir(self.game):
            self.skipTest("the game folder has not been built")
        self.bare = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}

    def test_plays_shipped_dialogues_with_an_empty_environment(self):
        # A sequence, and a room cell whose dialogue gives and takes items (the item tables are read).
        for name in ("welcome_ready", "courtyard_vasile_apple"):
            with self.subTest(transcript=name):
                args, expected = stored_transcript(name)
                code, output, errors = run_dialogue(*args, cwd=self.game, env=self.bare)
                self.assertEqual(code, 0, errors)
                self.assertEqual(output, expected)
                for word in GRAPHICS_ERRORS:
                    self.assertNotIn(word, errors)

    def test_item_table_faults_reach_the_error_stream(self):
        with FixtureFolder("item_unknown_type") as files:
            code, output, errors = run_dialogue("--files", files, "--room", "hall", "--cell", "2,1", env=self.bare)
        self.assertEqual(code, 0, errors)
        self.assertIn(os.path.join(files, "items", "items.txt") + ":", errors)
        self.assertIn('item "apple" names the unknown type "fod"', errors)
        self.assertIn("condition: inv give brass_key -> outcome 1\n", output)

    def test_makes_no_graphics_resource(self):
        # A texture, font page or context of SFML is a GlResource: none may be made on the runner's way.
        debugger = shutil.which("gdb")
        if not debugger:
            self.skipTest("gdb is not installed")
        args, expected = stored_transcript("courtyard_vasile_apple")
        # LeakSanitizer (of a sanitized build) cannot work under a debugger and would fail the run.
        debugged = dict(self.bare, ASAN_OPTIONS="detect_leaks=0")
        done = subprocess.run([debugger, "-q", "-batch", "-ex", "set breakpoint pending on",
                               "-ex", "break sf::GlResource::GlResource", "-ex", "run", "-ex", "bt 8",
                               "--args", tool("dialogue_runner")] + args,
                              cwd=self.game, env=debugged, capture_output=True, text=True, timeout=120)
        self.assertIn("Breakpoint 1 (sf::GlResource::GlResource) pending.", done.stdout + done.stderr)
        self.assertIn("exited normally", done.stdout, done.stdout[-3000:] + done.stderr[-3000:])
        self.assertNotIn("Breakpoint 1,", done.stdout, done.stdout[-3000:])
        self.assertIn(expected, done.stdout)


class ShippedTranscriptTest(unittest.TestCase):
    """The shipped dialogues still play as their stored transcripts say."""

    def test_transcripts(self):
        game = os.path.join(build_dir(), "game")
        if not os.path.isdir(game):
            self.skipTest("the game folder has not been built")
        refresh = os.environ.get("QP_REFRESH_TRANSCRIPTS") == "1"
        stored = sorted(glob.glob(os.path.join(TRANSCRIPTS, "*.txt")))
        self.assertTrue(stored, "no stored transcripts in " + TRANSCRIPTS)
        for path in stored:
            with open(path) as transcript:
                header = transcript.readline()
                expected = transcript.read()
            self.assertTrue(header.startswith("# dialogue_runner "), path + " must begin with '# dialogue_runner <arguments>'")
            args = shlex.split(header[len("# dialogue_runner "):])
            with self.subTest(transcript=os.path.basename(path)):
                code, output, errors = run_dialogue(*args, cwd=game)
                if refresh:
                    with open(path, "w") as transcript:
                        transcript.write(header + output)
                    continue
                self.assertEqual(code, 0, errors)
                self.assertEqual(output, expected, "refresh with QP_REFRESH_TRANSCRIPTS=1 if the change is meant")


if __name__ == "__main__":
    unittest.main()
