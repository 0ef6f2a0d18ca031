#include "save/save_writer.hpp"

#include "save/save_disk.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {
// A 3 x 2 picture given bottom row first: a red top row over a blue bottom row.
std::vector<sf::Uint8> redOverBlueBottomUp()
{
    std::vector<sf::Uint8> pixels;
    for (const sf::Color colour : {sf::Color::Blue, sf::Color::Red})
        for (int x = 0; x < 3; ++x)
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
    return pixels;
}

void fillIn(SaveWriter::Write& write, const std::string& marker, std::vector<sf::Uint8> pixels)
{
    write.saveName = "Quill";
    write.pixels = std::move(pixels);
    write.pictureSize = {3, 2};
    write.files = {
        {"text.data", "save_name=Quill\n"}, {"number.data", "marker=" + marker + "\n"}, {"meta.data", "1 2 2024\n5"}};
}
}

// A write runs on the worker: the game thread hears "writing" while it is held
// and the outcome once, after it. The folder then holds the files as handed
// over and the picture upright; a later write without pixels keeps that picture.
TEST(SaveWriter, WritesTheFolderOnItsOwnThreadAndTellsTheOutcomeOnce)
{
    TempGameDir dir(false);
    CapturedStream errors(std::cerr);
    SaveWriter writer;
    EXPECT_EQ(writer.poll(), SaveWriter::Outcome::idle);
    EXPECT_EQ(writer.wait(), SaveWriter::Outcome::idle);

    fillIn(writer.next(), "1", redOverBlueBottomUp());
    SaveDisk::watch(1, SaveDisk::Fault::hold);
    writer.start(SaveWriter::Pace::background);
    ASSERT_TRUE(SaveDisk::waitUntilHeld(10.0));
    EXPECT_TRUE(writer.busy());
    EXPECT_EQ(writer.poll(), SaveWriter::Outcome::writing);
    EXPECT_FALSE(dir.exists("Files/saves/Quill"));
    SaveDisk::release();
    EXPECT_EQ(writer.wait(), SaveWriter::Outcome::written);
    SaveDisk::stopWatching();
    EXPECT_FALSE(writer.busy());
    EXPECT_EQ(writer.poll(), SaveWriter::Outcome::idle);
    EXPECT_EQ(writer.wait(), SaveWriter::Outcome::idle);

    EXPECT_EQ(dir.readFile("Files/saves/Quill/number.data"), "marker=1\n");
    EXPECT_EQ(dir.readFile("Files/saves/Quill/meta.data"), "1 2 2024\n5");
    EXPECT_TRUE(dir.exists("Files/saves/Quill/complete.data"));
    sf::Image picture;
    ASSERT_TRUE(picture.loadFromFile((dir.path() / "Files/saves/Quill/thumbnail.png").string()));
    ASSERT_EQ(picture.getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(picture.getPixel(0, 0), sf::Color::Red);
    EXPECT_EQ(picture.getPixel(2, 1), sf::Color::Blue);
    const std::string firstPicture = dir.readFile("Files/saves/Quill/thumbnail.png");

    fillIn(writer.next(), "2", {});
    writer.start(SaveWriter::Pace::awaited);
    EXPECT_EQ(writer.wait(), SaveWriter::Outcome::written);
    EXPECT_EQ(dir.readFile("Files/saves/Quill/number.data"), "marker=2\n");
    EXPECT_EQ(dir.readFile("Files/saves/Quill/thumbnail.png"), firstPicture);
    EXPECT_EQ(errors.text(), "");
}

// A write the disk refuses is reported on the error stream by the worker, and
// its outcome says so; the folder keeps the previous write whole.
TEST(SaveWriter, AStepTheDiskRefusesFailsTheWriteAndIsReported)
{
    TempGameDir dir(false);
    CapturedStream errors(std::cerr);
    SaveWriter writer;
    fillIn(writer.next(), "1", redOverBlueBottomUp());
    writer.start(SaveWriter::Pace::awaited);
    ASSERT_EQ(writer.wait(), SaveWriter::Outcome::written);

    fillIn(writer.next(), "2", redOverBlueBottomUp());
    SaveDisk::watch(1, SaveDisk::Fault::error);
    writer.start(SaveWriter::Pace::background);
    EXPECT_EQ(writer.wait(), SaveWriter::Outcome::failed);
    SaveDisk::stopWatching();
    EXPECT_NE(errors.text().find("Files/saves/.Quill.new"), std::string::npos) << errors.text();
    EXPECT_EQ(dir.readFile("Files/saves/Quill/number.data"), "marker=1\n");
}
