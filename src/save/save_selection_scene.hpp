#pragma once
#include "save/save_confirmation_bs.hpp"
#include "save/save_selection_bs.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <cstdint>

// The save screen: the first five saves as buttons, a preview of the selected
// one (thumbnail, creation date, play time) and, once a save is chosen, Play
// and Delete for it. Escape steps back: from the actions to the list, from
// the list to the main menu. The screen is always replaced, never covered.
class SaveSelectionScene final : public VideoLikeScene {
public:
    SaveSelectionScene();
    ~SaveSelectionScene() override = default;

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override;

    // Shows the thumbnail, creation date and play time of listed save `index`
    // (one of the first five). The thumbnail is read from the save's folder the
    // first time the screen shows it and kept while the screen lives; one that
    // cannot be read, or is larger than the game writes, shows as no picture.
    void showPreview(int index);
    // How many thumbnails the screen holds in memory (at most one per button).
    int thumbnailsInMemory() const;

    const SaveSelectionBS& saveButtons() const { return saves; }
    const SaveConfirmationBS& actionButtons() const { return actions; }
    const sf::Sprite& thumbnailSprite() const { return thumbnail; }
    const sf::Text& dateLabel() const { return date; }
    const sf::Text& playTimeLabel() const { return playTime; }

    // 0 while a save is being chosen; k > 0 while Play and Delete are offered for save k - 1.
    std::int32_t chosenSave = 0;

private:
    sf::Texture backgroundTexture;
    sf::Sprite background;
    std::array<sf::Texture, SaveSelectionBS::buttonCount> thumbnails;
    std::array<bool, SaveSelectionBS::buttonCount> thumbnailRead{};
    sf::Sprite thumbnail;
    sf::Text date;
    sf::Text playTime;
    SaveSelectionBS saves;
    SaveConfirmationBS actions;
};
