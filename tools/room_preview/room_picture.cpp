#include "room_picture.hpp"

#include "base/asset_files.hpp"
#include "overlay_painter.hpp"
#include "save/save_game.hpp"
#include "script/condition_action.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTexture.hpp>
#include <fstream>

namespace {
constexpr float roomScale = Room::pictureScale;
constexpr unsigned cellUnits = static_cast<unsigned>(Room::cellUnits);

// A branch draws only its current child, which the walking scene picks in its
// update; here it is picked once, from the variables as they stand.
void pickBranches(Action& action)
{
    auto* branch = dynamic_cast<ConditionAction*>(&action);
    if (!branch)
        return;
    branch->current = nullptr;
    const int outcome = branch->parser ? branch->parser->evaluate() : -1;
    if (outcome >= 0 && static_cast<std::size_t>(outcome) < branch->children.size())
        branch->current = branch->children[static_cast<std::size_t>(outcome)].get();
    for (const std::unique_ptr<Action>& child : branch->children)
        pickBranches(*child);
}
}

PreviewRoom::~PreviewRoom() = default;

std::unique_ptr<PreviewRoom> PreviewRoom::build(const PreviewOptions& options, std::string& error)
{
    const std::string folder = options.filesDir + "/rooms/" + options.roomId + "/";
    std::ifstream format(folder + "format.txt", std::ios::binary);
    if (!format.is_open()) {
        error = "no room file " + folder + "format.txt";
        return nullptr;
    }
    // The branches read their variables from a save: a new game's, in memory only.
    setCurrentSave(std::make_unique<SaveGame>("room_preview", true));
    currentSave->textVariables.clear();
    currentSave->numberVariables.clear();
    for (const auto& [name, value] : options.numbers)
        currentSave->setNumber(value, name);

    std::unique_ptr<PreviewRoom> preview(new PreviewRoom);
    preview->built = std::make_unique<Room>(options.roomId, format, folder + "format.txt");
    Room& room = *preview->built;
    // The room's own folder, wherever the Files folder is: the pictures of its actions load from here.
    room.folder = folder;
    AssetFiles::loadTexture(room.picture.make(), folder + "image.png");
    room.pictureSprite.setTexture(room.picture.make(), true);
    room.pictureSprite.setScale(roomScale, roomScale);
    room.pictureSprite.setPosition(0.f, 0.f);

    room.prepareActions(nullptr);
    room.forEachAction([](Action& action) { pickBranches(action); });
    room.focusX = 0.f;
    room.focusY = 0.f;
    room.forEachAction([](Action& action) { action.reposition(); });
    // The actions stand where the room's camera puts them (a room smaller than
    // the window is centred in it); the picture joins them there, and the
    // drawing moves both back to the room's top-left corner.
    const sf::Vector2f camera = room.cameraOrigin();
    room.pictureSprite.setPosition(-camera.x * static_cast<float>(cellUnits), -camera.y * static_cast<float>(cellUnits));
    return preview;
}

bool drawRoomPicture(const PreviewRoom& preview, const PreviewOptions& options, std::string& error)
{
    const Room& room = preview.room();
    sf::Vector2u size(room.picture.getSize().x * static_cast<unsigned>(roomScale),
                      room.picture.getSize().y * static_cast<unsigned>(roomScale));
    if (size.x == 0 || size.y == 0)
        size = {static_cast<unsigned>(room.width) * cellUnits, static_cast<unsigned>(room.height) * cellUnits};

    sf::RenderTexture canvas;
    if (!canvas.create(size.x, size.y)) {
        error = "cannot make a drawing surface (without a display, run under xvfb-run -a)";
        return false;
    }
    canvas.clear(sf::Color::Black);
    const sf::Vector2f camera = room.cameraOrigin();
    sf::RenderStates fromCorner;
    fromCorner.transform.translate(camera.x * static_cast<float>(cellUnits), camera.y * static_cast<float>(cellUnits));
    room.drawBack(canvas, fromCorner);
    room.drawFront(canvas, fromCorner);
    if (options.overlay)
        paintOverlay(canvas, room);
    canvas.display();
    if (!canvas.getTexture().copyToImage().saveToFile(options.outputPath)) {
        error = "cannot write " + options.outputPath;
        return false;
    }
    return true;
}
