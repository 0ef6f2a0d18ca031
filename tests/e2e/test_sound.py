"""What the real program plays, recorded through OpenAL Soft's wave output and measured:
music in the main menu that loops without a hole, footsteps at the walk's rhythm, blips in a
dialogue, a long talk that never reaches full scale, a passage that changes the music, and M
that silences everything and brings it back."""
import os
import statistics
import wave

from play import SPEECH_BOX, PlayScenario, differing, region_pixels, start_numbers
from sound import Recording, make_silence, make_tone, onsets, peak, rms_db, tone_frequency
import test_playthrough

ABOVE_THE_DOOR = start_numbers(1050, 800)   # the classroom door is just below
MUTE_NOTE = (610, 140, 190, 60)             # where the "Sound off" note rests
TRACKS = ("title", "school", "library", "courtyard", "clock_tower", "finale")


class SoundScenario(PlayScenario):
    def setUp(self):
        super().setUp()
        self.recording = Recording(self.folder.path("played.wav"))

    def launch_recorded(self, mixer=None):
        menu = self.launch(sound_file=self.recording.path, mixer=mixer)
        self.recording.mark()
        return menu

    def quiet_music(self):
        """Every track replaced by silence, so only the effects are heard."""
        for track in TRACKS:
            make_silence(self.folder.path("Files/music/%s.wav" % track))

    def played(self, seconds):
        return self.recording.samples(*self.recording.wait_seconds(seconds))

    def assert_no_sound_errors(self):
        errors = self.game.stderr()
        self.assertNotIn("AL lib", errors)
        self.assertNotIn("No sound device", errors)


class MenuMusic(SoundScenario):
    def test_the_title_theme_plays_in_the_main_menu(self):
        self.launch_recorded()
        music = self.played(2.0)
        self.assertGreater(rms_db(music), -45, "music is heard in the main menu")
        self.assertLess(peak(music), 0.99, "and never reaches full scale")
        self.assert_no_sound_errors()


class MusicLoop(SoundScenario):
    def test_the_title_theme_loops_without_a_hole(self):
        with wave.open(self.folder.path("Files/music/title.wav")) as theme:
            length = theme.getnframes() / theme.getframerate()
        self.launch_recorded()
        start, end = self.recording.wait_seconds(length + 2.0, timeout=120)
        # Once faded in, the theme goes on through its loop point: no 20 ms of it fall silent.
        music = self.recording.samples(start + int(1.5 * self.recording.rate), end)
        window = int(0.02 * self.recording.rate)
        levels = [rms_db(music[i:i + window]) for i in range(0, len(music) - window, window)]
        quietest = min(range(len(levels)), key=levels.__getitem__)
        self.assertGreater(levels[quietest], -50, "a hole %.2f s into the theme" % (1.5 + quietest * 0.02))


class NoClipping(SoundScenario):
    def test_a_long_talk_over_the_loudest_music_never_reaches_full_scale(self):
        # The loudest music an author could put in: a low tone at full scale.
        for track in TRACKS:
            make_tone(self.folder.path("Files/music/%s.wav" % track), 110.25, volume=1.0)
        # A slow mixer: it mixes a third of a second at a time and starts every sound the game
        # asked for in the meantime at the same sample, as a busy machine's mixer does now and
        # then. The blips asked within that third of a second then start together.
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch_recorded(mixer={"frequency": 22050, "period_size": 8192})
        start = self.recording.mark()
        self.continue_to_play()
        facing, moved = self.walk_until_blocked("Up", "up")
        self.assertTrue(moved)
        # The tone's own peak: the median of the peaks of tenths of a second, so that a footstep of
        # the walk that a slow mixer writes out late does not count as music.
        music = self.played(2.0)
        tenth = self.recording.rate // 10
        tone = statistics.median(peak(music[i:i + tenth]) for i in range(0, len(music) - tenth + 1, tenth))
        # Anna's many pages, each for a while as its words appear, then Z for the next.
        talk_start = self.recording.mark()
        self.game.tap("z")
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        for _ in range(8):
            self.recording.wait_seconds(2.0)
            self.game.tap("z")
        talk = self.recording.samples(talk_start, self.recording.mark())
        # Over the steady tone, the blips raise the loudest sample: they were played.
        self.assertGreater(peak(talk), 1.15 * tone, "the blips are heard over the music")
        played = self.recording.samples(start, self.recording.mark())
        loud = sum(1 for s in played if abs(s) >= 0.999)
        self.assertEqual(loud, 0, "samples at full scale (loudest %.3f)" % peak(played))
        self.assert_no_sound_errors()


