#pragma once
#include "inventory/item_use_ts.hpp"
#include "scene/video_like_scene.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <cstdint>
#include <vector>

// A small white box with a black border, centred on the screen, listing what
// can be done with the item in one inventory slot: the item type's use
// options, "Arunca" (throw away) unless the type is kept, and "Cancel".
// Throwing away a stack of more than one first asks again, with "Keep them"
// (chosen at first) and "Arunca all N". Choosing a line that does something,
// or pressing Escape, closes the box; the inventory below then shows the new state.
class ItemUseScene final : public VideoLikeScene {
public:
    // What a line of the menu does.
    enum class Choice { Use, ThrowAway, ThrowAwayAll, Keep, Cancel };

    // For a slot that holds an item.
    explicit ItemUseScene(std::int32_t slot);

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override;

    // Carries out line `index` of the menu shown now.
    void choose(unsigned index);

    const ItemUseTS& choices() const { return selector; }
    const std::vector<Choice>& meanings() const { return lineMeanings; }
    const sf::RectangleShape& boxRectangle() const { return box; }
    const sf::RectangleShape& frameRectangle() const { return frame; }

    std::int32_t slot;

private:
    void show(const std::vector<std::string>& lines, std::vector<Choice> meanings);

    sf::RectangleShape frame;
    sf::RectangleShape box;
    ItemUseTS selector;
    std::vector<Choice> lineMeanings;
};
