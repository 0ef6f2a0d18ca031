/*
 * Keeps a picture as a row-major grid of palette colours and draws onto it, then hands it to the
 * PNG writer. Every drawing operation ends in put(), which drops points off the canvas, and at()
 * reports Clear there, so shapes may cross the edges and neighbour tests at the border need no
 * special case. Lines, frames, bevels and rounded boxes are built from hline, vline and fillRect,
 * and the ellipses share one pixel-centre test. Output goes through toImage, which save and
 * savePalette feed to PngWriter once the folder exists; grain is a separate fixed hash for
 * texture.
 */
#include "canvas.hpp"

#include "base/png_writer.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <vector>

// Negative sizes become zero, which leaves an empty pixel vector on which every put and at falls
// outside. The clamped width_ and height_ are declared before pixels_, so they are already set
// when the vector is sized here.
Canvas::Canvas(int width, int height, Colour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
{
}

Colour Canvas::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return Colour::Clear;
    // Row-major index: on a 20-wide canvas, (3, 2) is pixel 2 * 20 + 3 = 43. The casts happen only
    // after the bounds check, so no negative value reaches size_t.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::put(int x, int y, Colour colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
}

void Canvas::fillRect(int x, int y, int w, int h, Colour colour)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            put(xx, yy, colour);
}

void Canvas::frameRect(int x, int y, int w, int h, Colour colour)
{
    // An empty box draws nothing. A box one pixel wide or high draws its pixels more than once,
    // since its opposite sides fall on the same line.
    if (w <= 0 || h <= 0)
        return;
    hline(x, x + w - 1, y, colour);
    hline(x, x + w - 1, y + h - 1, colour);
    vline(x, y, y + h - 1, colour);
    vline(x + w - 1, y, y + h - 1, colour);
}

void Canvas::hline(int x0, int x1, int y, Colour colour)
{
    // The ends may come in either order, and both are drawn.
    if (x1 < x0)
        std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x)
        put(x, y, colour);
}

void Canvas::vline(int x, int y0, int y1, Colour colour)
{
    if (y1 < y0)
        std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y)
        put(x, y, colour);
}

// Bresenham's integer line, covering every direction: dy is kept negative, and error holds dx +
// dy, corrected after each step. For (0,0) to (3,1) it puts (0,0), (1,0), (2,1) and (3,1), both
// ends included.
void Canvas::line(int x0, int y0, int x1, int y1, Colour colour)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        put(x0, y0, colour);
        if (x0 == x1 && y0 == y1)
            return;
        const int doubled = 2 * error;
        // Both tests can pass in one turn, which gives a diagonal step. When only one passes, the
        // line moves along a single axis.
        if (doubled >= dy) {
            error += dy;
            x0 += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

namespace {

// Is the pixel (px, py) of the box (0, 0, w, h) inside its inscribed ellipse?
bool insideEllipse(int px, int py, int w, int h)
{
    // The test uses the pixel centre (px + 0.5) scaled to the unit circle. With w = 4, column 0
    // maps to -0.75 and column 3 to 0.75. Column -1 maps to -1.25, so it always lies outside, and
    // frameEllipse relies on this at the box edge.
    const double rx = w / 2.0;
    const double ry = h / 2.0;
    const double nx = (px + 0.5 - rx) / rx;
    const double ny = (py + 0.5 - ry) / ry;
    return nx * nx + ny * ny <= 1.0;
}

} // namespace

void Canvas::fillEllipse(int x, int y, int w, int h, Colour colour)
{
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px)
            if (insideEllipse(px, py, w, h))
                put(x + px, y + py, colour);
}

void Canvas::frameEllipse(int x, int y, int w, int h, Colour colour)
{
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            if (!insideEllipse(px, py, w, h))
                continue;
            // A pixel is on the rim when one of its four neighbours falls outside the ellipse, or
            // when it lies on the border of the box.
            const bool edge = !insideEllipse(px - 1, py, w, h) || !insideEllipse(px + 1, py, w, h) ||
                              !insideEllipse(px, py - 1, w, h) || !insideEllipse(px, py + 1, w, h) ||
                              px == 0 || py == 0 || px == w - 1 || py == h - 1;
            if (edge)
                put(x + px, y + py, colour);
        }
}

// inside() receives canvas coordinates, not coordinates relative to the box.
void Canvas::fillWhere(int x, int y, int w, int h, const std::function<bool(int, int)>& inside, Colour colour)
{
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (inside(xx, yy))
                put(xx, yy, colour);
}

void Canvas::dither(int x, int y, int w, int h, Colour colour, int phase)
{
    // The parity comes from canvas coordinates, so boxes placed side by side join into one
    // checkerboard. A phase of 1 fills the other half.
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if (((xx + yy + phase) & 1) == 0)
                put(xx, yy, colour);
}

