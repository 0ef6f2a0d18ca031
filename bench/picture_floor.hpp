#pragma once
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <vector>

namespace sf { class RenderTarget; }
class RenderAction;
class Room;

// The render pictures of a walking frame as its floor draws them: the same
// pixels the cheapest way. For each picture action (one texture each) the
// corners of the pictures that show are built before the floor's turn, outside
// its time, and drawn as one batch, without blending where the picture is
// opaque, in the order the game draws them (behind the player, then in front;
// within an action in cell order). The floor's time is then the drawing alone.
class PictureFloor {
public:
    explicit PictureFloor(const Room& room);

    // Builds this frame's batches for the target's view and the scene's transform.
    void prepare(const sf::RenderTarget& target, const sf::Transform& transform);
    // Draws the prepared batches of the pictures behind the player, or in front.
    void draw(sf::RenderTarget& target, bool behind) const;
    // Pictures in this frame's batches.
    std::size_t pictureCount() const;

private:
    struct Batch {
        const RenderAction* action = nullptr;
        std::vector<sf::Vector2f> anchors;   // the action's, in cell order
        std::vector<std::vector<std::uint32_t>> byRow;   // anchor numbers, by the row of their cell
        int firstRow = 0;
        std::vector<std::uint32_t> showing;
        std::vector<sf::Vertex> vertices;
    };
    const Room& room;
    std::vector<Batch> batches;
};

// The corners of the pictures of `pictures` numbered in `numbers` (indices into
// `anchors`, the action's anchors in cell order) as the game places them with the
// scene's transform: two triangles each, in the order given, into `vertices`.
void pictureCorners(const RenderAction& pictures, const std::vector<sf::Vector2f>& anchors,
                    const std::vector<std::uint32_t>& numbers, const sf::Transform& transform,
                    std::vector<sf::Vertex>& vertices);
