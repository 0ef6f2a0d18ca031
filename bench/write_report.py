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


def ratio_row(values, key, label, floor_label):
    ms = number(values, key + ".ms")
    floor = number(values, key + ".floor_ms")
    ratio = number(values, key + ".ratio")
    goal = values.get(key + ".goal")
    verdict = ""
    if key + ".ms" not in values:
        verdict = "not run"
    elif goal:
        verdict = f"≤ {float(goal):.2f}x: " + ("met" if ratio <= float(goal) else "**not met**")
    same = values.get(key + ".floor_same_pixels")
    if same is not None and key.startswith("enter"):
        floor_label += (" (the same pixels as the game's room picture)" if float(same) > 0.5
                        else " (**pixels differ from the game's room picture**)")
    elif same is not None:
        pictures = number(values, key + ".floor_pictures")
        floor_label += (f" ({pictures:.0f} pictures; " +
                        ("same pixels as the game's frame)" if float(same) > 0.5 else "**pixels differ from the game's frame**)"))
    return f"| {label} | {ms:.3f} ms | {floor_label} | {floor:.3f} ms | {ratio:.2f}x | {verdict} |"


STRESS = ((256, "stress_256"), (1024, "stress_1024"), (4096, "stress_4096"))


FRAME_FLOOR = "room picture as one opaque sprite, the pictures in view one batch each, player"
ENTRY_FLOOR = "integer scan + libpng decode into one buffer + texture made from it"
SAVE_FLOOR = "the same save with kept buffers: drawing surface and read-back buffer made once, libpng fastest, the same disk steps"


