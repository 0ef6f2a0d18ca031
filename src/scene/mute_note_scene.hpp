#pragma once
#include "scene/popup_scene.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/Text.hpp>

// The short note that slides in at the top right when M silences the game
// ("Sound off") or brings the sound back ("Sound on").
class MuteNoteScene final : public PopupScene {
public:
    explicit MuteNoteScene(bool muted);

    void drawContent(sf::RenderTarget& target, sf::RenderStates states) const override;

    const sf::Text& label() const { return text; }

private:
    sf::RectangleShape box;
    sf::Text text;
};
