/*
 * Tests the player in small rooms built from text, driven by a fake keyboard and fixed updates of
 * a sixteenth of a second. Each test gets a fresh save made current, so the player's facing and
 * place can be read back from its number variables. The checks cover walking speed and facing, the
 * walk-cycle column, blocking by walls, emotes, clamping of bad frames, restoring a saved place,
 * and moving the camera and room actions.
 */
#include "world/player.hpp"

#include "save/save_game.hpp"
#include "support/test_environment.hpp"
#include "world/room.hpp"
#include "unit/world/world_test_support.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {
using Key = sf::Keyboard::Key;
// Eight frames make half a second, so a speed of three cells a second gives exactly 1.5 cells.
constexpr float frame = 0.0625f;  // a sixteenth of a second: sums stay exact

// Each test gets its own temporary game folder, a fake keyboard and a save that the player reads
// and writes through currentSave.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest()
    {
        keepGraphicsContext();
        CapturedStream quiet(std::cerr);  // the empty save reports its missing files
        save = std::make_unique<SaveGame>("t", true);
        currentSave = save.get();
    }
    // The global is cleared here, before the save member is destroyed, so no later test reaches a
    // freed save.
    ~PlayerTest() override { currentSave = nullptr; }

    // A player standing at (x, y) in the room.
    std::unique_ptr<Player> playerAt(Room& room, float x, float y)
    {
        auto player = std::make_unique<Player>(room);
        player->x = x;
        player->y = y;
        return player;
    }

    static sf::Vector2u sheetSize(const Player& player) { return player.characterSprite().getTexture()->getSize(); }
    // The sheet has four columns, so the left edge divided by a quarter of the width gives the
    // column: a 128-wide sheet with left 64 is column 2.
    static int column(const Player& player)
    {
        return player.characterSprite().getTextureRect().left / static_cast<int>(sheetSize(player).x / 4);
    }
    static int row(const Player& player)
    {
        return player.characterSprite().getTextureRect().top / static_cast<int>(sheetSize(player).y / 4);
    }
    int facingVariable() const { return save->getNumber("current_player_rot"); }

    // Releasing first makes the listed keys the whole held set, so hold({}) lets go of everything.
    void hold(std::initializer_list<Key> held)
    {
        keys.releaseAll();
        for (Key key : held)
            keys.press(key);
    }

    TempGameDir dir;
    FakeKeyboard keys;
    std::unique_ptr<SaveGame> save;
};

TEST_F(PlayerTest, IsBuiltWithItsSheetsAndStandsStill)
{
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    Player player(*room);
    const sf::Vector2u sheet = sheetSize(player);
    ASSERT_GT(sheet.x, 0u) << "the player picture must be in the game folder";
    const sf::Vector2u emotes = player.emoteIcon().getTexture()->getSize();
    ASSERT_GT(emotes.x, 0u);

    EXPECT_EQ(player.characterSprite().getScale(), sf::Vector2f(1.6f, 1.6f));
    // Half a column wide and one full row high, so the sprite's position is the bottom centre of a
    // frame, at the feet.
    EXPECT_EQ(player.characterSprite().getOrigin(),
              sf::Vector2f(static_cast<float>(sheet.x / 8), static_cast<float>(sheet.y / 4)));
    EXPECT_EQ(player.emoteIcon().getScale(), sf::Vector2f(2.f, 2.f));
    // The emote sheet is two by two, so this origin is the bottom centre of one emote.
    EXPECT_EQ(player.emoteIcon().getOrigin(),
              sf::Vector2f(static_cast<float>(emotes.x / 4), static_cast<float>(emotes.y / 2)));
    EXPECT_EQ(player.emote, 1);
    EXPECT_EQ(player.emoteIcon().getTextureRect(),
              sf::IntRect(0, 0, static_cast<int>(emotes.x / 2), static_cast<int>(emotes.y / 2)));
    EXPECT_EQ(player.room, room.get());
    EXPECT_FALSE(player.moving);
    EXPECT_FLOAT_EQ(player.walkTime(), 0.f);

    // Without a saved place the whole sheet shows until the first update, which stands facing down.
    EXPECT_EQ(player.characterSprite().getTextureRect(),
              sf::IntRect(0, 0, static_cast<int>(sheet.x), static_cast<int>(sheet.y)));
    player.update(frame);
    EXPECT_EQ(player.characterSprite().getTextureRect(),
              sf::IntRect(0, 0, static_cast<int>(sheet.x / 4), static_cast<int>(sheet.y / 4)));
    // With no saved place and no playerAt call, the player starts at the room's corner.
    EXPECT_FLOAT_EQ(player.x, 0.f);
    EXPECT_FLOAT_EQ(player.y, 0.f);
}

