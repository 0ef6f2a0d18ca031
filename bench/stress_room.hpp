#pragma once
#include <string>

// Generated rooms for measuring the walking frame and the room reader far
// beyond the size of the shipped rooms. A stress room of size n is an n x n
// grid walled all round, with
//   - one interior cell in ten (or in `pictureOneIn`) carrying one of four
//     render pictures (drawn in front of or behind the player, one and two
//     cells tall); with `pictureOneIn` 1 every floor cell carries one,
//   - `interactionSpots` solid cells, each with its own interaction record,
//   - `passages` walkable cells along the top and left walls, each with its own
//     teleport record,
// and a room picture of at most 4096 x 4096 pixels (the top-left 256 x 256 cells).
// The cells around (128, 128) are kept free of solid spots and passages, so a
// player walking there is never stopped and never leaves the room.
struct StressRoom {
    int size = 256;
    int interactionSpots = 300;
    int passages = 100;
    int pictureOneIn = 10;

    std::string id() const
    {
        return "stress_" + std::to_string(size) + (pictureOneIn == 1 ? "_dense" : "");
    }
    // The whole format.txt of the room.
    std::string formatText() const;
    // Writes format.txt and every picture into `folder` (created if missing);
    // pictures already there are kept, since drawing the large one takes seconds.
    bool writeTo(const std::string& folder) const;
};

// Where a walk through a stress room starts: the middle of its free area.
constexpr float stressWalkX = 128.5f;
constexpr float stressWalkY = 128.5f;
