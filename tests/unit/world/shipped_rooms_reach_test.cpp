// Every door and every spot of the rooms the game ships, reached as a player
// reaches them, through the walking scene and its keys. A spot: from anywhere
// on each free cell beside it, one tap of the arrow towards it, then one Z,
// opens its dialogue. A door: walking into it from the cell before it, and
// with the feet just over its column (or row) from either side, takes the
// player to its room.
#include "world/walking_scene.hpp"

#include "core/game.hpp"
#include "dialogue/speech_box_scene.hpp"
#include "save/save_game.hpp"
#include "script/interact_action.hpp"
#include "script/teleport_action.hpp"
#include "support/test_environment.hpp"
#include "unit/dialogue/dialogue_test_support.hpp"
#include "unit/world/world_test_support.hpp"
#include "world/player.hpp"
#include "world/reach.hpp"
#include "world/room.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace {
constexpr float frameTime = 1.f / 60.f;

struct Direction {
    sf::Vector2i step;
    sf::Keyboard::Key key;
    int facingRow;  // the player's sheet row for this facing
    const char* name;
};
const Direction directions[4] = {{{0, 1}, sf::Keyboard::Down, 0, "down"},
                                 {{0, -1}, sf::Keyboard::Up, 1, "up"},
                                 {{-1, 0}, sf::Keyboard::Left, 2, "left"},
                                 {{1, 0}, sf::Keyboard::Right, 3, "right"}};

const Direction& directionOf(sf::Vector2i step)
{
    return *std::find_if(std::begin(directions), std::end(directions),
                         [step](const Direction& d) { return d.step == step; });
}

