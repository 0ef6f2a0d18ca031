#pragma once
#include "scene/game_element.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

// The talking-head portrait of the speaker in a speech scene, cut from the
// sheet "Files/characters/<name>_face.png": two frames side by side, mouth
// closed on the left and open on the right. While `talking` the frames
// alternate a little more often than every 0.1 s; the owning scene places and
// scales `sprite`, starts the talk and stops it. A missing sheet shows nothing.
class Face final : public IGameElement {
public:
    explicit Face(const std::string& name);
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() override = default;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float dt) override;

    // Back to the closed mouth with a fresh timer; the talk ends.
    void stopTalking();

    sf::Texture texture;
    sf::Sprite sprite;
    bool talking = false;
    float frameTimer = 0.f;
    int frame = 0;

private:
    void showFrame(int index);
};
