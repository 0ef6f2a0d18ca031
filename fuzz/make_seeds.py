#!/usr/bin/env python3
"""Lays out the fuzz targets' inputs, taken from the shipped content.

    make_seeds.py <repository> <output folder>

<output>/seeds/<target>/     the shipped files (and the test fixtures) as each reader meets them
<output>/bad/<target>/       every seed made bad: truncated, oversized, binary and CR LF variants

The seeds start each fuzz run; the bad variants are run once each, in full
(a fuzz run would cut the oversized ones to its input length).
"""
import pathlib
import random
import re
import struct
import sys

SEPARATOR = b"\n%%\n"
RECORD_HEAD = re.compile(rb"^\s*(\d+)\s+([a-z])\b")


def read(path):
    return pathlib.Path(path).read_bytes()


def room_files(root):
    files = sorted(root.glob("Files/rooms/*/format.txt"))
    files += sorted(root.glob("tests/tools/fixtures/*/Files/rooms/*/format.txt"))
    return files


def records(text):
    """Every action record of a room file: its head line and its lines."""
    lines = text.split(b"\n")
    found = []
    for i, line in enumerate(lines):
        match = RECORD_HEAD.match(line)
        if match:
            count = int(match.group(1))
            found.append(b"\n".join(lines[i:i + 1 + count]) + b"\n")
    return found


def interaction_lines(text):
    lines = text.split(b"\n")
    found = []
    for i, line in enumerate(lines):
        match = RECORD_HEAD.match(line)
        if match and match.group(2) == b"a":
            found.append(b"\n".join(lines[i + 1:i + 1 + int(match.group(1))]) + b"\n")
    return found


def sequence_files(root):
    files = sorted(root.glob("Files/sequences/*.txt"))
    files += sorted(root.glob("tests/tools/fixtures/*/Files/sequences/*.txt"))
    files += sorted(root.glob("tests/tools/dialogues/*.txt"))
    return files


def conditions(texts):
    found = set()
    for text in texts:
        for line in text.split(b"\n"):
            if line.startswith(b": "):
                found.add(line[2:])
            elif line.startswith(b"var ") or line.startswith(b"inv "):
                found.add(line)
    found.update([b"var x 0 1-5 6", b"inv give apple 3", b"inv remove 0", b"var x -5--1 2147483647",
                  b"inv give apple -1", b"var coin 1", b"inv give key", b"inv remove 9"])
    return sorted(found)


def item_tables(root):
    tables = [read(root / "Files/items/types.txt") + SEPARATOR + read(root / "Files/items/items.txt")]
    for items in sorted(root.glob("tests/tools/fixtures/*/Files/items/items.txt")):
        types = items.parent / "types.txt"
        if types.exists():
            tables.append(read(types) + SEPARATOR + read(items))
    return tables


def save_files():
    return [
        b"1\na\n" + SEPARATOR + b"save_name=a\ncurrent_room=quorvin_classroom\ninventory_slot_0=apple\n" + SEPARATOR
        + b"coords_from_save=1\ncurrent_player_x=550\ncurrent_player_y=-30\ninventory_count_0=3\n" + SEPARATOR
        + b"7 3 2024\n3605",
        b"3\na\nb\na\n" + SEPARATOR + b"=v\nk=x=y\nno equals\n\n" + SEPARATOR + b"n=12abc\nm=abc\nbig=99999999999\n"
        + SEPARATOR + b"31 12 1999\n59",
        b"2\n../x\n.hidden\n" + SEPARATOR + SEPARATOR + SEPARATOR + b"0 13 0\n-5",
    ]


def tiled_maps(root):
    """The maps the converter meets: the rooms made in Tiled and the converter's test maps."""
    return [read(path) for path in sorted(root.glob("maps/*.tmx")) + sorted(root.glob("tests/tools/tiled/*.tmx"))]


def room_ids(root):
    """The shipped room ids, and ids that try to leave the rooms folder."""
    ids = sorted(path.name.encode() for path in (root / "Files/rooms").iterdir() if path.is_dir())
    return ids + [b"hall", b"../../outside/evilroom", b"..", b".", b"", b"hall/inner", b".hidden", b"../saves/r",
                  b"hall\nsave_name=x", b"with blank", b"/etc", b"r" * 65]


