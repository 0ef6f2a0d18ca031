/*
 * Keeps the walking character in step with the keys, the room and the save. Each update turns the
 * held keys into a direction and picks the sheet frame from it and the walk clock. It then moves
 * the feet corner by corner with the room's collision, gives the new place to the room's camera
 * and places both sprites relative to the camera origin. Position and facing are written to
 * currentSave's numbers. The constructor reads them back only while the coordsFromSave number is
 * nonzero, and the first update clears it.
 */
#include "world/player.hpp"

#include "audio/sound_board.hpp"
#include "base/asset_files.hpp"
#include "base/keyboard.hpp"
#include "save/save_game.hpp"
#include "state/game_variables.hpp"
#include "world/reach.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <cstdint>
#include <string>

namespace {
constexpr float walkingSpeed = 3.f;      // cells per second on each axis
// Both axes are scaled, so a diagonal walk is 3 × 0.7 = 2.1 cells per second on each axis, about
// 2.97 along the diagonal, close to the straight speed.
constexpr float diagonalFactor = 0.7f;
constexpr float frameTime = 0.2f;        // seconds per walk column
constexpr float positionScale = 100.f;   // the position variables hold hundredths of a cell
constexpr float cellUnits = Room::cellUnits;

// Keys written every frame: built once, so a frame allocates nothing for them.
const std::string& playerXKey()
{
    return GameVariables::playerX;
}
const std::string& playerYKey()
{
    return GameVariables::playerY;
}
const std::string& playerRotKey()
{
    return GameVariables::playerFacing;
}
const std::string& coordsFromSaveKey()
{
    return GameVariables::coordsFromSave;
}

bool held(sf::Keyboard::Key first, sf::Keyboard::Key second)
{
    return Keyboard::isKeyPressed(first) || Keyboard::isKeyPressed(second);
}

// The integer part of a position in hundredths, kept within the 32-bit variables.
std::int32_t hundredths(float coordinate)
{
    const float scaled = coordinate * positionScale;
    if (scaled != scaled)
        return 0;
    // ±2e9 fits in int32, and the cast truncates toward zero: 12.345 cells gives 1234 and -0.5
    // gives -50.
    return static_cast<std::int32_t>(std::clamp(scaled, -2.0e9f, 2.0e9f));
}
}

Player::Player(Room& walkRoom)
{
    AssetFiles::loadTexture(sheetTexture, "Files/global/player.png");
    sprite.setTexture(sheetTexture);
    sprite.setScale(1.6f, 1.6f);
    const sf::Vector2u sheet = sheetTexture.getSize();
    // A frame is a quarter of the sheet each way, so this origin is the bottom middle of one frame
    // and the sprite's position is the feet.
    sprite.setOrigin(static_cast<float>(sheet.x / 8), static_cast<float>(sheet.y / 4));

    AssetFiles::loadTexture(emoteTexture, "Files/global/emotes.png");
    emoteSprite.setTexture(emoteTexture);
    // The copy into hintSprite below takes this rectangle, scale and origin, so the hint shows
    // emote 1 exactly as the emote is drawn.
    setEmote(1);
    emoteSprite.setScale(2.f, 2.f);
    const sf::Vector2u emotes = emoteTexture.getSize();
    emoteSprite.setOrigin(static_cast<float>(emotes.x / 4), static_cast<float>(emotes.y / 2));
    hintSprite = emoteSprite;

    if (currentSave && currentSave->getNumber(coordsFromSaveKey()) != 0) {
        x = static_cast<float>(currentSave->getNumber(playerXKey())) / positionScale;
        y = static_cast<float>(currentSave->getNumber(playerYKey())) / positionScale;
        setFrame(currentSave->getNumber(playerRotKey()), 0);
    }
    room = &walkRoom;
}

void Player::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(sprite, states);
    if (emote != 0)
        target.draw(emoteSprite, states);
}

sf::FloatRect Player::drawnArea() const
{
    sf::FloatRect area = sprite.getGlobalBounds();
    if (emote != 0) {
        const sf::FloatRect icon = emoteSprite.getGlobalBounds();
        const float left = std::min(area.left, icon.left);
        const float top = std::min(area.top, icon.top);
        const float right = std::max(area.left + area.width, icon.left + icon.width);
        const float bottom = std::max(area.top + area.height, icon.top + icon.height);
        // For a character at (100, 200, 40, 60) and an icon at (104, 150, 32, 32), the union is
        // (100, 150, 40, 110).
        area = sf::FloatRect(left, top, right - left, bottom - top);
    }
    return area;
}