std::vector<std::string> shippedRoomIds()
{
    std::vector<std::string> ids;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(QP_GAME_DIR) / "Files/rooms"))
        if (entry.is_directory())
            ids.push_back(entry.path().filename().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string place(float x, float y)
{
    std::ostringstream text;
    text << '(' << x << ", " << y << ')';
    return text.str();
}

std::string cell(sf::Vector2i c)
{
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
}

// The walking scene of one shipped room, in a game that takes what it asks for.
class ShippedRoom {
public:
    explicit ShippedRoom(const std::string& roomId) : id(roomId), scene(roomId) {}

    Room& room() { return scene.currentRoom(); }
    Player& player() { return scene.currentPlayer(); }

    // Stands the player at (x, y) facing away from `towards`, with no key held and nothing pending.
    void stand(float x, float y, sf::Vector2i towards)
    {
        // Two frames without keys: the player stops, then the passages' timers restart.
        keys.releaseAll();
        for (int i = 0; i < 2; ++i) {
            scene.update(frameTime);
            takePending();
        }
        player().x = x;
        player().y = y;
        player().setFrame(directionOf(-towards).facingRow, 0);
    }

    // Holds `key` for `frames` frames, or until the game is asked for another scene.
    void hold(sf::Keyboard::Key key, int frames)
    {
        keys.press(key);
        for (int i = 0; i < frames && !theGame->pendingScene; ++i)
            scene.update(frameTime);
        keys.release(key);
    }

    void pressZ()
    {
        keys.press(sf::Keyboard::Z);
        scene.onKeyPressed(sf::Keyboard::Z);
        keys.release(sf::Keyboard::Z);
    }

    // What the game was asked to show, taken away so that the next try starts afresh.
    std::unique_ptr<Scene> takePending()
    {
        std::unique_ptr<Scene> pending = std::move(theGame->pendingScene);
        previousRoomId.clear();
        if (currentSave)
            currentSave->setText("current_room", id);
        return pending;
    }

    std::string id;
    FakeKeyboard keys;
    WalkingScene scene;
};

class ShippedRoomsReach : public ::testing::Test {
protected:
    ShippedRoomsReach()
    {
        keepGraphicsContext();
        CapturedStream quiet(std::cerr);  // the empty save reports its missing files
        save = std::make_unique<SaveGame>("reach", true);
        currentSave = save.get();
    }
    ~ShippedRoomsReach() override
    {
        previousRoomId.clear();
        currentSave = nullptr;
    }

    TempGameDir dir;
    HeadlessGame headless;
    std::unique_ptr<SaveGame> save;
};

std::vector<InteractAction*> spotsOf(Room& room)
{
    std::vector<InteractAction*> spots;
    room.forEachAction([&spots](Action& action) {
        if (auto* spot = dynamic_cast<InteractAction*>(&action))
            spots.push_back(spot);
    });
    return spots;
}

std::vector<TeleportAction*> doorsOf(Room& room)
{
    std::vector<TeleportAction*> doors;
    room.forEachAction([&doors](Action& action) {
        if (auto* door = dynamic_cast<TeleportAction*>(&action))
            doors.push_back(door);
    });
    return doors;
}

bool inside(const Room& room, sf::Vector2i c)
{
    return c.x >= 0 && c.y >= 0 && c.x < room.width && c.y < room.height;
}

TEST_F(ShippedRoomsReach, EverySpotAnswersOneZFromEveryFreeCellBesideIt)
{
    std::vector<std::string> failures;
    int tries = 0;
    for (const std::string& roomId : shippedRoomIds()) {
        ShippedRoom walk(roomId);
        for (InteractAction* spot : spotsOf(walk.room())) {
            // What this spot's dialogue looks like, to tell it from a neighbour's.
            const std::string expected = describe(SpeechBoxScene(spot->lines).root);
            for (const sf::Vector2i& spotCell : spot->actionCells) {
                for (const Direction& towards : directions) {
                    const sf::Vector2i from = spotCell - towards.step;
                    if (!inside(walk.room(), from) || walk.room().shapeAt(from.x, from.y) != 0)
                        continue;
                    // Anywhere on the free cell: its middle, its sides and its corners.
                    for (const float fx : {0.1f, 0.5f, 0.9f})
                        for (const float fy : {0.35f, 0.65f, 0.95f}) {
                            const float x = static_cast<float>(from.x) + fx;
                            const float y = static_cast<float>(from.y) + fy;
                            if (!Reach::feetFit(walk.room(), x, y))
                                continue;
                            ++tries;
                            walk.stand(x, y, towards.step);
                            walk.hold(towards.key, 1);
                            walk.scene.update(frameTime);
                            walk.pressZ();
                            const std::unique_ptr<Scene> opened = walk.takePending();
                            const auto* box = dynamic_cast<const SpeechBoxScene*>(opened.get());
                            if (!box || describe(box->root) != expected)
                                failures.push_back(roomId + ": spot on " + cell(spotCell) + " from " + place(x, y) +
                                                   " facing " + towards.name +
                                                   (box ? " opened another spot's dialogue" : " did not answer"));
                        }
                }
            }
        }
    }
    EXPECT_GT(tries, 100) << "the shipped rooms have spots with free cells beside them";
    std::string list;
    for (const std::string& failure : failures)
        list += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tries << " tries failed:" << list;
}

TEST_F(ShippedRoomsReach, EveryDoorTakesThePlayerWalkingIntoItOnOrOffItsMiddle)
{
    std::vector<std::string> failures;
    int tries = 0;
    constexpr int stepFrames = 60;  // a second of walking: a cell and the exit time, with room to spare
    for (const std::string& roomId : shippedRoomIds()) {
        ShippedRoom walk(roomId);
        for (TeleportAction* door : doorsOf(walk.room())) {
            const sf::Vector2i exit(door->dx, door->dy);
            const sf::Vector2i across(exit.y != 0 ? 1 : 0, exit.x != 0 ? 1 : 0);
            const Direction& into = directionOf(exit);
            for (const sf::Vector2i& doorCell : door->actionCells) {
                // Along the walk: the cell before the door and the door's own cell. Across it: the
                // middle, and just over either edge, the feet a tenth of a cell over the door.
                const sf::Vector2f middle(static_cast<float>(doorCell.x) + 0.5f, static_cast<float>(doorCell.y) + 0.65f);
                const float halfAcross = across.x != 0 ? Reach::feetHalfWidth : Reach::feetDepth / 2.f;
                const float offsets[3] = {0.f, -(0.5f + halfAcross - 0.1f), 0.5f + halfAcross - 0.1f};
                for (int back = 1; back >= 0; --back)
                    for (const float offset : offsets) {
                        const float x = middle.x - static_cast<float>(exit.x * back) + static_cast<float>(across.x) * offset;
                        const float y = middle.y - static_cast<float>(exit.y * back) + static_cast<float>(across.y) * offset;
                        const sf::Vector2i from(static_cast<int>(x), static_cast<int>(y));
                        if (!Reach::feetFit(walk.room(), x, y))
                            continue;
                        ++tries;
                        walk.stand(x, y, exit);
                        walk.hold(into.key, stepFrames);
                        const std::unique_ptr<Scene> opened = walk.takePending();
                        auto* next = dynamic_cast<WalkingScene*>(opened.get());
                        if (!next || next->currentRoom().id != door->targetRoom)
                            failures.push_back(roomId + ": door to " + door->targetRoom + " on " + cell(doorCell) +
                                               " from " + place(x, y) + " on cell " + cell(from) + " walking " +
                                               into.name + " did not take the player");
                    }
            }
        }
    }
    EXPECT_GT(tries, 20) << "the shipped rooms have doors";
    std::string list;
    for (const std::string& failure : failures)
        list += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tries << " tries failed:" << list;
}

} // namespace