def opened_files(root):
    """Every kind of entry (first byte) at every file role (second byte), with that file's usual content."""
    contents = [
        read(room_files(root)[0]),
        b"1\na\n",
        b"save_name=a\ncurrent_room=quorvin_classroom\n",
    ]
    kinds = 7
    return [bytes([kind, role]) + contents[role] for kind in range(kinds) for role in range(len(contents))]


def wave(chunks):
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def chunk(name, body):
    return name + struct.pack("<I", len(body)) + body


def sound_files():
    """WAV files as the sound generator writes them (16-bit mono and stereo, 8-bit), one with a list chunk."""
    def fmt(channels, rate, bits):
        align = channels * bits // 8
        return chunk(b"fmt ", struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits))
    samples = chunk(b"data", bytes(range(64)))
    return [wave(fmt(1, 44100, 16) + samples), wave(fmt(2, 44100, 16) + samples),
            wave(fmt(1, 22050, 8) + chunk(b"LIST", b"INFOISFT\x04\x00\x00\x00qp\x00\x00") + samples)]


def typed_answers():
    """What a player could type: letters and signs, a line break, a wide code whose low byte is one, an escape."""
    return [b"Bob", b"a\nfoo=b", b"\xff\x00\x01\x0ab", b"a=b=c\x7f\x1b[A"]


def pictures(root):
    """Small pictures the game ships (every kind of PNG its artists save), whole."""
    files = sorted(root.glob("Files/**/*.png"), key=lambda path: (path.stat().st_size, str(path)))
    return [read(path) for path in files[:6]]


def variants(seed, dice):
    """The bad inputs made from one seed."""
    out = []
    n = len(seed)
    if n > 3:
        out += [seed[: n // 3], seed[: 2 * n // 3], seed[: n - 1]]
    out.append(seed.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n"))
    out.append(seed.replace(b"\n", b"\r"))
    flipped = bytearray(seed)
    for _ in range(max(1, n // 50)):
        if flipped:
            flipped[dice.randrange(len(flipped))] ^= 1 << dice.randrange(8)
    out.append(bytes(flipped))
    with_nuls = bytearray(seed)
    for _ in range(3):
        with_nuls.insert(dice.randrange(len(with_nuls) + 1), 0)
    out.append(bytes(with_nuls))
    out.append(bytes(dice.randrange(256) for _ in range(512)))
    # Oversized: the whole seed many times, every count huge, a line of 100,000 bytes.
    out.append(seed * 40)
    out.append(re.sub(rb"\b\d+\b", b"2147483647", seed, count=3))
    out.append(re.sub(rb"\b\d+\b", b"99999999999", seed, count=2))
    out.append(re.sub(rb"\b\d+\b", b"-2147483648", seed, count=2))
    out.append(re.sub(rb"\b\d+\b", b"4096", seed, count=2))
    cut = n // 2
    out.append(seed[:cut] + b"q" * 100000 + seed[cut:])
    return out


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    out = pathlib.Path(sys.argv[2])
    rooms = [read(path) for path in room_files(root)]
    sequences = [read(path) for path in sequence_files(root)]
    interactions = [lines for room in rooms for lines in interaction_lines(room)]
    seeds = {
        "room_reader_fuzz": rooms,
        "room_agreement_fuzz": rooms,
        "action_reader_fuzz": [record for room in rooms for record in records(room)],
        "sequence_fuzz": sequences + interactions,
        "condition_fuzz": conditions(sequences + rooms),
        "item_tables_fuzz": item_tables(root),
        "save_files_fuzz": save_files(),
        "room_sound_fuzz": [read(path) for path in sorted((root / "Files" / "rooms").glob("*/sound.txt"))],
        "room_id_fuzz": room_ids(root),
        "asset_open_fuzz": opened_files(root),
        "save_input_fuzz": typed_answers(),
        "wave_check_fuzz": sound_files(),
        "png_reader_fuzz": pictures(root),
    }
    seeds["tiled_converter_fuzz"] = tiled_maps(root)
    dice = random.Random(20240307)
    for target, inputs in seeds.items():
        for kind in ("seeds", "bad"):
            folder = out / kind / target
            folder.mkdir(parents=True, exist_ok=True)
            for old in folder.iterdir():
                old.unlink()
        for i, seed in enumerate(inputs):
            (out / "seeds" / target / f"seed-{i:03d}").write_bytes(seed)
            for j, bad in enumerate(variants(seed, dice)):
                (out / "bad" / target / f"bad-{i:03d}-{j:02d}").write_bytes(bad)
        print(f"{target}: {len(inputs)} seeds")


if __name__ == "__main__":
    main()