def bench_section(values):
    today = datetime.date.today().isoformat()
    largest = int(number(values, "limits.largest_texture"))
    lines = [
        f"Measured {today} on: {values.get('machine', 'unknown')}, under Xvfb with Mesa's llvmpipe "
        "(software rendering), on a machine shared with other work. Each figure and its floor are timed in "
        "turns in one benchmark; a repetition's ratio is the median of its turns' ratios (figure over the floor "
        "run next to it), and times and ratios are the medians of three repetitions, so a ratio need not equal "
        "the quotient of the two times. The sound rows play the room's music and the footsteps through "
        "OpenAL Soft's null output (`ALSOFT_DRIVERS=null`; this machine has no sound card); the rows without "
        "sound run with no sound output, as the game does here.",
        "",
        f"Load averages (1, 5, 15 minutes) at the start of the run: {values.get('machine_load.start', 'not recorded')}; "
        f"at its end: {values.get('machine_load.end', 'not recorded')} (2 cores).",
        "",
        "| Figure | Time | Floor (same run) | Floor time | Ratio | Goal |",
        "|---|---|---|---|---|---|",
        f"| empty frame (clear, display), for scale | {number(values, 'frame.empty.ms'):.3f} ms | | | | |",
        ratio_row(values, "frame.shipped", "walking frame, quorvin_courtyard (18 x 12, largest shipped)",
                  FRAME_FLOOR),
    ]
    for size, key in STRESS:
        lines.append(ratio_row(values, f"frame.{key}", f"walking frame, stress room {size} x {size}",
                               FRAME_FLOOR))
    lines.append(ratio_row(values, "enter.shipped", "entering quorvin_courtyard (whole walking scene built)",
                           ENTRY_FLOOR))
    for size, key in STRESS:
        lines.append(ratio_row(values, f"enter.{key}", f"entering stress room {size} x {size}: wall",
                               ENTRY_FLOOR))
        lines.append(ratio_row(values, f"enter_cpu.{key}", f"entering stress room {size} x {size}: CPU",
                               ENTRY_FLOOR))
    lines.append(ratio_row(values, "load.stress_1024", "read format.txt, 1024 x 1024",
                           "from_chars scan of its integers"))
    lines += [
        ratio_row(values, "start.menu_no_saves", "start-up to the first main-menu frame, no saves: wall",
                  "bare SFML program: same window, the same frame from raw pixels"),
        ratio_row(values, "start.menu_no_saves_cpu", "start-up to the first main-menu frame, no saves: CPU",
                  "bare SFML program: same window, the same frame from raw pixels"),
        ratio_row(values, "start.menu", "start-up to the first main-menu frame, five saves: wall",
                  "bare SFML program: same window, the same frame from raw pixels"),
        ratio_row(values, "start.menu_cpu", "start-up to the first main-menu frame, five saves: CPU",
                  "bare SFML program: same window, the same frame from raw pixels"),
        ratio_row(values, "save.write", "SaveGame::write() (thumbnail and four files): wall",
                  SAVE_FLOOR),
        ratio_row(values, "save.write_cpu",
                  "SaveGame::write(): CPU, whole process (its worker and the renderer's threads too)", SAVE_FLOOR),
        ratio_row(values, "save.write_cpu_old_floor", "SaveGame::write(): CPU, against the earlier floor",
                  "the same with a drawing surface and a picture made for every save"),
        ratio_row(values, "frame_sound.shipped",
                  "walking frame with sound on (music + footsteps), quorvin_courtyard",
                  FRAME_FLOOR),
        ratio_row(values, "frame_sound.stress_1024",
                  "walking frame with sound on (music + footsteps), stress room 1024 x 1024",
                  FRAME_FLOOR),
        "",
        "Memory: the resident size each room adds (measured before entering it and after 300 walking frames "
        "in it, the heap's free memory handed back both times), and the growth of resident size and of the "
        "heap in use (`mallinfo2`) over the room changes and dialogue boxes:",
        "",
        "| What | Figure | Goal |",
        "|---|---|---|",
    ]
    for key in values:
        if key.startswith("memory.room_kib."):
            room = key[len("memory.room_kib."):]
            goal = ""
            if room == "stress_4096":
                # cells at two bytes, the 4096 x 4096 picture at four bytes a pixel
                bound = (4096 * 4096 * 2 + 4096 * 4096 * 4) / 1048576
                mib = number(values, key) / 1024
                goal = (f"≤ 1.1x (cells + picture) = {1.1 * bound:.1f} MiB: " +
                        ("met" if mib <= 1.1 * bound else "**not met**"))
            lines.append(f"| resident size {room} adds | {number(values, key) / 1024:.1f} MiB | {goal} |")
    for key in values:
        if key.startswith("memory.entry_peak_kib."):
            room = key[len("memory.entry_peak_kib."):]
            peak = number(values, key)
            after = number(values, "memory.after_entry_kib." + room)
            floor_peak = number(values, "memory.floor_entry_peak_kib." + room)
            floor_after = number(values, "memory.floor_after_entry_kib." + room)
            ratio = peak / after if after > 0 else 0.0
            goal = ""
            if room.startswith("stress_"):
                goal = "≤ 1.2x what stays: " + ("met" if 0 < ratio <= 1.2 else "**not met**")
            lines.append(f"| entering {room}: peak resident size over what it was before (VmHWM) / right after "
                         f"the entry | {peak / 1024:.1f} / {after / 1024:.1f} MiB ({ratio:.2f}x); the floor's: "
                         f"{floor_peak / 1024:.1f} / {floor_after / 1024:.1f} MiB | {goal} |")
    for key, what in (("memory.room_changes", "room changes"), ("memory.dialogue_boxes", "dialogue boxes")):
        count = int(number(values, key + ".count"))
        resident = round(number(values, key + ".resident_growth_kib")) + 0
        heap = round(number(values, key + ".heap_growth_kib")) + 0
        lines.append(f"| growth over {count} {what} (after 20 to warm up): resident | {resident} KiB | flat |")
        lines.append(f"| growth over {count} {what}: heap in use | {heap} KiB | flat |")
    lines += [
        "",
        "Keys and CPU:",
        "",
        "| What | Figure |",
        "|---|---|",
        f"| the game's key source, per walking frame (8 keys asked) | {number(values, 'keys.game_source_us'):.1f} µs |",
        f"| the graphics library's poll of the same 8 keys (one X round trip each) | "
        f"{number(values, 'keys.library_poll_us'):.1f} µs |",
        f"| CPU per second of walking in quorvin_courtyard, whole process (main thread + renderer threads) | "
        f"{number(values, 'cpu.walking_process_s'):.2f} s |",
        f"| of it the main thread | {number(values, 'cpu.walking_main_thread_s'):.2f} s |",
        f"| frames a second while walking (no frame limit) | {number(values, 'cpu.walking_frames_per_s'):.0f} |",
        f"| CPU per walking frame, whole process | {number(values, 'cpu.walking_cpu_ms_per_frame'):.2f} ms |",
        f"| a save from the pause menu: a paused frame (median) | {number(values, 'save.pause.frame_ms'):.2f} ms |",
        f"| the frame that saves (thumbnail drawn and read back, variables copied, worker started) | "
        f"{number(values, 'save.pause.save_frame_ms'):.2f} ms ({number(values, 'save.pause.save_frame_cpu_ms'):.2f} ms "
        f"CPU of the game thread) |",
        f"| the slowest frame from it until the pop-up has come | {number(values, 'save.pause.slowest_frame_ms'):.2f} ms |",
        f"| the slowest of as many frames without a save | "
        f"{number(values, 'save.pause.control_slowest_frame_ms'):.2f} ms |",
        f"| the pop-up after the save | {number(values, 'save.pause.until_popup_ms'):.1f} ms |",
        "",
        f"Largest texture of this machine's graphics driver: {largest} pixels a side, so the largest room whose "
        f"picture can be shown whole is {largest // 16} x {largest // 16} cells (16 pixels a cell).",
        "",
        f"![Frame time against room size]({PLOT})",
    ]
    return "\n".join(lines)


