#pragma once
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

namespace sf { class RenderTarget; }
class RenderAction;
class Room;

// The render pictures of a walking frame drawn the cheapest way we know: the
// still pictures lie on a copy of the room picture, composed before the
// floor's turn (outside its time), so a frame draws that copy as one opaque
// sprite and then only the pictures that must be drawn over what lies beneath
// them, in the game's order: the strips of frames, the pictures that reach
// past the room picture, the front pictures where the player stands, and every
// picture drawn after one of those that overlaps it. Their corners are built
// before the floor's turn too, one batch per picture action. The copy is
// composed again, outside the floor's time, whenever the set of still
// pictures drawn over it changes. In a frame where the room picture's pixel
// edges fall near pixel centres, where the game draws every picture (see
// Room::showsComposedPicture), the floor draws the room picture and every
// picture in view too.
class ComposedFloor {
public:
    explicit ComposedFloor(const Room& room);

    // Decides this frame's pictures for the target's view, the scene's
    // transform and where the player is drawn (scene units), composing the copy
    // again when needed, and builds the batches.
    void prepare(const sf::RenderTarget& target, const sf::Transform& transform, const sf::FloatRect& player);
    // Draws the composed copy where the room picture stands.
    void drawPicture(sf::RenderTarget& target, const sf::Transform& transform) const;
    // Draws the prepared batches of the pictures behind the player, or in front.
    void draw(sf::RenderTarget& target, bool behind) const;
    // Pictures in this frame's batches; pictures on the composed copy.
    std::size_t pictureCount() const;
    std::size_t composedCount() const { return composed; }
    // Times the copy was composed.
    long compositions() const { return composeCount; }

private:
    struct Batch {
        const RenderAction* action = nullptr;
        std::vector<sf::Vector2f> anchors;   // the action's, in cell order
        std::vector<std::vector<std::uint32_t>> byRow;   // anchor numbers, by the row of their cell
        int firstRow = 0;
        std::vector<std::uint32_t> showing;
        std::vector<std::uint32_t> drawn;   // of those showing, the ones drawn over the copy
        std::vector<sf::Vertex> vertices;
    };
    struct Held {
        std::size_t batch;
        std::uint32_t number;
        bool operator==(const Held& other) const { return batch == other.batch && number == other.number; }
    };
    void composeCopy();
    sf::IntRect pixelsOf(const Batch& batch, std::uint32_t number) const;
    bool onPicture(const sf::IntRect& pixels) const;

    const Room& room;
    std::vector<Batch> batches;   // back actions first, then front ones, each in the game's order
    sf::RenderTexture copy;
    sf::RenderTexture probe;   // one pixel, read back to have the copy drawn before the floor's turn
    std::vector<Held> heldOff;     // still pictures on the room picture left off the copy
    std::size_t composed = 0;
    long composeCount = 0;
    bool copyShown = true;   // this frame draws the copy
};
