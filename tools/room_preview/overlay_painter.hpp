#pragma once
#include <SFML/Graphics/Color.hpp>
#include <string>

namespace sf { class RenderTarget; }
class Room;

// Paints over a drawn room, in design units (64 a cell): the solid part of
// every cell tinted red, a frame in each cell for every action on its code in
// the colour of the action's kind (nested frames for several actions, a
// branch's children inside its own frame), and an arrow on every passage cell
// pointing to its exit.
void paintOverlay(sf::RenderTarget& target, const Room& room);

// The colour of an action kind ('a', 'b', 'g', 'i', 't', 'v'; anything else is a plain record).
sf::Color kindColour(char kind);
// "a interaction: yellow" ... one line per kind, for the legend.
std::string overlayLegend();
