"""Reading what the game played, as OpenAL Soft's wave output records it while the game runs.

The recording grows in real time: mark() gives the position reached now, and the samples
between two marks are what the game played in between. The sox program converts and measures.
"""
import array
import math
import os
import struct
import subprocess

from rig import wait_until

RATE = 44100
LEAD_IN = 0.05   # seconds of what was recorded before a mark that onsets_after looks at


class Recording:
    """The WAV file the running game writes (32-bit float, stereo, 44100 Hz unless the mixer is set
    to another rate)."""

    def __init__(self, path):
        self.path = path
        self.data_offset = None
        self.frame_bytes = 8
        self.rate = RATE

    def _find_data(self):
        with open(self.path, "rb") as f:
            head = f.read(4096)
        if len(head) < 12 or head[:4] != b"RIFF" or head[8:12] != b"WAVE":
            return None
        at = 12
        while at + 8 <= len(head):
            tag, size = head[at:at + 4], struct.unpack("<I", head[at + 4:at + 8])[0]
            if tag == b"fmt ":
                channels, = struct.unpack("<H", head[at + 10:at + 12])
                self.rate, = struct.unpack("<I", head[at + 12:at + 16])
                bits, = struct.unpack("<H", head[at + 22:at + 24])
                self.frame_bytes = channels * bits // 8
                self.channels = channels
            if tag == b"data":
                return at + 8
            at += 8 + size
        return None

    def mark(self):
        """The number of frames recorded so far (waits for the file to begin)."""
        if self.data_offset is None:
            self.data_offset = wait_until(
                lambda: os.path.exists(self.path) and self._find_data(), timeout=30, what="the sound recording")
        return (os.path.getsize(self.path) - self.data_offset) // self.frame_bytes

    def wait_seconds(self, seconds, timeout=60):
        """Waits until `seconds` more of sound are recorded; returns (start, end) marks."""
        start = self.mark()
        end = start + int(seconds * self.rate)
        wait_until(lambda: self.mark() >= end, timeout=timeout, interval=0.05, what="%.1f s of sound" % seconds)
        return start, end

    def onsets_after(self, start, settle=0.4, timeout=20):
        """The onsets from start on, once the first one is recorded and `settle` seconds of sound
        follow it (or after timeout with none). A loaded machine may take a while to react to a key
        and to mix what it plays, so the window closes on what was heard, not on the clock."""
        # A sound mixed into the very first stretch after start has no quieter stretch before it to rise
        # from, so the search begins a little earlier (the sound before has died away by then).
        begin = max(0, start - int(LEAD_IN * RATE))
        try:
            first = wait_until(lambda: onsets(self.samples(begin, self.mark())), timeout=timeout,
                               interval=0.05, what="a sound")[0]
        except AssertionError:
            return []
        end = begin + int((first + settle) * RATE)
        wait_until(lambda: self.mark() >= end, timeout=60, interval=0.05, what="%.1f s of sound" % settle)
        return onsets(self.samples(begin, self.mark()))

    def samples(self, start, end):
        """The left channel between two marks, as floats (full scale 1)."""
        with open(self.path, "rb") as f:
            f.seek(self.data_offset + start * self.frame_bytes)
            raw = f.read((end - start) * self.frame_bytes)
        values = array.array("f")
        values.frombytes(raw[:len(raw) - len(raw) % 4])
        return values[::self.channels]


def rms_db(samples):
    if not samples:
        return -200.0
    power = sum(s * s for s in samples) / len(samples)
    return 10 * math.log10(power) if power > 0 else -200.0


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def onsets(samples, window=0.01, gap=0.06, rise=4.0, floor=0.003):
    """Times (s) where the sound's level jumps: a window `rise` times louder than the one
    before and above `floor`, at least `gap` after the onset before."""
    size = int(window * RATE)
    levels = [peak(samples[i:i + size]) for i in range(0, len(samples) - size, size)]
    found = []
    for i in range(1, len(levels)):
        if levels[i] > floor and levels[i] > rise * max(levels[i - 1], floor / rise):
            t = i * window
            if not found or t - found[-1] >= gap:
                found.append(t)
    return found


def tone_frequency(samples):
    """The frequency of a steady tone, from its upward zero crossings."""
    crossings = sum(1 for a, b in zip(samples, samples[1:]) if a < 0 <= b)
    return crossings * RATE / max(len(samples), 1)


def make_tone(path, frequency, seconds=1, volume=0.3):
    """A WAV file of a pure tone (a whole number of periods in a second, so it loops cleanly)."""
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path,
                    "synth", str(seconds), "sine", str(frequency), "vol", str(volume)], check=True)


def make_silence(path, seconds=1):
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "trim", "0", str(seconds)],
                   check=True)