class Levels(SoundScenario):
    """The balance a player hears, from the recording: the footsteps and the blips, each at the
    loudness of its first moments, sit within 6 dB of the music's mean loudness."""
    GOAL_DB = 6.0
    BODY = 0.07   # seconds of a step or a blip measured from its onset: the body of the sound

    def bodies(self, samples, times):
        rate = self.recording.rate
        return [rms_db(samples[int(t * rate):int((t + self.BODY) * rate)]) for t in times]

    def test_steps_and_blips_sit_within_six_decibels_of_the_music(self):
        # The classroom's own tune, a whole loop of it, while the player stands still.
        self.add_save("Ana", numbers=start_numbers(500, 600))
        with wave.open(self.folder.path("Files/music/school.wav")) as tune:
            loop = tune.getnframes() / tune.getframerate()
        self.launch_recorded()
        self.continue_to_play()
        self.played(2.0)   # the tune fades in as the room is entered
        music = rms_db(self.played(loop))
        # (One channel of the mix: a sound in the middle plays 3 dB under its level in each.)
        self.assertGreater(music, -36, "the music is clearly heard")

        # The same walk and talk with every track silent, so that only the effects are heard.
        self.quiet_music()
        self.recording = Recording(self.folder.path("played-effects.wav"))
        self.launch_recorded()
        self.continue_to_play()
        self.played(0.5)
        start = self.recording.mark()
        facing, moved = self.walk_until_blocked("Up", "up")
        self.assertTrue(moved)
        walk = self.recording.samples(start, self.recording.mark())
        steps = self.bodies(walk, onsets(walk))
        self.played(0.5)
        start = self.recording.mark()
        self.game.tap("z")
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.recording.wait_seconds(2.0)
        talk = self.recording.samples(start, self.recording.mark())
        blips = self.bodies(talk, onsets(talk))

        self.assertGreaterEqual(len(steps), 2, "footsteps on the way to Anna")
        self.assertGreaterEqual(len(blips), 5, "blips as Anna's words appear")
        table = "music %.1f dBFS; steps %s; blips %s (dB against the music)" % (
            music, ["%.1f" % (level - music) for level in steps], ["%.1f" % (level - music) for level in blips])
        for name, levels in (("steps", steps), ("blips", blips)):
            typical = statistics.median(levels) - music
            self.assertLessEqual(abs(typical), self.GOAL_DB, "%s: %s" % (name, table))
        print("\n  " + table)


class NoDevice(SoundScenario):
    def test_without_a_sound_card_the_game_says_so_once_and_plays_on(self):
        if os.path.exists("/dev/snd"):
            self.skipTest("this machine has a sound card")
        menu = self.launch()
        self.game.tap("Down", "m")
        self.wait_change(menu, "sound-off", region=MUTE_NOTE, minimum=500)
        self.game.tap("m", "Up")
        self.assertTrue(self.game.running())
        lines = [line for line in self.game.stderr().splitlines() if "sound" in line.lower() or "AL" in line]
        self.assertEqual(lines, ["No sound device could be opened: the game plays without sound."])


class MenuSounds(SoundScenario):
    def test_each_menu_key_is_heard_also_at_the_end_of_the_list(self):
        self.quiet_music()
        self.launch_recorded()
        self.played(0.5)
        for key in ("Down", "Down", "Up"):   # to Quit, refused at the end, back to New Game
            with self.subTest(key=key):
                start = self.recording.mark()
                self.game.tap(key)
                self.assertEqual(len(self.recording.onsets_after(start)), 1)


class Footsteps(SoundScenario):
    def test_walking_sounds_footsteps_at_the_rhythm_of_the_walk(self):
        self.quiet_music()
        self.add_save("Ana", numbers=start_numbers(500, 300))
        self.launch_recorded()
        self.continue_to_play()
        standing = self.played(1.0)
        self.assertEqual(onsets(standing), [], "no footsteps while standing")

        start = self.recording.mark()
        self.game.hold("Down", 2.5)
        steps = onsets(self.recording.samples(start, self.recording.mark()))
        self.assertGreaterEqual(len(steps), 3, "footsteps while walking: %s" % steps)
        gaps = [b - a for a, b in zip(steps, steps[1:])]
        # Two steps a walk cycle of four 0.2 s columns; a slow frame may stretch a gap, never shorten it.
        self.assertGreaterEqual(min(gaps), 0.33, "steps %s" % steps)
        self.assertLess(statistics.median(gaps), 0.6, "steps %s" % steps)


