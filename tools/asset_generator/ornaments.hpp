#pragma once
#include "canvas.hpp"

// The clockwork ornaments shared by the interface, the items and the rooms.

// A toothed gear centred on (cx, cy): lit from the top left, with a hub hole.
// With outlined set it gets an ink rim.
void drawGear(Canvas& canvas, int cx, int cy, int radius, int teeth, Colour light, Colour body, Colour dark,
              bool outlined = true, Colour hole = Colour::Clear);

// A round 3 x 3 brass rivet with its top-left pixel at (x, y).
void drawRivet(Canvas& canvas, int x, int y);

// A brass frame `thickness` pixels wide along the inside of the box, with an ink
// edge outside and inside, a gold highlight and rivets in the corners.
void drawBrassFrame(Canvas& canvas, int x, int y, int w, int h, int thickness);

// Parchment with faint fibres, for the light panels that carry black text.
void drawParchment(Canvas& canvas, int x, int y, int w, int h, int seed);

// The two hands of a clock centred on (cx, cy) showing hour:minute, the minute
// hand `minuteLength` pixels long and the hour hand `hourLength`; with mirrored
// set they are seen from behind the dial (as inside a clock tower).
void drawClockHands(Canvas& canvas, int cx, int cy, int hour, int minute, int minuteLength, int hourLength,
                    Colour colour, bool mirrored = false);
