"""Packs the game's square PNG icons into one Windows icon file (.ico), each size kept as
its PNG (Windows Vista and later read PNG entries of any size).
  make_icon.py OUTPUT.ico ICON.png...
Stops, naming the file, when an input is not a square PNG of at most 256 pixels."""
import struct
import sys


def png_size(path, data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit("make_icon.py: %s is not a PNG" % path)
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 0 < width <= 256:
        sys.exit("make_icon.py: %s is %dx%d, not a square of at most 256 pixels" % (path, width, height))
    return width


def main(output, inputs):
    pictures = []
    for path in inputs:
        with open(path, "rb") as f:
            data = f.read()
        pictures.append((png_size(path, data), data))
    pictures.sort(key=lambda picture: picture[0])
    header = struct.pack("<HHH", 0, 1, len(pictures))
    entries, offset = b"", 6 + 16 * len(pictures)
    for size, data in pictures:
        # Width and height 0 stand for 256; 32 bits per pixel, one plane.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(output, "wb") as f:
        f.write(header + entries + b"".join(data for _, data in pictures))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit("usage: make_icon.py OUTPUT.ico ICON.png...")
    main(sys.argv[1], sys.argv[2:])