void Canvas::bevel(int x, int y, int w, int h, Colour light, Colour middle, Colour dark, Colour ink)
{
    // The order matters. The middle fill comes first, then the light top-left lines inset by one
    // pixel, then the dark bottom-right ones. The dark column starts at y + 2, which leaves the
    // top-right inner corner light, while the dark row takes the bottom-left corner. The ink frame
    // goes last, over the outer ring.
    fillRect(x, y, w, h, middle);
    hline(x + 1, x + w - 2, y + 1, light);
    vline(x + 1, y + 1, y + h - 2, light);
    hline(x + 1, x + w - 2, y + h - 2, dark);
    vline(x + w - 2, y + 2, y + h - 2, dark);
    frameRect(x, y, w, h, ink);
}

void Canvas::fillRounded(int x, int y, int w, int h, Colour colour)
{
    // The top and bottom rows leave out their end pixels, and the fill covers only the rows
    // between them. With h = 1, the fill height is -1 and draws nothing.
    hline(x + 1, x + w - 2, y, colour);
    hline(x + 1, x + w - 2, y + h - 1, colour);
    fillRect(x, y + 1, w, h - 2, colour);
}

void Canvas::outline(Colour ink)
{
    // The pixels are collected first and painted afterwards, so new ink never counts as a coloured
    // neighbour in the same pass. Neighbours already in the ink colour are ignored, which means a
    // second call does not thicken the line.
    std::vector<std::pair<int, int>> edge;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) != Colour::Clear)
                continue;
            const bool beside = (at(x - 1, y) != Colour::Clear && at(x - 1, y) != ink) ||
                                (at(x + 1, y) != Colour::Clear && at(x + 1, y) != ink) ||
                                (at(x, y - 1) != Colour::Clear && at(x, y - 1) != ink) ||
                                (at(x, y + 1) != Colour::Clear && at(x, y + 1) != ink);
            if (beside)
                edge.emplace_back(x, y);
        }
    for (const auto& point : edge)
        put(point.first, point.second, ink);
}

void Canvas::shade(int x, int y, int w, int h, bool dithered)
{
    // The dithered pattern uses x + y parity with no phase. Clear pixels stay clear, and each
    // coloured one is replaced by darker() of itself.
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx)
            if ((!dithered || ((xx + yy) & 1) == 0) && at(xx, yy) != Colour::Clear)
                put(xx, yy, darker(at(xx, yy)));
}

void Canvas::recolour(Colour from, Colour to)
{
    // This acts on the whole pixel grid, with no box.
    std::replace(pixels_.begin(), pixels_.end(), from, to);
}

void Canvas::blit(const Canvas& source, int x, int y, bool mirror)
{
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) {
            // When mirroring, destination column sx takes source column width - 1 - sx. Clear
            // source pixels are skipped, so they act as see-through.
            const Colour colour = source.at(mirror ? source.width() - 1 - sx : sx, sy);
            if (colour != Colour::Clear)
                put(x + sx, y + sy, colour);
        }
}

void Canvas::blitScaled(const Canvas& source, int x, int y, int factor)
{
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx) {
            const Colour colour = source.at(sx, sy);
            if (colour != Colour::Clear)
                fillRect(x + sx * factor, y + sy * factor, factor, factor, colour);
        }
}