TEST_F(PlayerTest, WalksThreeCellsASecondAndFacesItsDirection)
{
    struct Case {
        Key key;
        float dx, dy;
        int facing;
    };
    const Case cases[] = {
        {Key::Right, 1.5f, 0.f, 3}, {Key::D, 1.5f, 0.f, 3}, {Key::Left, -1.5f, 0.f, 2}, {Key::A, -1.5f, 0.f, 2},
        {Key::Down, 0.f, 1.5f, 0},  {Key::S, 0.f, 1.5f, 0}, {Key::Up, 0.f, -1.5f, 1},   {Key::W, 0.f, -1.5f, 1},
    };
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    // Eight frames are half a second, so each key moves 1.5 cells; the rows are down 0, up 1, left
    // 2, right 3.
    for (const Case& c : cases) {
        std::unique_ptr<Player> player = playerAt(*room, 10.f, 10.f);
        hold({c.key});
        for (int i = 0; i < 8; ++i)
            player->update(frame);
        const std::string key = std::to_string(static_cast<int>(c.key));
        EXPECT_FLOAT_EQ(player->x, 10.f + c.dx) << key;
        EXPECT_FLOAT_EQ(player->y, 10.f + c.dy) << key;
        EXPECT_TRUE(player->moving) << key;
        EXPECT_EQ(row(*player), c.facing) << key;
        EXPECT_EQ(facingVariable(), c.facing) << key;
        // walking holds the sign of the move on each axis, for example (1, 0) for a move of 1.5
        // cells right.
        EXPECT_EQ(player->walking, sf::Vector2i((c.dx > 0.f) - (c.dx < 0.f), (c.dy > 0.f) - (c.dy < 0.f))) << key;
        EXPECT_EQ(player->facingStep(), player->walking) << key;
    }
}

TEST_F(PlayerTest, WalkColumnsAdvanceEveryFifthOfASecond)
{
    // The column counts whole fifths of a second on the clock before the frame: frame 4 has 4/16 =
    // 0.25 s, giving column 1, and frame 7 has 0.4375 s, giving column 2.
    const int expectedColumns[] = {0, 0, 0, 0, 1, 1, 1, 2};  // walkClock before each frame: 0, 1/16, ... 7/16
    struct Case {
        std::initializer_list<Key> keys;
        float dx, dy;
        int facing;
        const char* what;
    };
    // A diagonal moves about 0.7 of a cell per axis for each straight cell, so its speed stays
    // near three cells a second.
    const Case cases[] = {
        {{Key::Right}, 1.f, 0.f, 3, "walking right"},
        {{Key::Right, Key::Down}, 0.7f, 0.7f, 1, "walking diagonally keeps the facing (up)"},
    };
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    for (const Case& c : cases) {
        std::unique_ptr<Player> player = playerAt(*room, 10.f, 10.f);
        // Facing up first lets the diagonal case show that its row is kept, while walking right
        // turns the row to 3.
        player->setFrame(1, 0);
        hold(c.keys);
        for (int i = 0; i < 8; ++i) {
            player->update(frame);
            EXPECT_EQ(column(*player), expectedColumns[i]) << c.what << ", frame " << i;
            EXPECT_EQ(row(*player), c.facing) << c.what << ", frame " << i;
            EXPECT_EQ(facingVariable(), c.facing) << c.what << ", frame " << i;
        }
        EXPECT_NEAR(player->x, 10.f + c.dx * 1.5f, 1e-4f) << c.what;
        EXPECT_NEAR(player->y, 10.f + c.dy * 1.5f, 1e-4f) << c.what;

        EXPECT_EQ(player->walking, sf::Vector2i(1, c.dy > 0.f ? 1 : 0)) << c.what;
        // One update with nothing held stands the player: column 0, clock reset, walking zero, row
        // kept.
        hold({});
        player->update(frame);
        EXPECT_EQ(column(*player), 0) << c.what << ": standing";
        EXPECT_EQ(row(*player), c.facing) << c.what << ": standing";
        EXPECT_FLOAT_EQ(player->walkTime(), 0.f) << c.what;
        EXPECT_FALSE(player->moving) << c.what;
        EXPECT_EQ(player->walking, sf::Vector2i(0, 0)) << c.what;
    }
}

