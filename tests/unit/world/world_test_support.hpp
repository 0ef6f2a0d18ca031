#pragma once
// Rooms made from text and an action that records the calls it gets, for the
// tests of the room, the player and the walking scene.
#include "script/action.hpp"
#include "support/test_environment.hpp"
#include "world/room.hpp"

#include <SFML/Window/Context.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Rooms and players hold pictures. One graphics context kept for the whole run
// spares each of them building and dropping the shared one (half a second each
// under a software renderer). Never deleted: it must outlive every test.
inline void keepGraphicsContext()
{
    static const sf::Context* const context = new sf::Context;
    (void)context;
}

// A game folder whose rooms the test writes and which borrows the built
// game's pictures, items and font.
inline void borrowBuiltPictures(const TempGameDir& dir)
{
    keepGraphicsContext();
    for (const char* borrowed : {"global", "items", "other"})
        std::filesystem::create_directory_symlink(std::filesystem::path(QP_GAME_DIR) / "Files" / borrowed,
                                                  dir.path() / "Files" / borrowed);
}

// An action that writes every call it gets, prefixed by its own name, into a shared log.
class RecordingAction final : public Action {
public:
    RecordingAction(std::string actionName, std::vector<std::string>& callLog)
        : name(std::move(actionName)), log(&callLog)
    {
    }

    void drawFront(sf::RenderTarget&, sf::RenderStates) const override { note("drawFront"); }
    void drawBack(sf::RenderTarget&, sf::RenderStates) const override { note("drawBack"); }
    void update(float) override
    {
        note("update");
        if (onUpdate)
            onUpdate();
    }
    void setRoom(Room* newRoom) override
    {
        Action::setRoom(newRoom);
        note("setRoom");
    }
    void setPlayer(Player* newPlayer) override
    {
        Action::setPlayer(newPlayer);
        note("setPlayer");
    }
    void addCell(int column, int row) override
    {
        note("addCell " + std::to_string(column) + "," + std::to_string(row));
    }
    void beforeCells() override { note("beforeCells"); }
    void afterCells() override { note("afterCells"); }
    void ready() override { note("ready"); }
    void reposition() override { note("reposition"); }
    void onSceneReturn() override { note("onSceneReturn"); }
    void onKeyPressed(sf::Keyboard::Key key) override { note("key " + std::to_string(static_cast<int>(key))); }

    std::function<void()> onUpdate;

private:
    void note(const std::string& call) const { log->push_back(name + " " + call); }

    std::string name;
    std::vector<std::string>* log;
};

// Appends a recording action to the actions of `code`.
inline RecordingAction& attachRecorder(Room& room, int code, const std::string& name, std::vector<std::string>& log)
{
    auto action = std::make_unique<RecordingAction>(name, log);
    RecordingAction& added = *action;
    room.cellTypes.at(static_cast<std::size_t>(code)).actions.push_back(std::move(action));
    return added;
}

// The format text of a room whose cells all carry code 0 of the given shape.
inline std::string uniformRoomText(int height, int width, int shape = 0)
{
    std::string text = std::to_string(height) + " " + std::to_string(width) + "\n";
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            text += "0 ";
        text += "\n";
    }
    return text + "0 " + std::to_string(shape) + " 0\n";
}

// A room read from the text, without a picture.
inline std::unique_ptr<Room> roomFromText(const std::string& text, const std::string& id = "r")
{
    keepGraphicsContext();
    std::istringstream format(text);
    return std::make_unique<Room>(id, format, "room.txt");
}

// Every line of every action of a cell type, in order.
inline std::vector<std::string> actionLines(const CellType& type)
{
    std::vector<std::string> all;
    for (const auto& action : type.actions)
        all.insert(all.end(), action->lines.begin(), action->lines.end());
    return all;
}

// The shape of every cell type of a room, in code order.
inline std::vector<int> shapesOf(const Room& room)
{
    std::vector<int> shapes;
    for (const CellType& type : room.cellTypes)
        shapes.push_back(type.shape);
    return shapes;
}