namespace {

const std::map<char, std::vector<const char*>>& glyphs()
{
    // Each glyph is 7 strings of 5 characters, one string per row, where '1' marks a drawn pixel.
    // A character missing from the table draws nothing.
    static const std::map<char, std::vector<const char*>> table = {
        {'A', {"01110", "10001", "10001", "11111", "10001", "10001", "10001"}},
        {'B', {"11110", "10001", "10001", "11110", "10001", "10001", "11110"}},
        {'C', {"01110", "10001", "10000", "10000", "10000", "10001", "01110"}},
        {'D', {"11110", "10001", "10001", "10001", "10001", "10001", "11110"}},
        {'E', {"11111", "10000", "10000", "11110", "10000", "10000", "11111"}},
        {'F', {"11111", "10000", "10000", "11110", "10000", "10000", "10000"}},
        {'G', {"01110", "10001", "10000", "10111", "10001", "10001", "01111"}},
        {'H', {"10001", "10001", "10001", "11111", "10001", "10001", "10001"}},
        {'I', {"01110", "00100", "00100", "00100", "00100", "00100", "01110"}},
        {'J', {"00111", "00010", "00010", "00010", "00010", "10010", "01100"}},
        {'K', {"10001", "10010", "10100", "11000", "10100", "10010", "10001"}},
        {'L', {"10000", "10000", "10000", "10000", "10000", "10000", "11111"}},
        {'M', {"10001", "11011", "10101", "10101", "10001", "10001", "10001"}},
        {'N', {"10001", "11001", "10101", "10011", "10001", "10001", "10001"}},
        {'O', {"01110", "10001", "10001", "10001", "10001", "10001", "01110"}},
        {'P', {"11110", "10001", "10001", "11110", "10000", "10000", "10000"}},
        {'Q', {"01110", "10001", "10001", "10001", "10101", "10010", "01101"}},
        {'R', {"11110", "10001", "10001", "11110", "10100", "10010", "10001"}},
        {'S', {"01111", "10000", "10000", "01110", "00001", "00001", "11110"}},
        {'T', {"11111", "00100", "00100", "00100", "00100", "00100", "00100"}},
        {'U', {"10001", "10001", "10001", "10001", "10001", "10001", "01110"}},
        {'V', {"10001", "10001", "10001", "10001", "10001", "01010", "00100"}},
        {'W', {"10001", "10001", "10001", "10101", "10101", "10101", "01010"}},
        {'X', {"10001", "10001", "01010", "00100", "01010", "10001", "10001"}},
        {'Y', {"10001", "10001", "01010", "00100", "00100", "00100", "00100"}},
        {'Z', {"11111", "00001", "00010", "00100", "01000", "10000", "11111"}},
        {'0', {"01110", "10001", "10011", "10101", "11001", "10001", "01110"}},
        {'1', {"00100", "01100", "00100", "00100", "00100", "00100", "01110"}},
        {'2', {"01110", "10001", "00001", "00010", "00100", "01000", "11111"}},
        {'3', {"11110", "00001", "00001", "01110", "00001", "00001", "11110"}},
        {'4', {"00010", "00110", "01010", "10010", "11111", "00010", "00010"}},
        {'5', {"11111", "10000", "11110", "00001", "00001", "10001", "01110"}},
        {'6', {"00110", "01000", "10000", "11110", "10001", "10001", "01110"}},
        {'7', {"11111", "00001", "00010", "00100", "01000", "01000", "01000"}},
        {'8', {"01110", "10001", "10001", "01110", "10001", "10001", "01110"}},
        {'9', {"01110", "10001", "10001", "01111", "00001", "00010", "01100"}},
        {'.', {"00000", "00000", "00000", "00000", "00000", "01100", "01100"}},
        {'!', {"00100", "00100", "00100", "00100", "00100", "00000", "00100"}},
        {'?', {"01110", "10001", "00001", "00010", "00100", "00000", "00100"}},
        {'-', {"00000", "00000", "00000", "11111", "00000", "00000", "00000"}},
        {'+', {"00000", "00100", "00100", "11111", "00100", "00100", "00000"}},
        {'=', {"00000", "00000", "11111", "00000", "11111", "00000", "00000"}},
        {'/', {"00001", "00010", "00010", "00100", "01000", "01000", "10000"}},
        {':', {"00000", "01100", "01100", "00000", "01100", "01100", "00000"}},
    };
    return table;
}

} // namespace

int Canvas::text(int x, int y, const std::string& letters, Colour colour)
{
    int cursor = x;
    for (char letter : letters) {
        const auto found = glyphs().find(letter);
        // Each character moves the cursor 6 pixels, whether or not it has a glyph: 5 columns of
        // glyph and 1 of gap. This is how a space leaves room.
        if (found != glyphs().end())
            for (int row = 0; row < 7; ++row)
                for (int column = 0; column < 5; ++column)
                    if (found->second[static_cast<std::size_t>(row)][column] == '1')
                        put(cursor + column, y + row, colour);
        cursor += 6;
    }
    // The trailing gap is dropped. "HI" moves the cursor by 12 and returns 11, the same as
    // textWidth("HI").
    return cursor - x - 1;
}

int Canvas::textWidth(const std::string& letters)
{
    return letters.empty() ? 0 : static_cast<int>(letters.size()) * 6 - 1;
}

sf::Image Canvas::toImage(int scale) const
{
    // A scale below 1 is treated as 1. Each canvas pixel is then written as a scale by scale
    // block, so the image is fully covered.
    scale = std::max(scale, 1);
    sf::Image image;
    image.create(static_cast<unsigned>(width_ * scale), static_cast<unsigned>(height_ * scale), sf::Color(0, 0, 0, 0));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const sf::Color colour = toSfColor(at(x, y));
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel(static_cast<unsigned>(x * scale + dx), static_cast<unsigned>(y * scale + dy),
                                   colour);
        }
    return image;
}

namespace {
bool makeFolderOf(const std::string& path)
{
    const std::filesystem::path file(path);
    std::error_code error;
    // A bare file name has no parent and needs no folder. create_directories also succeeds when
    // the folder already exists.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        std::cerr << "asset_generator: cannot create the folder of " << path << ": " << error.message() << '\n';
        return false;
    }
    return true;
}
}

bool Canvas::save(const std::string& path, int scale) const
{
    // Both failures are reported on stderr and return false, so the caller only has to check the
    // result.
    if (!makeFolderOf(path))
        return false;
    if (!PngWriter::write(toImage(scale), path)) {
        std::cerr << "asset_generator: cannot write " << path << '\n';
        return false;
    }
    return true;
}

bool Canvas::savePalette(const std::string& path, int scale) const
{
    if (!makeFolderOf(path))
        return false;
    if (!PngWriter::writePalette(toImage(scale), path)) {
        std::cerr << "asset_generator: cannot write " << path << '\n';
        return false;
    }
    return true;
}

int grain(int x, int y, int seed)
{
    // Unsigned arithmetic wraps instead of overflowing. The same x, y and seed always give the
    // same value, and the final mask keeps it in 0..255.
    unsigned value = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                     static_cast<unsigned>(seed) * 2246822519u;
    value = (value ^ (value >> 13)) * 1274126177u;
    value ^= value >> 16;
    return static_cast<int>(value & 255u);
}
