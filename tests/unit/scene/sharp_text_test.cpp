#include "scene/sharp_text.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Picture {
    sf::Image image;
    int lit = 0;                                 // pixels at (nearly) the text's full brightness
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;   // bounds of every touched pixel
};

// A caption drawn white on black in a window of the given size, through the fixed
// 800 x 600 view and the centred fit, as a scene draws it.
Picture drawCaption(const sf::Text& text, sf::Vector2u window, bool sharp)
{
    sf::RenderTexture canvas;
    canvas.create(window.x, window.y);
    canvas.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    canvas.clear(sf::Color::Black);
    const sf::RenderStates states(VideoLikeScene::centredFit(float(window.x), float(window.y)));
    if (sharp)
        SharpText::draw(canvas, text, states);
    else
        canvas.draw(text, states);
    canvas.display();
    Picture picture{canvas.getTexture().copyToImage()};
    for (unsigned y = 0; y < window.y; ++y)
        for (unsigned x = 0; x < window.x; ++x) {
            const sf::Uint8 v = picture.image.getPixel(x, y).r;
            picture.lit += v >= 240;
            if (v > 0) {
                picture.left = std::min(picture.left, int(x));
                picture.right = std::max(picture.right, int(x));
                picture.top = std::min(picture.top, int(y));
                picture.bottom = std::max(picture.bottom, int(y));
            }
        }
    return picture;
}

bool samePixels(const sf::Image& a, const sf::Image& b)
{
    return a.getSize() == b.getSize() &&
           std::memcmp(a.getPixelsPtr(), b.getPixelsPtr(), std::size_t(a.getSize().x) * a.getSize().y * 4) == 0;
}

struct SizeCase {
    sf::Vector2u window;
    float scale;        // the fit's scale: design units to window pixels
    unsigned size;      // the size the caption is written in on screen
};

// A 22-point caption ("New Game" on the main menu) in windows of several sizes.
TEST(SharpText, CaptionsAreWrittenAtTheirScreenSizeInsideTheirScaledPlace)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF"));
    sf::Text caption("New Game, Ilinca!", font, 22);
    caption.setPosition(331.5f, 312.25f);

    const SizeCase cases[] = {
        {{800, 600}, 1.f, 22},  {{1600, 600}, 1.f, 22}, {{800, 1200}, 1.f, 22},
        {{600, 450}, 0.75f, 16}, {{600, 600}, 0.75f, 16}, {{1600, 1200}, 2.f, 44},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.x) + "x" + std::to_string(c.window.y));
        const Picture plain = drawCaption(caption, c.window, false);
        const Picture sharp = drawCaption(caption, c.window, true);
        const sf::RenderStates fit(VideoLikeScene::centredFit(float(c.window.x), float(c.window.y)));
        sf::RenderTexture probe;
        probe.create(c.window.x, c.window.y);
        probe.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
        EXPECT_NEAR(SharpText::pixelScale(probe, caption, fit), c.scale, 1e-4);
        if (c.scale == 1.f) {
            // The design size: exactly what the plain draw shows.
            EXPECT_TRUE(samePixels(plain.image, sharp.image));
            continue;
        }
        EXPECT_EQ(SharpText::sharpSize(font, 22, c.scale), c.size);
        // Where the scaled caption stands, never past it: it fits whatever box was made for it.
        EXPECT_GE(sharp.left, plain.left - 1);
        EXPECT_GE(sharp.top, plain.top - 1);
        EXPECT_LE(sharp.right, plain.right + 1);
        EXPECT_LE(sharp.bottom, plain.bottom + 1);
        EXPECT_LE(std::abs(sharp.left - plain.left), 1);
        // Strokes of the full brightness, where a scaled caption blurs them into greys.
        EXPECT_GT(sharp.lit, 2 * plain.lit) << sharp.lit << " lit pixels against " << plain.lit;
    }
}

// Only a uniform scale is written afresh: a stretched or turned caption is drawn as it is.
TEST(SharpText, OnlyAnEvenScaleCountsAsAScreenSize)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF"));
    sf::RenderTexture probe;
    probe.create(600, 450);
    probe.setView(sf::View(sf::FloatRect(0.f, 0.f, 800.f, 600.f)));
    sf::Text caption("Quit", font, 20);
    EXPECT_NEAR(SharpText::pixelScale(probe, caption, sf::RenderStates::Default), 0.75f, 1e-4);
    caption.setRotation(30.f);
    EXPECT_EQ(SharpText::pixelScale(probe, caption, sf::RenderStates::Default), 0.f);
    caption.setRotation(0.f);
    caption.setScale(1.f, 2.f);
    EXPECT_EQ(SharpText::pixelScale(probe, caption, sf::RenderStates::Default), 0.f);
    caption.setScale(-1.f, -1.f);
    EXPECT_EQ(SharpText::pixelScale(probe, caption, sf::RenderStates::Default), 0.f);
}

} // namespace

namespace {

// A name too wide for its place keeps its size if it fits, else is written at the
// font's own pixel size, else is cut with "..." after the letters that fit; never
// smaller, and never past the width.
TEST(SharpText, AWideNameIsWrittenAtThePixelSizeAndCutWhenItStillDoesNotFit)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF"));
    const float w16 = font.getGlyph('W', SharpText::legibleSize, false).advance;
    struct Case {
        std::string name;
        float width;
        unsigned size;  // the size it is written at
        bool cut;       // whether it is cut short
    };
    const Case cases[] = {
        {"Ada", 260.f, 25, false},
        {std::string(24, 'W'), 260.f, 16, false},           // too wide at 25: no size between
        {std::string(24, 'W'), 24 * w16 - 1.f, 16, true},
        {std::string(8, 'W'), 8 * w16 + 40.f, 25, false},   // fits as described
        {"Ștefănuț", 60.f, 16, true},
    };
    const auto widthOf = [&](const sf::String& shown) {
        const sf::Text text(shown, font, SharpText::legibleSize);
        return text.getLocalBounds().left + text.getLocalBounds().width;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " in " + std::to_string(c.width));
        const sf::String whole = sf::String::fromUtf8(c.name.begin(), c.name.end());
        sf::Text text("", font, 25);
        SharpText::fitWithin(text, whole, 25, c.width);
        EXPECT_EQ(text.getCharacterSize(), c.size);
        const sf::String shown = text.getString();
        const sf::FloatRect bounds = text.getLocalBounds();
        EXPECT_LE(bounds.left + bounds.width, c.width);
        if (!c.cut) {
            EXPECT_EQ(shown, whole);
            continue;
        }
        // The letters kept, then "...": as many as fit, and one more would not.
        ASSERT_GT(shown.getSize(), 3u);
        const std::size_t kept = shown.getSize() - 3;
        EXPECT_EQ(shown, whole.substring(0, kept) + "...");
        EXPECT_GT(widthOf(whole.substring(0, kept + 1) + "..."), c.width);
    }
}

} // namespace