def draw_plot(values, path):
    """Walking frame time and its floor against the number of cells (log scale)."""
    width, height = 760, 440
    left, right, top, bottom = 90, 190, 40, 70
    rooms = [(18 * 12, "shipped", "courtyard")] + [(n * n, key, f"{n} x {n}") for n, key in STRESS]
    figure = [(cells, number(values, f"frame.{key}.ms"), name) for cells, key, name in rooms]
    floor = [(cells, number(values, f"frame.{key}.floor_ms"), name) for cells, key, name in rooms]
    y_max = max([ms for _, ms, _ in figure + floor] + [0.001]) * 1.3
    x_low, x_high = math.log10(100), math.log10(4e7)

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
    for exponent in range(2, 8):
        x = px(10 ** exponent)
        draw.append(f"stroke #c8c8c8 fill none line {x:.1f},{top} {x:.1f},{height - bottom}")
        label(x - 14, height - bottom + 18, f"1e{exponent}")
    steps = 5
    for i in range(steps + 1):
        ms = y_max * i / steps
        y = py(ms)
        draw.append(f"stroke #e4e4e4 fill none line {left},{y:.1f} {width - right},{y:.1f}")
        label(left - 58, y + 4, f"{ms:.2f}")
    for points, colour, name in ((floor, "#2a6fb0", "floor"), (figure, "#208040", "walking frame")):
        path_points = " ".join(f"{px(c):.1f},{py(ms):.1f}" for c, ms, _ in points)
        draw.append(f"stroke {colour} stroke-width 2 fill none polyline {path_points}")
        for cells, ms, _ in points:
            x, y = px(cells), py(ms)
            draw.append(f"stroke {colour} fill {colour} circle {x:.1f},{y:.1f} {x + 4:.1f},{y:.1f}")
        last_cells, last_ms, _ = points[-1]
        label(width - right + 8, py(last_ms) + 4, name, 12, colour)
    for cells, ms, name in figure:
        label(px(cells) - 20, py(ms) - 10, f"{name} {ms:.2f}", 12, "#206030")
    label(left, 24, "Walking frame time (ms) and its floor against room size (cells, log scale)", 15)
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
