#!/usr/bin/env python3
"""Rewrites one generated section of BENCHMARKS.md.

    write_report.py <bench-summary.tsv> <repository>        the speed and memory figures, and the plot
    write_report.py --robustness <totals.tsv> <repository>  the totals of scripts/robustness.sh

Both files hold "key<TAB>value" lines. Each section sits between its own
marker comments, so the two scripts rewrite their parts without touching the rest.
"""
import datetime
import math
import pathlib
import re
import subprocess
import sys

PLOT = "bench/frame_time_by_room_size.png"
FONT = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"
CONVERT = "/usr/bin/convert"


def read_values(path):
    values = {}
    for line in pathlib.Path(path).read_text().splitlines():
        if "\t" in line:
            key, value = line.split("\t", 1)
            values[key] = value
    return values


def number(values, key, default=0.0):
    try:
        return float(values.get(key, default))
    except ValueError:
        return default


def replace_section(document, name, body):
    begin, end = f"<!-- {name}:begin -->", f"<!-- {name}:end -->"
    block = f"{begin}\n{body.rstrip()}\n{end}"
    if begin in document and end in document:
        return re.sub(re.escape(begin) + r".*?" + re.escape(end), lambda _: block, document, flags=re.S)
    return document.rstrip() + "\n\n" + block + "\n"


def ratio_row(values, key, label, baseline_label):
    ms = number(values, key + ".ms")
    base = number(values, key + ".baseline_ms")
    ratio = number(values, key + ".ratio")
    goal = values.get(key + ".goal")
    verdict = ""
    if goal:
        verdict = f"≤ {float(goal):.1f}x: " + ("met" if ratio <= float(goal) else "**not met**")
    return f"| {label} | {ms:.3f} ms | {baseline_label} | {base:.3f} ms | {ratio:.2f}x | {verdict} |"


def bench_section(values):
    today = datetime.date.today().isoformat()
    lines = [
        f"Measured {today} on: {values.get('machine', 'unknown')}, under Xvfb with Mesa's llvmpipe "
        "(software rendering), on a machine shared with other work. Each figure and its baseline are timed in "
        "turns in one benchmark; times and ratios are the medians of three repetitions (each ratio taken within "
        "its repetition, so it need not equal the quotient of the two median times).",
        "",
        "| Figure | Time | Baseline (same run) | Baseline time | Ratio | Goal |",
        "|---|---|---|---|---|---|",
        f"| empty frame (clear, display) | {number(values, 'frame.empty.ms'):.3f} ms | | | | |",
        f"| one full-screen sprite | {number(values, 'frame.one_sprite.ms'):.3f} ms | | | | |",
        ratio_row(values, "frame.shipped", "walking frame, quorvin_courtyard (18 x 12, largest shipped)",
                  "one-sprite frame"),
        ratio_row(values, "frame.stress_256", "walking frame, stress room 256 x 256", "one-sprite frame"),
        ratio_row(values, "frame.stress_1024", "walking frame, stress room 1024 x 1024", "one-sprite frame"),
        ratio_row(values, "load.stress_256", "read format.txt, 256 x 256", "from_chars scan of its integers"),
        ratio_row(values, "load.stress_1024", "read format.txt, 1024 x 1024", "from_chars scan of its integers"),
        ratio_row(values, "load.sequence", "parse a 10,000-line sequence", "split it into lines"),
        ratio_row(values, "start.menu", "start-up to the first main-menu frame, five saves",
                  "bare program: same window, one frame"),
        ratio_row(values, "save.write", "SaveGame::write() (thumbnail and four files)",
                  "encode the same 800 x 600 PNG"),
        "",
        "Memory: the resident set size of the whole bench process after 300 walking frames in each room "
        "(the rooms are walked in this order, each after the benchmarks and the ones before it), and the growth "
        "of resident size and of the heap in use (`mallinfo2`) over the room changes and dialogue boxes:",
        "",
        "| What | Figure |",
        "|---|---|",
    ]
    for key in values:
        if key.startswith("memory.walking_resident_kib."):
            room = key.rsplit(".", 1)[1]
            lines.append(f"| resident while walking in {room} | {number(values, key) / 1024:.1f} MiB |")
    for key, what in (("memory.room_changes", "room changes"), ("memory.dialogue_boxes", "dialogue boxes")):
        count = int(number(values, key + ".count"))
        resident = round(number(values, key + ".resident_growth_kib")) + 0
        heap = round(number(values, key + ".heap_growth_kib")) + 0
        lines.append(f"| growth over {count} {what} (after 20 to warm up): resident | {resident} KiB |")
        lines.append(f"| growth over {count} {what}: heap in use | {heap} KiB |")
    lines += ["", f"![Frame time against room size]({PLOT})"]
    return "\n".join(lines)


