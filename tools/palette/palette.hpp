#pragma once
#include <SFML/Graphics/Color.hpp>
#include <cstdint>

// The one palette of every picture of the game: warm wood and parchment, brass
// clockwork, slate stone, and a few accents. Pictures are drawn with these
// colours only, so the whole game looks like one set.
enum class Colour : std::uint8_t {
    Clear,      // transparent
    Ink,        // outlines, the darkest shade
    Shadow,     // deep shadow, wall tops
    WoodDark,
    Wood,
    WoodLight,
    Tan,
    Parchment,
    Cream,
    BrassDark,
    Brass,
    Gold,
    SlateDark,
    Slate,
    Grey,
    Silver,
    White,
    RedDark,
    Red,
    SkinShade,
    Skin,
    GreenDark,
    Green,
    Leaf,
    Blue,
    Sky,
    Count
};

inline sf::Color toSfColor(Colour colour)
{
    static const sf::Color table[] = {
        sf::Color(0, 0, 0, 0),       // Clear
        sf::Color(26, 20, 28),       // Ink
        sf::Color(52, 40, 52),       // Shadow
        sf::Color(84, 52, 40),       // WoodDark
        sf::Color(128, 80, 52),      // Wood
        sf::Color(172, 116, 72),     // WoodLight
        sf::Color(212, 160, 104),    // Tan
        sf::Color(236, 212, 164),    // Parchment
        sf::Color(250, 240, 214),    // Cream
        sf::Color(124, 86, 36),      // BrassDark
        sf::Color(190, 142, 56),     // Brass
        sf::Color(236, 198, 96),     // Gold
        sf::Color(44, 50, 70),       // SlateDark
        sf::Color(76, 86, 112),      // Slate
        sf::Color(128, 136, 156),    // Grey
        sf::Color(186, 192, 204),    // Silver
        sf::Color(252, 252, 248),    // White
        sf::Color(118, 28, 40),      // RedDark
        sf::Color(186, 58, 58),      // Red
        sf::Color(204, 134, 108),    // SkinShade
        sf::Color(240, 190, 152),    // Skin
        sf::Color(34, 78, 62),       // GreenDark
        sf::Color(70, 132, 78),      // Green
        sf::Color(132, 186, 96),     // Leaf
        sf::Color(58, 92, 156),      // Blue
        sf::Color(126, 178, 220),    // Sky
    };
    static_assert(sizeof(table) / sizeof(table[0]) == static_cast<int>(Colour::Count),
                  "one entry per palette colour");
    return table[static_cast<int>(colour)];
}

// One step darker along the colour's own ramp (wood, brass, slate, skin...):
// used for shadows cast on floors and for shading.
inline Colour darker(Colour colour)
{
    switch (colour) {
    case Colour::Shadow: return Colour::Ink;
    case Colour::WoodDark: return Colour::Shadow;
    case Colour::Wood: return Colour::WoodDark;
    case Colour::WoodLight: return Colour::Wood;
    case Colour::Tan: return Colour::WoodLight;
    case Colour::Parchment: return Colour::Tan;
    case Colour::Cream: return Colour::Parchment;
    case Colour::BrassDark: return Colour::WoodDark;
    case Colour::Brass: return Colour::BrassDark;
    case Colour::Gold: return Colour::Brass;
    case Colour::SlateDark: return Colour::Shadow;
    case Colour::Slate: return Colour::SlateDark;
    case Colour::Grey: return Colour::Slate;
    case Colour::Silver: return Colour::Grey;
    case Colour::White: return Colour::Silver;
    case Colour::RedDark: return Colour::Shadow;
    case Colour::Red: return Colour::RedDark;
    case Colour::SkinShade: return Colour::Wood;
    case Colour::Skin: return Colour::SkinShade;
    case Colour::GreenDark: return Colour::Shadow;
    case Colour::Green: return Colour::GreenDark;
    case Colour::Leaf: return Colour::Green;
    case Colour::Blue: return Colour::SlateDark;
    case Colour::Sky: return Colour::Blue;
    default: return colour;
    }
}