void Player::update(float dt)
{
    float dx = 0.f;
    float dy = 0.f;
    // Opposite keys cancel: Left and Right together give -1 + 1 = 0.
    if (held(sf::Keyboard::A, sf::Keyboard::Left))
        dx = -1.f;
    if (held(sf::Keyboard::D, sf::Keyboard::Right))
        dx += 1.f;
    if (held(sf::Keyboard::W, sf::Keyboard::Up))
        dy = -1.f;
    if (held(sf::Keyboard::S, sf::Keyboard::Down))
        dy += 1.f;

    // This is read before dt is added, so a walk starts on column 0. A clock of 0.45 gives 0.45 /
    // 0.2 = 2.25, which is column 2.
    const int walkColumn = static_cast<int>(walkClock / frameTime) % 4;
    if (dx == 0.f || dy == 0.f) {
        if (dx == 1.f)
            setFrame(3, walkColumn);
        else if (dx == -1.f)
            setFrame(2, walkColumn);
        else if (dy == 1.f)
            setFrame(0, walkColumn);
        else if (dy == -1.f)
            setFrame(1, walkColumn);
    } else {
        // Walking diagonally keeps the facing the player had.
        dx *= diagonalFactor;
        dy *= diagonalFactor;
        setFrame(-1, walkColumn);
    }
    walkClock += dt;
    if (dx != 0.f || dy != 0.f)
        SoundBoard::walked(walkClock - dt, walkClock, frameTime);

    walking = sf::Vector2i((dx > 0.f) - (dx < 0.f), (dy > 0.f) - (dy < 0.f));
    if (dx != 0.f || dy != 0.f) {
        moving = true;
    } else {
        setFrame(-1, 0);
        walkClock = 0.f;
        moving = false;
    }

    // With dt 0.016 and dx 1, the feet move 0.048 cells; diagonally they move about 0.034 on each
    // axis.
    float nx = x + dx * dt * walkingSpeed;
    float ny = y + dy * dt * walkingSpeed;
    // Each foot is tested against the target as the earlier feet left it.
    for (const auto& foot : Reach::footprint) {
        const float ox = foot[0];
        const float oy = foot[1];
        if (!room->isWalkable(nx + ox, ny + oy)) {
            // The result is used as the move the blocked corner may make, and the whole feet then
            // take that move from (x, y).
            const sf::Vector2f allowed = room->clipMove(x + ox, y + oy, nx + ox, ny + oy);
            nx = x + allowed.x;
            ny = y + allowed.y;
        }
    }
    x = nx;
    y = ny;

    room->focusX = x;
    room->focusY = y;
    room->placeCamera();

    const sf::Vector2f camera = room->cameraOrigin();
    sprite.setPosition((x - camera.x) * cellUnits, (y - camera.y) * cellUnits);
    // 0.4 sheet heights are 1.6 frame heights, the character's drawn height at scale 1.6, so the
    // emote's bottom sits on the top of the character's frame.
    emoteSprite.setPosition(sprite.getPosition() +
                            sf::Vector2f(0.f, -0.4f * static_cast<float>(sheetTexture.getSize().y)));

    if (currentSave) {
        currentSave->setNumber(hundredths(x), playerXKey());
        currentSave->setNumber(hundredths(y), playerYKey());
        // A Player built later therefore takes the saved place only if the flag is set again.
        currentSave->removeNumber(coordsFromSaveKey());
    }
}

void Player::setFrame(int row, int column)
{
    const sf::Vector2u sheet = sheetTexture.getSize();
    const sf::IntRect current = sprite.getTextureRect();
    int left = current.left;
    int top = current.top;
    if (column != -1) {
        // With a sheet 256 pixels wide, column 2 gives left = 2 × 256 / 4 = 128; the
        // multiplication comes first, in unsigned.
        const unsigned shown = static_cast<unsigned>(std::clamp(column, 0, 3));
        left = static_cast<int>(shown * sheet.x / 4);
    }
    if (row != -1) {
        // A facing outside the four rows (a damaged save) shows the nearest row.
        facing = std::clamp(row, 0, 3);
        top = static_cast<int>(static_cast<unsigned>(facing) * sheet.y / 4);
        if (currentSave)
            currentSave->setNumber(facing, playerRotKey());
    }
    sprite.setTextureRect(sf::IntRect(left, top, static_cast<int>(sheet.x / 4), static_cast<int>(sheet.y / 4)));
}

sf::Vector2i Player::facingStep() const
{
    static const sf::Vector2i steps[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    // facing is only assigned through setFrame's clamp, so the index stays within 0..3.
    return steps[facing];
}

void Player::setEmote(int n)
{
    if (n != 0)
        emote = n;
    // Emote 0 is not drawn; any other value outside the sheet shows its nearest picture.
    const unsigned k = static_cast<unsigned>(std::clamp(emote - 1, 0, 3));
    const sf::Vector2u sheet = emoteTexture.getSize();
    // Pictures run left to right, then top to bottom: emote 3 gives k = 2, which is column 0, row
    // 1.
    emoteSprite.setTextureRect(sf::IntRect(static_cast<int>((k % 2) * sheet.x / 2),
                                           static_cast<int>((k / 2) * sheet.y / 2), static_cast<int>(sheet.x / 2),
                                           static_cast<int>(sheet.y / 2)));
}
