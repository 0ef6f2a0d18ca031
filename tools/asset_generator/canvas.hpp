#pragma once
#include "palette.hpp"
#include <SFML/Graphics/Image.hpp>
#include <functional>
#include <string>
#include <vector>

// A picture under construction: a grid of palette colours with the drawing
// operations the pictures are made of. Points outside the canvas are ignored
// by every operation, so shapes may run over the edges freely.
class Canvas {
public:
    Canvas(int width, int height, Colour fill = Colour::Clear);

    int width() const { return width_; }
    int height() const { return height_; }

    // Clear outside the canvas.
    Colour at(int x, int y) const;
    void put(int x, int y, Colour colour);

    void fillRect(int x, int y, int w, int h, Colour colour);
    void frameRect(int x, int y, int w, int h, Colour colour);
    void hline(int x0, int x1, int y, Colour colour);
    void vline(int x, int y0, int y1, Colour colour);
    void line(int x0, int y0, int x1, int y1, Colour colour);
    // An ellipse inscribed in the box (x, y, w, h).
    void fillEllipse(int x, int y, int w, int h, Colour colour);
    void frameEllipse(int x, int y, int w, int h, Colour colour);
    // Every pixel of the box for which inside(x, y) holds, in canvas coordinates.
    void fillWhere(int x, int y, int w, int h, const std::function<bool(int, int)>& inside, Colour colour);
    // A checkerboard of the colour over the box: half the pixels, the rest untouched.
    void dither(int x, int y, int w, int h, Colour colour, int phase = 0);
    // A raised panel: ink frame, light top-left edge, dark bottom-right edge, filled middle.
    void bevel(int x, int y, int w, int h, Colour light, Colour middle, Colour dark, Colour ink = Colour::Ink);
    // Like fillRect with the four corner pixels left untouched.
    void fillRounded(int x, int y, int w, int h, Colour colour);

    // Every clear pixel beside (4-neighbourhood) a coloured one becomes the ink colour.
    void outline(Colour ink = Colour::Ink);
    // Darkens the coloured pixels of the box one step (darker()); only every other pixel when dithered.
    void shade(int x, int y, int w, int h, bool dithered = false);
    // Replaces one colour by another inside the box (the whole canvas by default).
    void recolour(Colour from, Colour to);
    // Copies the coloured pixels of the source with its top-left at (x, y), mirrored left-right on request.
    void blit(const Canvas& source, int x, int y, bool mirror = false);

    // Copies the coloured pixels of the source enlarged by an integer factor.
    void blitScaled(const Canvas& source, int x, int y, int factor);

    // A 5 x 7 capital-letter text (letters, digits, space and a few signs); returns the width drawn.
    int text(int x, int y, const std::string& letters, Colour colour);
    static int textWidth(const std::string& letters);

    // The picture enlarged by an integer factor, pixel by pixel.
    sf::Image toImage(int scale = 1) const;
    // Writes the picture as PNG, creating the folders on the way. False on failure.
    bool save(const std::string& path, int scale = 1) const;
    // The same as a palette PNG (libpng, 1 to 8 bits an entry, see-through entries
    // kept), for a picture of at most 256 colours: it reads back to the same
    // RGBA pixels and decodes with a fraction of the memory an RGBA one needs.
    // A picture of more colours is written as save() writes it.
    bool savePalette(const std::string& path, int scale = 1) const;

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

// A fixed pseudo-random value 0..255 for a point and a seed: texture without randomness.
int grain(int x, int y, int seed = 0);
