#include "inventory/item_use_scene.hpp"

#include "audio/sound_board.hpp"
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

// How many pieces the slot holds when it is a stack of more than one; 0 otherwise.
std::int32_t stackSize(std::int32_t slot)
{
    const Item* item = currentSave ? itemInSlot(slot) : nullptr;
    if (!item || !item->type || !item->type->stackable)
        return 0;
    const std::int32_t count = currentSave->getNumber(inventoryCountKey(slot));
    return count > 1 ? count : 0;
}
}

ItemUseScene::ItemUseScene(std::int32_t inventorySlot) : slot(inventorySlot), selector(this)
{
    std::vector<std::string> lines;
    std::vector<Choice> meanings;
    const Item* item = currentSave ? itemInSlot(slot) : nullptr;
    if (item && item->type)
        for (const std::string& option : item->type->useOptions) {
            lines.push_back(option);
            meanings.push_back(Choice::Use);
        }
    // The story still needs what a kept type holds: it cannot be thrown away.
    // An id the database does not know can always be, or it would stay for ever.
    if (!(item && item->type && item->type->kept)) {
        lines.push_back("Arunca");
        meanings.push_back(Choice::ThrowAway);
    }
    lines.push_back("Cancel");
    meanings.push_back(Choice::Cancel);
    show(lines, std::move(meanings));
}

void ItemUseScene::show(const std::vector<std::string>& lines, std::vector<Choice> meanings)
{
    selector.setLines(lines);
    lineMeanings = std::move(meanings);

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

void ItemUseScene::choose(unsigned index)
{
    if (finished || index >= lineMeanings.size())
        return;
    const Choice choice = lineMeanings[index];
    if (!currentSave) {
        finished = true;
        return;
    }
    switch (choice) {
    case Choice::Use: {
        const Item* item = itemInSlot(slot);
        if (item && item->type)
            item->type->onUse(slot, static_cast<std::int32_t>(index));
        break;
    }
    case Choice::ThrowAway: {
        // A whole stack goes only when the player says so a second time.
        const std::int32_t pieces = stackSize(slot);
        if (pieces > 1) {
            show({"Keep them", "Arunca all " + std::to_string(pieces)}, {Choice::Keep, Choice::ThrowAwayAll});
            return;
        }
        clearSlot(slot);
        SoundBoard::play(SoundEffect::ThrowAway);
        break;
    }
    case Choice::ThrowAwayAll:
        clearSlot(slot);
        SoundBoard::play(SoundEffect::ThrowAway);
        break;
    case Choice::Keep:
    case Choice::Cancel:
        break;
    }
    finished = true;
}
