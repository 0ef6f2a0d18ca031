/*
 * Builds a person's idle-animation strip for a room picture. The room is painted once empty and
 * once per stance. Every pixel that any stance changes becomes the person mask, and each frame is
 * cut to a box anchored at the cell's bottom-left corner. Only masked pixels are copied, and a
 * stance fills as many frames as its ticks. moveRows and liftRows are helpers that shift or
 * stretch rows of a canvas.
 */
#include "idle_strip.hpp"
#include "room_tiles.hpp"
#include <algorithm>
#include <iostream>

Canvas idleStrip(const PaintRoom& paint, const std::vector<IdleStep>& steps, int column, int row, std::string& problem)
{
    problem.clear();
    // The empty room is the reference. A pixel belongs to the person only where a stance paints it
    // differently, so anything the room draws over the person in every stance stays outside the
    // mask.
    const Canvas empty = paint(nullptr);
    std::vector<Canvas> painted;
    for (const IdleStep& step : steps)
        painted.push_back(paint(&step.stance));
    // The person: every pixel that some stance paints otherwise than the empty room.
    Canvas person(empty.width(), empty.height());
    // The bounds start inverted, so if no pixel differs, right is still -1 after the scan.
    int left = empty.width();
    int right = -1;
    int top = empty.height();
    int bottom = -1;
    for (const Canvas& room : painted)
        for (int y = 0; y < empty.height(); ++y)
            for (int x = 0; x < empty.width(); ++x)
                if (room.at(x, y) != empty.at(x, y)) {
                    person.put(x, y, Colour::Ink);
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    // If cellSize were 16, cell (2, 3) would give boxLeft 32 and boxBottom 63.
    const int boxLeft = column * cellSize;
    const int boxBottom = (row + 1) * cellSize - 1;
    if (right < 0) {
        problem = "no stance shows the person";
        return Canvas(0, 0);
    }
    if (left < boxLeft || bottom > boxBottom) {
        problem = "the person reaches left of or below the bottom-left corner of the cell (" +
                  std::to_string(column) + ", " + std::to_string(row) + ")";
        return Canvas(0, 0);
    }
    // The box runs from the cell's left edge to the rightmost person pixel, and from the topmost
    // person pixel down to the cell's bottom row. For example, boxLeft 32 and right 40 give a
    // width of 9.
    const int width = right - boxLeft + 1;
    const int height = boxBottom - top + 1;
    // Steps with ticks 3 and 1 make 4 frames, the first stance repeated three times.
    int frames = 0;
    for (const IdleStep& step : steps)
        frames += step.ticks;
    Canvas strip(width * frames, height);
    int frame = 0;
    for (std::size_t i = 0; i < steps.size(); ++i)
        for (int tick = 0; tick < steps[i].ticks; ++tick, ++frame)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (person.at(boxLeft + x, top + y) != Colour::Clear)
                        strip.put(frame * width + x, y, painted[i].at(boxLeft + x, top + y));
    return strip;
}

bool saveIdleStrip(const std::string& path, const PaintRoom& paint, const std::vector<IdleStep>& steps, int column,
                   int row)
{
    std::string problem;
    const Canvas strip = idleStrip(paint, steps, column, row, problem);
    if (!problem.empty()) {
        std::cerr << path << ": " << problem << "\n";
        return false;
    }
    return strip.save(path);
}

void moveRows(Canvas& canvas, int first, int last, int dx, int dy)
{
    // Moved rows are first copied to a separate canvas and cleared in place. This keeps
    // overlapping source and destination rows from reading already-moved pixels.
    Canvas rows(canvas.width(), canvas.height());
    for (int y = first; y <= last; ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            rows.put(x, y, canvas.at(x, y));
            canvas.put(x, y, Colour::Clear);
        }
    canvas.blit(rows, dx, dy);
}

void liftRows(Canvas& canvas, int first, int last, int by)
{
    const Canvas before = canvas;
    // Starting `by` rows above `first` shifts the block up. Rows past last-by read row `last`. For
    // example, first 10, last 12, by 2 fills rows 8 to 12 from rows 10, 11, 12, 12 and 12.
    for (int y = first - by; y <= last; ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.put(x, y, before.at(x, std::min(y + by, last)));
}
