#pragma once
#include "scene/popup_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <string>

// The notification that slides in at the top right to say what happened to a
// save: its name in dark red over a message. Kind 0 "was saved.", 1 "was
// deleted.", 2 "was loaded.", 3 "was not deleted."; any other kind shows no
// message.
class SavePopupScene final : public PopupScene {
public:
    static constexpr int saved = 0;
    static constexpr int deleted = 1;
    static constexpr int loaded = 2;
    static constexpr int notDeleted = 3;

    SavePopupScene(const std::string& saveName, int kind);
    ~SavePopupScene() override = default;

    void drawContent(sf::RenderTarget& target, sf::RenderStates states) const override;

    // Hands a new pop-up to the running Game as its pending scene. When a scene
    // is already pending in this frame (a second save in one frame), that one
    // is shown and no second pop-up is made; without a Game there is none either.
    static void show(const std::string& saveName, int kind);

    const sf::Text& nameLabel() const { return name; }
    const sf::Text& messageLabel() const { return message; }

private:
    sf::Sprite box;
    sf::Text name;
    sf::Text message;
};
