#pragma once
#include "scene/game_element.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

class Room;

// The character the user walks through a room with the arrows or W, A, S, D.
// It animates its walk from a 4 x 4 sheet (column: step, row: facing), collides
// with the room's cell shapes through four foot points, carries the camera, and
// keeps its position and facing in the variables of `currentSave` so that a save
// restores them. An emote from a 2 x 2 sheet can stand above its head.
class Player final : public IGameElement {
public:
    // Loads both pictures and, when "coords_from_save" is set, takes the saved place and facing.
    explicit Player(Room& room);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    ~Player() override = default;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // The part of the scene (design units) that draw() covers.
    sf::FloatRect drawnArea() const;
    // Reads the held keys, animates, moves with collision, moves the camera,
    // repositions the room's actions and records the position.
    void update(float dt) override;

    // Shows the sheet frame at (column, row); -1 keeps that coordinate. A row
    // other than -1 (kept within 0..3) is also stored as "current_player_rot".
    void setFrame(int row, int column);
    // n other than 0 becomes `emote`; then the picture of `emote` is shown.
    void setEmote(int n);
    // The facing shown as one step: (0, 1) down, (0, -1) up, (-1, 0) left, (1, 0) right.
    sf::Vector2i facingStep() const;

    const sf::Sprite& characterSprite() const { return sprite; }
    const sf::Sprite& emoteIcon() const { return emoteSprite; }
    // The interaction hint, emote 1 drawn as the emote is; a spot places it over itself.
    const sf::Sprite& hintIcon() const { return hintSprite; }
    float walkTime() const { return walkClock; }

    // Where on a cell the player stands on arriving there (a passage, a new game),
    // in cells from its top-left corner: centred, with the feet near its bottom.
    static constexpr float arrivalX = 0.5f;
    static constexpr float arrivalY = 0.8f;

    int emote = 0;          // 1..4 above the head; 0 for none
    float x = 0.f;          // the feet, in room cells
    float y = 0.f;
    Room* room = nullptr;   // not owned
    bool moving = false;    // the held keys gave a direction in the latest update
    sf::Vector2i walking;   // that direction, each coordinate -1, 0 or 1; (0, 0) standing

private:
    sf::Texture sheetTexture;
    sf::Sprite sprite;
    sf::Texture emoteTexture;
    sf::Sprite emoteSprite;
    sf::Sprite hintSprite;
    float walkClock = 0.f;
    int facing = 0;         // the row shown: 0 down, 1 up, 2 left, 3 right
};
