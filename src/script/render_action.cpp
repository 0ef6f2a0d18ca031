#include "script/render_action.hpp"

#include "core/asset_files.hpp"
#include "world/room.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace {
constexpr float roomScale = 4.f;    // picture pixels to design units
constexpr float cellSize = 64.f;    // design units per cell
}

RenderAction::RenderAction(std::vector<std::string> recordLines) : Action(std::move(recordLines))
{
    behind = lines.size() >= 2 && !lines[1].empty() && lines[1][0] == 'b';
}

void RenderAction::addCell(int column, int row)
{
    if (!loaded) {
        if (room && !lines.empty())
            AssetFiles::loadTexture(texture, room->folder + lines[0]);
        loaded = true;
    }
    sf::Sprite sprite(texture);
    sprite.setScale(roomScale, roomScale);
    sprite.setOrigin(0.f, static_cast<float>(texture.getSize().y));
    sprites.push_back(sprite);
    anchors.emplace_back(static_cast<float>(column), static_cast<float>(row + 1));
}

void RenderAction::reposition()
{
    if (!room)
        return;
    const sf::Vector2f origin = room->cameraOrigin();
    for (std::size_t i = 0; i < sprites.size(); ++i)
        sprites[i].setPosition((anchors[i].x - origin.x) * cellSize, (anchors[i].y - origin.y) * cellSize);
}

void RenderAction::drawBack(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (behind)
        drawSprites(target, states);
}

void RenderAction::drawFront(sf::RenderTarget& target, sf::RenderStates states) const
{
    if (!behind)
        drawSprites(target, states);
}

void RenderAction::drawSprites(sf::RenderTarget& target, sf::RenderStates states) const
{
    for (const sf::Sprite& sprite : sprites)
        target.draw(sprite, states);
}
