#pragma once
#include "canvas.hpp"
#include <functional>
#include <string>
#include <vector>

// A person's idle animation (a breath, a blink, a turn of the head) as the
// strip of a room's picture record.
//
// The room is painted once without the person and once per stance with the
// person in it, so whatever the room lays over the person (a desk, a counter)
// stays over them in every frame. Each frame is cut from the painted room to
// the box that stands on cell (column, row), its bottom-left corner on the
// cell's as the game stands a picture, and that reaches right and up over
// every pixel the person covers in any stance; the rest of the box is clear,
// so the room picture (painted without the person) shows through unchanged.
//
// The game shows every frame of a strip for the same time: a stance held
// longer fills more frames, so a long stillness and a short blink are
// `ticks` of that time each.

// What a person does in one moment of the idle animation; each person's
// drawing reads what suits them.
struct Stance {
    bool eyesShut = false;
    int look = 0;    // the head (or the eyes) turned: -1 left, 1 right
    int nod = 0;     // the head lowered by this many pixels
    int rise = 0;    // the figure lifted by this many pixels (a breath in)
    int swing = 0;   // a pendulum's offset
};

struct IdleStep {
    Stance stance;
    int ticks;   // frames of the strip the stance lasts
};

// The room with the person in the given stance, or without them (nullptr).
using PaintRoom = std::function<Canvas(const Stance*)>;

// The strip, frame after frame, or an empty canvas with `problem` saying why
// (nobody shows, or the person reaches left of or below the cell's corner).
Canvas idleStrip(const PaintRoom& paint, const std::vector<IdleStep>& steps, int column, int row, std::string& problem);

// Writes the strip; false, with the reason on the error stream, when it cannot.
bool saveIdleStrip(const std::string& path, const PaintRoom& paint, const std::vector<IdleStep>& steps, int column,
                   int row);

// The pixels of rows first..last moved by (dx, dy): the places they leave are
// cleared, what they land on is covered.
void moveRows(Canvas& canvas, int first, int last, int dx, int dy);

// Rows first..last lifted by `by` pixels, the last row stretched to close
// the gap: a chest that swells as the figure breathes in.
void liftRows(Canvas& canvas, int first, int last, int by);
