/*
 * Builds the sound note: a cream box with a dark red outline holding "Sound off" or "Sound on".
 * Its coordinates are in pop-up units, which PopupScene slides in from the right with the timings
 * set here.
 */
#include "scene/mute_note_scene.hpp"

#include "scene/shared_resources.hpp"
#include "scene/sharp_text.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

MuteNoteScene::MuteNoteScene(bool muted)
{
    // The box's width of 180 plus 10, so at rest the box spans x 610 to 790.
    slideDistance = 190.f;
    slideInTime = 0.2f;
    holdTime = 0.9f;
    slideOutTime = 0.2f;
    box.setSize({180.f, 44.f});
    box.setPosition(0.f, 150.f);
    box.setFillColor(sf::Color(250, 240, 215, 235));
    box.setOutlineColor(sf::Color(128, 0, 0, 255));
    box.setOutlineThickness(2.f);
    if (gameFont)
        text.setFont(*gameFont);
    text.setCharacterSize(22);
    text.setFillColor(sf::Color(0, 0, 0, 255));
    text.setPosition(16.f, 158.f);
    text.setString(muted ? "Sound off" : "Sound on");
}

void MuteNoteScene::drawContent(sf::RenderTarget& target, sf::RenderStates states) const
{
    target.draw(box, states);
    SharpText::draw(target, text, states);
}
