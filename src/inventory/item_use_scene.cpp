#include "inventory/item_use_scene.hpp"

#include "save/save_game.hpp"
#include "state/inventory.hpp"
#include "state/item.hpp"
#include "state/item_type.hpp"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr float boxMargin = 15.f;
constexpr float frameWidth = 3.f;

std::vector<std::string> choicesFor(std::int32_t slot)
{
    std::vector<std::string> choices;
    const Item* item = currentSave ? itemInSlot(slot) : nullptr;
    if (item && item->type)
        choices = item->type->useOptions;
    choices.push_back("Arunca");
    choices.push_back("Cancel");
    return choices;
}
}

ItemUseScene::ItemUseScene(std::int32_t inventorySlot) : slot(inventorySlot), selector(this)
{
    selector.setLines(choicesFor(slot));

    float w = 0.f;
    for (const sf::Text& line : selector.lines)
        w = std::max(w, line.getLocalBounds().width);
    const float n = static_cast<float>(selector.lines.size());
    const float h = (n - 1.f) * (selector.lineSpacing * selector.characterSize) + selector.characterSize;
    const float x = (800.f - w) / 2.f;
    const float y = (600.f - h) / 2.f;
    selector.setPosition(x, y);

    box.setPosition(x - boxMargin, y - boxMargin);
    box.setSize({w + 2.f * boxMargin, h + 2.f * boxMargin});
    box.setFillColor(sf::Color(255, 255, 255, 255));
    frame.setPosition(x - boxMargin - frameWidth, y - boxMargin - frameWidth);
    frame.setSize({w + 2.f * (boxMargin + frameWidth), h + 2.f * (boxMargin + frameWidth)});
    frame.setFillColor(sf::Color(0, 0, 0, 255));
}

void ItemUseScene::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(frame, states);
    target.draw(box, states);
    target.draw(selector, states);
}

void ItemUseScene::onKeyPressed(sf::Keyboard::Key key)
{
    // A choice is carried out once: later keys of the same frame find the menu closing.
    if (finished)
        return;
    if (key == sf::Keyboard::Escape) {
        finished = true;
        return;
    }
    selector.onKeyPressed(key);
}