class DialogueBlips(SoundScenario):
    def test_a_dialogue_adds_blips_no_closer_than_the_voice_allows(self):
        self.quiet_music()
        self.add_save("Ana", numbers=start_numbers(500, 600))
        self.launch_recorded()
        self.continue_to_play()
        facing, moved = self.walk_until_blocked("Up", "up")
        self.assertTrue(moved)
        self.played(0.5)

        start = self.recording.mark()
        self.game.tap("z")
        self.wait_change(facing, "box", region=SPEECH_BOX, minimum=region_pixels(SPEECH_BOX) // 3)
        self.recording.wait_seconds(1.5)
        blips = onsets(self.recording.samples(start, self.recording.mark()))
        self.assertGreaterEqual(len(blips), 5, "blips as Anna's words appear: %s" % blips)
        gaps = [b - a for a, b in zip(blips, blips[1:])]
        self.assertGreaterEqual(min(gaps), 0.07, "blips no closer than 0.09 s: %s" % blips)


class PassageMusic(SoundScenario):
    def test_walking_through_a_door_fades_over_to_the_next_rooms_music(self):
        # Two tracks made into pure tones, so the recording tells which one plays.
        make_tone(self.folder.path("Files/music/school.wav"), 441)
        make_tone(self.folder.path("Files/music/library.wav"), 661.5)
        self.folder.write("Files/rooms/quorvin_hallway/sound.txt", "music library\nfootsteps stone\n")
        self.add_save("Ana", numbers=ABOVE_THE_DOOR)
        self.launch_recorded()
        classroom = self.continue_to_play()
        self.recording.wait_seconds(1.5)   # the fade in from the title theme
        self.assertAlmostEqual(tone_frequency(self.played(1.0)), 441, delta=15)

        self.walk_until_room_changes("Down", classroom, "to-hallway")
        self.recording.wait_seconds(1.5)   # the fade over
        self.assertAlmostEqual(tone_frequency(self.played(1.0)), 661.5, delta=15)
        self.assert_no_sound_errors()


class MuteKey(SoundScenario):
    def test_m_silences_everything_and_brings_it_back_with_a_note(self):
        menu = self.launch_recorded()
        self.assertGreater(rms_db(self.played(1.0)), -45)

        self.game.tap("m")
        note = self.wait_change(menu, "sound-off", region=MUTE_NOTE, minimum=500)
        self.assertGreater(differing(menu, note, MUTE_NOTE), 500)
        self.played(0.3)
        self.assertEqual(peak(self.played(1.5)), 0.0, "nothing at all is heard once muted")
        self.game.tap("Down")   # an effect while muted stays silent too
        self.assertEqual(peak(self.played(0.5)), 0.0)

        self.game.tap("m")
        self.played(1.5)   # the music comes back at once; the note slides away
        self.assertGreater(rms_db(self.played(1.0)), -45, "the music is back")
        self.assertTrue(self.game.running())


class Finale(SoundScenario):
    # The playthrough's way of talking and choosing (a module attribute, so its own test is not run here).
    talk = test_playthrough.Playthrough.talk
    choose = test_playthrough.Playthrough.choose

    def test_the_bong_of_the_great_clock_starts_the_finale_music(self):
        for track in TRACKS:
            make_silence(self.folder.path("Files/music/%s.wav" % track))
        make_tone(self.folder.path("Files/music/finale.wav"), 661.5)
        # Before the pendulum, the cog fitted and the gears oiled.
        self.add_save("Ana", room="quorvin_clock_tower",
                      numbers=start_numbers(700, 680, cog_fitted=1, gears_oiled=1))
        self.launch_recorded()
        self.continue_to_play()
        self.walk_until_blocked("Up", "to-pendulum", burst=0.4)
        self.assertLess(rms_db(self.played(0.5)), -60, "the tower's music is silent in this test")

        start = self.recording.mark()
        self.talk("pendulum", [("choose", 0)])   # "Gently"; Z takes the end screen's "Yes, play on"
        bell = self.recording.samples(start, self.recording.mark())
        self.assertGreater(peak(bell), 0.05, "the bell and the voices were heard")
        self.recording.wait_seconds(4.0)   # the bell rings out
        self.assertAlmostEqual(tone_frequency(self.played(1.0)), 661.5, delta=15)