TEST_F(PlayerTest, OppositeKeysCancelOut)
{
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    // The held keys cancel on each axis they touch; the last set cancels on both axes.
    for (auto held : {std::initializer_list<Key>{Key::W, Key::S}, {Key::Left, Key::D}, {Key::A, Key::D, Key::Up, Key::Down}}) {
        std::unique_ptr<Player> player = playerAt(*room, 10.f, 10.f);
        hold(held);
        player->update(frame);
        EXPECT_FALSE(player->moving);
        EXPECT_FLOAT_EQ(player->x, 10.f);
        EXPECT_FLOAT_EQ(player->y, 10.f);
    }
}

TEST_F(PlayerTest, StoresItsPlaceInHundredthsEveryFrame)
{
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    std::unique_ptr<Player> player = playerAt(*room, 3.456f, 0.999f);
    // Clearing the flag shows that the update itself marks the save changed.
    save->unsavedChanges = false;
    player->update(frame);
    // Hundredths are cut off, not rounded: 3.456 gives 345 and 0.999 gives 99.
    EXPECT_EQ(save->getNumber("current_player_x"), 345);
    EXPECT_EQ(save->getNumber("current_player_y"), 99);
    EXPECT_TRUE(save->unsavedChanges);
}

TEST_F(PlayerTest, TakesTheSavedPlaceOnce)
{
    // The saved place is in hundredths, so 500 and 600 become cells 5 and 6, and facing 2 selects
    // row 2.
    save->setNumber(1, "coords_from_save");
    save->setNumber(500, "current_player_x");
    save->setNumber(600, "current_player_y");
    save->setNumber(2, "current_player_rot");
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    Player player(*room);
    EXPECT_FLOAT_EQ(player.x, 5.f);
    EXPECT_FLOAT_EQ(player.y, 6.f);
    EXPECT_EQ(row(player), 2);
    EXPECT_EQ(column(player), 0);

    player.update(frame);
    // The update removes the flag, so a second player starts at the corner.
    EXPECT_EQ(save->numberVariables.count("coords_from_save"), 0u);
    Player next(*room);
    EXPECT_FLOAT_EQ(next.x, 0.f) << "the saved place is used by one room only";
}

TEST_F(PlayerTest, AFacingOutsideTheSheetIsClamped)
{
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    Player player(*room);
    struct Case {
        int row, column;
        int shownRow, shownColumn, storedFacing;
    };
    const Case cases[] = {
        {7, 1, 3, 1, 3}, {-5, 2, 0, 2, 0}, {2, -1, 2, 2, 2}, {-1, 3, 2, 3, 2}, {1, 9, 1, 3, 1},
    };
    // The cases run in order on one player: rows and columns above 3 or below -1 clamp into 0 to
    // 3, while -1 keeps the value from the case before, as the column 2 set by {-5, 2} shows.
    for (const Case& c : cases) {
        player.setFrame(c.row, c.column);
        EXPECT_EQ(row(player), c.shownRow) << c.row << ", " << c.column;
        EXPECT_EQ(column(player), c.shownColumn) << c.row << ", " << c.column;
        EXPECT_EQ(facingVariable(), c.storedFacing) << c.row << ", " << c.column;
    }

    save->setNumber(1, "coords_from_save");
    save->setNumber(-40, "current_player_rot");
    // A saved facing of -40 clamps to row 0 when the player is built.
    Player fromDamagedSave(*room);
    EXPECT_EQ(row(fromDamagedSave), 0);
}

