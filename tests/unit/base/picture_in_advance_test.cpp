#include "base/picture_in_advance.hpp"

#include "base/asset_files.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {
std::vector<sf::Uint8> pixelsOf(const sf::Texture& texture)
{
    const sf::Image image = texture.copyToImage();
    const sf::Vector2u size = image.getSize();
    return std::vector<sf::Uint8>(image.getPixelsPtr(), image.getPixelsPtr() + std::size_t(size.x) * size.y * 4);
}
}

// What the card holds must be what the usual loading puts there, pixel for
// pixel, whether the thread decoded the file or the usual loading took over: a
// picture the thread reads, one of a kind it leaves alone (grey), and the same
// picture asked for a second time.
TEST(PictureInAdvance, TheTextureHoldsWhatTheUsualLoadingGives)
{
    TempGameDir dir;
    sf::Image grey;
    grey.create(5, 3, sf::Color(90, 90, 90));
    ASSERT_TRUE(grey.saveToFile((dir.path() / "grey.png").string()));
    for (const char* path : {"Files/global/mech_board.png", "Files/global/small_board.png", "grey.png"}) {
        SCOPED_TRACE(path);
        sf::Texture usual;
        ASSERT_TRUE(AssetFiles::loadTexture(usual, path));
        PictureInAdvance ahead(path);
        sf::Texture first;
        ASSERT_TRUE(ahead.loadInto(first));
        EXPECT_EQ(first.getSize(), usual.getSize());
        EXPECT_TRUE(pixelsOf(first) == pixelsOf(usual));
        EXPECT_EQ(first.isSmooth(), usual.isSmooth());
        EXPECT_EQ(first.isRepeated(), usual.isRepeated());
        sf::Texture second;
        ASSERT_TRUE(ahead.loadInto(second));
        EXPECT_TRUE(pixelsOf(second) == pixelsOf(usual));
    }
}

// A file the thread cannot use is reported as the usual loading reports it,
// once, by the thread that asks for the picture.
TEST(PictureInAdvance, AMissingOrBrokenPictureIsReportedAsUsual)
{
    // Files/ itself is the test's own folder (its subfolders are the built
    // game's, linked in): the broken picture is written there, so that it is
    // never left in the game folder.
    TempGameDir dir;
    dir.writeFile("Files/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not a picture");
    for (const char* path : {"Files/global/missing.png", "Files/broken.png"}) {
        SCOPED_TRACE(path);
        std::string usualReport;
        {
            CapturedStream errors(std::cerr);
            CapturedStream graphicsErrors(sf::err());
            sf::Texture usual;
            EXPECT_FALSE(AssetFiles::loadTexture(usual, path));
            usualReport = errors.text() + graphicsErrors.text();
        }
        ASSERT_FALSE(usualReport.empty());
        CapturedStream errors(std::cerr);
        CapturedStream graphicsErrors(sf::err());
        PictureInAdvance ahead(path);
        sf::Texture texture;
        EXPECT_FALSE(ahead.loadInto(texture));
        EXPECT_EQ(texture.getSize(), sf::Vector2u());
        EXPECT_EQ(errors.text() + graphicsErrors.text(), usualReport);
    }
}
