#include "save/save_selection_scene.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "scene/shared_resources.hpp"
#include "menu/menu_scene.hpp"
#include "save/save_folder_names.hpp"
#include "save/save_list.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/System/String.hpp>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <memory>

namespace {
const sf::Vector2f thumbnailPosition(400.f, 65.f);
const sf::Vector2f thumbnailScale(0.4f, 0.4f);  // 800 x 600 shows as 320 x 240

// A PNG of the game's thumbnail size is at most a little larger than its
// pixels (4 bytes each) when nothing could be packed.
constexpr std::uintmax_t largestThumbnailFile = 4u * 1024u * 1024u;

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           std::uint32_t(bytes[3]);
}

// Refuses, before anything is decoded, a file that is not a PNG of at most the
// size the game writes: a picture of 4000 x 4000 would take 64 MB.
bool isAThumbnailTheGameWrites(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, error);
    if (error || fileSize > largestThumbnailFile) {
        DataErrors::report(path, 0, "is not a picture of a size the game writes; no thumbnail is shown");
        return false;
    }
    std::ifstream in;
    unsigned char header[24] = {};
    static const unsigned char signature[12] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13};
    if (!AssetFiles::open(in, path) || !in.read(reinterpret_cast<char*>(header), sizeof header) ||
        !std::equal(std::begin(signature), std::end(signature), header) || std::memcmp(header + 12, "IHDR", 4) != 0) {
        DataErrors::report(path, 0, "is not a PNG picture; no thumbnail is shown");
        return false;
    }
    const std::uint32_t width = bigEndian(header + 16);
    const std::uint32_t height = bigEndian(header + 20);
    if (width > thumbnailWidth || height > thumbnailHeight) {
        DataErrors::report(path, 0, "is " + std::to_string(width) + " x " + std::to_string(height) +
                                        ", larger than the game's thumbnails; no thumbnail is shown");
        return false;
    }
    return true;
}

// A save without a picture shows none, without a report.
void readThumbnail(const std::string& path, sf::Texture& picture)
{
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return;
    if (isAThumbnailTheGameWrites(path))
        AssetFiles::loadTexture(picture, path);
}

void setUpOutlinedLabel(sf::Text& label, sf::Vector2f position)
{
    if (gameFont)
        label.setFont(*gameFont);
    label.setCharacterSize(20);
    label.setFillColor(sf::Color(255, 255, 255, 255));
    label.setOutlineColor(sf::Color(0, 0, 0, 255));
    label.setOutlineThickness(5.f);
    label.setPosition(position);
}
}

SaveSelectionScene::SaveSelectionScene() : saves(this), actions(this)
{
    saves.onSelect(0);
    AssetFiles::loadTexture(backgroundTexture, "Files/global/mech_board.png");
    background.setTexture(backgroundTexture, true);
    const sf::Vector2u size = backgroundTexture.getSize();
    if (size.x > 0 && size.y > 0)
        background.setScale(800.f / static_cast<float>(size.x), 600.f / static_cast<float>(size.y));
    thumbnail.setPosition(thumbnailPosition);
    thumbnail.setScale(thumbnailScale);
    setUpOutlinedLabel(date, {400.f, 325.f});
    setUpOutlinedLabel(playTime, {400.f, 365.f});
    chosenSave = 0;
}

void SaveSelectionScene::showPreview(int index)
{
    if (index < 0 || index >= SaveSelectionBS::buttonCount || static_cast<std::size_t>(index) >= saveSummaries.size())
        return;
    const std::size_t slot = static_cast<std::size_t>(index);
    if (!thumbnailRead[slot]) {
        thumbnailRead[slot] = true;
        readThumbnail(SaveFolderNames::folderOf(saveNames[slot]) + "/thumbnail.png", thumbnails[slot]);
    }
    // The sprite takes each picture's own size: an empty one (a picture that
    // failed) must not leave the next save's picture cut down to nothing.
    thumbnail.setTexture(thumbnails[slot], true);
    const SaveSummary& summary = saveSummaries[slot];
    date.setString(sf::String("Data : " + dateText(summary), std::locale()));
    playTime.setString(sf::String("Timp de joc : " + playTimeText(summary), std::locale()));
}

int SaveSelectionScene::thumbnailsInMemory() const
{
    int held = 0;
    for (const sf::Texture& picture : thumbnails)
        if (picture.getSize().x > 0)
            ++held;
    return held;
}

void SaveSelectionScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(background, states);
    target.draw(saves, states);
    if (chosenSave > 0)
        target.draw(actions, states);
    target.draw(thumbnail, states);
    SharpText::draw(target, date, states);
    SharpText::draw(target, playTime, states);
}

void SaveSelectionScene::onKeyPressed(sf::Keyboard::Key key)
{
    // Once Play or Delete has replaced this screen, later keys of the same frame
    // must not act on the list it has changed.
    if (finished)
        return;
    if (key == sf::Keyboard::Escape) {
        if (chosenSave == 0) {
            finished = true;
            nextScene = std::make_unique<MenuScene>();
        } else {
            chosenSave = 0;
        }
        return;
    }
    if (chosenSave != 0)
        actions.onKeyPressed(key);
    else
        saves.onKeyPressed(key);
}