def draw_plot(values, path):
    """Walking frame time against the number of cells (log scale), with the baselines and goals."""
    width, height = 760, 440
    left, right, top, bottom = 90, 190, 40, 70
    points = [(18 * 12, number(values, "frame.shipped.ms")),
              (256 * 256, number(values, "frame.stress_256.ms")),
              (1024 * 1024, number(values, "frame.stress_1024.ms"))]
    sprite = number(values, "frame.one_sprite.ms")
    empty = number(values, "frame.empty.ms")
    y_max = max([ms for _, ms in points] + [2.0 * sprite, empty, 0.001]) * 1.15
    x_low, x_high = math.log10(100), math.log10(2e6)

    def px(cells):
        return left + (math.log10(cells) - x_low) / (x_high - x_low) * (width - left - right)

    def py(ms):
        return height - bottom - ms / y_max * (height - top - bottom)

    draw = []
    text = []

    def label(x, y, words, size=13, colour="#202020"):
        text.extend(["-fill", colour, "-pointsize", str(size), "-annotate", f"+{int(x)}+{int(y)}", words])

    draw.append(f"stroke #404040 fill none line {left},{height - bottom} {width - right},{height - bottom}")
    draw.append(f"stroke #404040 fill none line {left},{top} {left},{height - bottom}")
    for exponent in range(2, 7):
        x = px(10 ** exponent)
        draw.append(f"stroke #c8c8c8 fill none line {x:.1f},{top} {x:.1f},{height - bottom}")
        label(x - 14, height - bottom + 18, f"1e{exponent}")
    steps = 5
    for i in range(steps + 1):
        ms = y_max * i / steps
        y = py(ms)
        draw.append(f"stroke #e4e4e4 fill none line {left},{y:.1f} {width - right},{y:.1f}")
        label(left - 58, y + 4, f"{ms:.2f}")
    for ms, colour, name in ((empty, "#7a7a7a", "empty frame"), (sprite, "#2a6fb0", "one sprite"),
                             (1.5 * sprite, "#d08a20", "1.5x one sprite"), (2.0 * sprite, "#c03030", "2x one sprite")):
        y = py(ms)
        draw.append(f"stroke {colour} stroke-dasharray 6 4 fill none line {left},{y:.1f} {width - right},{y:.1f}")
        label(width - right + 8, y + 4, name, 12, colour)
    path_points = " ".join(f"{px(c):.1f},{py(ms):.1f}" for c, ms in points)
    draw.append(f"stroke #208040 stroke-width 2 fill none polyline {path_points}")
    for (cells, ms), name in zip(points, ("courtyard", "256 x 256", "1024 x 1024")):
        x, y = px(cells), py(ms)
        draw.append(f"stroke #208040 fill #208040 circle {x:.1f},{y:.1f} {x + 4:.1f},{y:.1f}")
        label(x - 20, y - 10, f"{name} {ms:.2f}", 12, "#206030")
    label(left, 24, "Walking frame time (ms) against room size (cells, log scale)", 15)
    label((left + width - right) / 2 - 60, height - 22, "cells in the room", 13)

    command = [CONVERT, "-size", f"{width}x{height}", "xc:white"]
    for primitive in draw:
        command += ["-draw", primitive]
    command += ["-font", FONT] + text + [str(path)]
    subprocess.run(command, check=True)


def robustness_section(values):
    today = datetime.date.today().isoformat()
    rows = [
        f"Totals of the latest `scripts/robustness.sh` run ({today}):",
        "",
        "| Check | Totals |",
        "|---|---|",
    ]
    for key, value in values.items():
        rows.append(f"| {key} | {value} |")
    return "\n".join(rows)


def main():
    args = sys.argv[1:]
    robustness = args and args[0] == "--robustness"
    if robustness:
        args = args[1:]
    values = read_values(args[0])
    root = pathlib.Path(args[1])
    report = root / "BENCHMARKS.md"
    document = report.read_text() if report.exists() else "# Benchmarks\n"
    if robustness:
        document = replace_section(document, "robustness", robustness_section(values))
    else:
        draw_plot(values, root / PLOT)
        document = replace_section(document, "bench", bench_section(values))
    report.write_text(document)


if __name__ == "__main__":
    main()
