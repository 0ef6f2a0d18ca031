/*
 * Checks how Face turns a portrait sheet into a two-frame talking sprite. Each test writes a plain
 * sheet into a temporary game folder and builds a Face from the name. It then reads the sprite,
 * the texture and the public frame, frameTimer and talking fields directly. Time passes only
 * through update, talking is switched on by setting the field, and stopTalking ends it.
 */
#include "dialogue/face.hpp"

#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

namespace {

// Writes a portrait sheet of the given size into the temporary game folder.
void writeSheet(const TempGameDir& dir, const std::string& name, unsigned width, unsigned height)
{
    // Only the size of the sheet matters here. It is saved under Files/characters as the name
    // followed by _face.png.
    sf::Image sheet;
    sheet.create(width, height, sf::Color::White);
    std::filesystem::create_directories(dir.path() / "Files" / "characters");
    ASSERT_TRUE(sheet.saveToFile((dir.path() / "Files" / "characters" / (name + "_face.png")).string()));
}

TEST(Face, CutsTheSheetIntoTwoFramesWithTheOriginOnTheBottomEdge)
{
    TempGameDir dir(false);
    struct Case {
        unsigned width;
        unsigned height;
        sf::Vector2f origin;
        int frameWidth;
    };
    // A frame is half the sheet width rounded down, so the 65-pixel sheet still gives 32-pixel
    // frames; each case overwrites the same file before loading.
    const Case cases[] = {{64, 32, {16.f, 32.f}, 32}, {65, 32, {16.f, 32.f}, 32}, {40, 30, {10.f, 20.f}, 20}};
    for (const Case& c : cases) {
        writeSheet(dir, "sheet", c.width, c.height);
        Face face("sheet");
        EXPECT_EQ(face.sprite.getOrigin(), c.origin) << c.width;
        EXPECT_EQ(face.sprite.getTextureRect(), sf::IntRect(0, 0, c.frameWidth, static_cast<int>(c.height))) << c.width;
        EXPECT_FALSE(face.talking);
        EXPECT_EQ(face.frame, 0);
        EXPECT_EQ(face.frameTimer, 0.f);
    }
}

TEST(Face, ChangesFrameOnlyWhenMoreThanATenthHasGathered)
{
    TempGameDir dir(false);
    writeSheet(dir, "anna", 64, 32);
    Face face("anna");
    face.update(0.5f);
    EXPECT_EQ(face.frame, 0) << "a silent face does not animate";
    EXPECT_EQ(face.frameTimer, 0.f);

    face.talking = true;
    // The frame changes only once strictly more than 0.1 s has gathered. So 0.1 stays on frame 0,
    // and 0.1 + 0.05 = 0.15 flips to frame 1 and keeps 0.05. Adding 0.5 gives 0.55, which flips
    // once and keeps 0.45, so even a zero step flips again.
    face.update(0.1f);
    EXPECT_EQ(face.frame, 0) << "exactly 0.1 s is not enough";
    face.update(0.05f);
    EXPECT_EQ(face.frame, 1);
    EXPECT_EQ(face.sprite.getTextureRect(), sf::IntRect(32, 0, 32, 32));
    EXPECT_NEAR(face.frameTimer, 0.05f, 1e-6f) << "what lies above 0.1 s counts toward the next change";
    face.update(0.5f);
    EXPECT_EQ(face.frame, 0) << "one change per update at most";
    EXPECT_EQ(face.sprite.getTextureRect(), sf::IntRect(0, 0, 32, 32));
    face.update(0.f);
    EXPECT_EQ(face.frame, 1) << "the time left over still counts";
}

TEST(Face, StoppingShowsTheClosedMouthWithAFreshTimer)
{
    TempGameDir dir(false);
    writeSheet(dir, "anna", 64, 32);
    Face face("anna");
    face.talking = true;
    face.update(0.15f);
    // After 0.15 s and 0.02 s the timer holds 0.07 on frame 1. Kept through stopTalking, it would
    // reach 0.15 with the later 0.08 and flip, so frame 0 there shows the reset.
    face.update(0.02f);
    ASSERT_EQ(face.frame, 1);
    face.stopTalking();
    EXPECT_FALSE(face.talking);
    EXPECT_EQ(face.frame, 0);
    EXPECT_EQ(face.frameTimer, 0.f);
    EXPECT_EQ(face.sprite.getTextureRect(), sf::IntRect(0, 0, 32, 32));
    face.talking = true;
    face.update(0.08f);
    EXPECT_EQ(face.frame, 0) << "talking again starts from frame 0 with a fresh timer";
}

TEST(Face, AMissingSheetShowsNothing)
{
    TempGameDir dir(false);
    // Captured so the report about the absent sheet stays out of the test output.
    CapturedStream errors(std::cerr);
    Face face("nobody");
    EXPECT_EQ(face.texture.getSize(), sf::Vector2u(0, 0));
    EXPECT_EQ(face.sprite.getTextureRect(), sf::IntRect(0, 0, 0, 0));
    face.talking = true;
    face.update(0.5f);
    EXPECT_EQ(face.sprite.getTextureRect(), sf::IntRect(0, 0, 0, 0));
}

TEST(Face, AnEmptyNameLoadsTheSheetNamedOnlyFace)
{
    TempGameDir dir(false);
    writeSheet(dir, "", 48, 24);
    Face face("");
    EXPECT_EQ(face.texture.getSize(), sf::Vector2u(48, 24));
}

} // namespace