TEST_F(PlayerTest, ShowsTheAskedEmote)
{
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 20));
    Player player(*room);
    const sf::Vector2u sheet = player.emoteIcon().getTexture()->getSize();
    const int w = static_cast<int>(sheet.x / 2);
    const int h = static_cast<int>(sheet.y / 2);
    struct Case {
        int asked, shown;
        sf::IntRect rect;
    };
    // Emote n takes column (n - 1) % 2 and row (n - 1) / 2 of the two-by-two sheet, so 3 is the
    // bottom-left cell, and 0 is shown as emote 4.
    const Case cases[] = {
        {4, 4, {w, h, w, h}}, {0, 4, {w, h, w, h}}, {2, 2, {w, 0, w, h}}, {3, 3, {0, h, w, h}}, {1, 1, {0, 0, w, h}},
    };
    for (const Case& c : cases) {
        player.setEmote(c.asked);
        EXPECT_EQ(player.emote, c.shown) << c.asked;
        EXPECT_EQ(player.emoteIcon().getTextureRect(), c.rect) << c.asked;
    }
}

TEST_F(PlayerTest, StopsShortOfAWallAndSlidesAlongIt)
{
    // Column 8 is a wall of shape 1.
    std::string text = "10 20\n";
    // The header gives ten rows of twenty cells, and every row has a wall in column 8.
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 20; ++c)
            text += c == 8 ? "1 " : "0 ";
        text += "\n";
    }
    std::unique_ptr<Room> room = roomFromText(text + "0 0 0 1 1 0\n");
    std::unique_ptr<Player> player = playerAt(*room, 6.f, 5.f);

    // Each frame moves 3/16 of a cell: after eight frames x is 7.5 with the right foot at 7.95,
    // and the next step would put it at 8.1375, inside the wall.
    hold({Key::Right});
    for (int i = 0; i < 32; ++i)
        player->update(frame);
    EXPECT_FLOAT_EQ(player->x, 7.5f) << "the last step that keeps the right foot off the wall";
    EXPECT_LT(player->x + 0.45f, 8.f);
    EXPECT_TRUE(player->moving) << "pushing against a wall is still moving";

    hold({Key::Right, Key::Down});
    // Blocked on x, the diagonal still moves y by 0.7 × 3 cells a second × 0.5 s = 1.05.
    for (int i = 0; i < 8; ++i)
        player->update(frame);
    EXPECT_FLOAT_EQ(player->x, 7.5f);
    EXPECT_NEAR(player->y, 5.f + 0.7f * 3.f * 0.5f, 1e-4f);
}

TEST_F(PlayerTest, CarriesTheCameraAndRepositionsTheActions)
{
    std::unique_ptr<Room> room = roomFromText(uniformRoomText(20, 30));
    std::vector<std::string> log;
    attachRecorder(*room, 0, "A", log);
    std::unique_ptr<Player> player = playerAt(*room, 15.f, 10.f);

    player->update(frame);

    EXPECT_FLOAT_EQ(room->focusX, 15.f);
    EXPECT_FLOAT_EQ(room->focusY, 10.f);
    // A cell is 64 design units and the player is drawn at (400, 300), which is 6.25 and 4.6875
    // cells from the screen corner, so the room picture shifts by 15 − 6.25 = 8.75 and 10 − 4.6875
    // = 5.3125 cells.
    EXPECT_EQ(room->pictureSprite.getPosition(), sf::Vector2f(-8.75f * 64.f, -5.3125f * 64.f));
    EXPECT_EQ(player->characterSprite().getPosition(), sf::Vector2f(400.f, 300.f));
    const float sheetHeight = static_cast<float>(sheetSize(*player).y);
    // The bubble sits above the feet by 0.4 of the character sheet's height.
    EXPECT_EQ(player->emoteIcon().getPosition(), sf::Vector2f(400.f, 300.f - 0.4f * sheetHeight));
    // Each update tells every action to reposition once after the camera moves.
    EXPECT_EQ(log, (std::vector<std::string>{"A reposition"}));
}
}
