/*
 * Draws the player's walking sheet, the emote bubbles and, through drawPortraits, the portraits,
 * then saves them at twice their size. The walking sheet is a 4 by 4 grid of 20 x 30 frames: rows
 * follow the Facing values and columns follow the walking step 0..3. Each frame is painted in
 * layers (legs, body, arms, head), and later layers cover earlier ones. The frame is then outlined
 * in ink. A frame facing right is the left-facing one mirrored after outlining. The Look struct
 * supplies every colour, and darker() derives the extra shades.
 */
#include "ornaments.hpp"
#include "pictures.hpp"
#include <algorithm>

// The player's walking sheet, the emotes shown over the head, and the talking
// portraits of the speakers.

namespace {

// The colours that every walking-frame routine reads. Shading that is not listed here comes from
// darker() or from fixed palette colours.
struct Look {
    Colour hair, hairLight, skin, skinShade, coat, coatDark, collar, trousers, shoes;
};

const Look playerLook = {Colour::WoodDark, Colour::Wood,      Colour::Skin,      Colour::SkinShade, Colour::Blue,
                         Colour::SlateDark, Colour::White,    Colour::Slate,     Colour::Shadow};

// The values are the sheet row indexes, because drawPlayerSheet casts its row number to Facing.
enum Facing { Down = 0, Up = 1, Left = 2, Right = 3 };

constexpr int frameWidth = 20;
constexpr int frameHeight = 30;

void drawFrontLegs(Canvas& frame, const Look& look, int step)
{
    // Step 1 lifts the right leg, step 3 the left one; 0 and 2 stand on both.
    for (int side = 0; side < 2; ++side) {
        // The legs are 3 pixels wide at columns 6 and 11. A lifted leg has its shoe top at row 25
        // instead of 27. For step 1 and side 1, the trousers fill rows 23..24 and the shoe fills
        // rows 25..26.
        const int x = side == 0 ? 6 : 11;
        const bool lifted = (step == 1 && side == 1) || (step == 3 && side == 0);
        const int shoeTop = lifted ? 25 : 27;
        frame.fillRect(x, 23, 3, shoeTop - 23, look.trousers);
        frame.vline(x + 2, 23, shoeTop - 1, darker(look.trousers));
        frame.fillRect(x, shoeTop, 3, 2, look.shoes);
        frame.put(x, shoeTop, Colour::Grey);
    }
}

void drawFrontArms(Canvas& frame, const Look& look, int step)
{
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 3 : 15;
        // The arm opposite the lifted leg swings forward (a little longer).
        int handY = 22;
        // The arm on the same side as the lifted leg reaches row 21, and the opposite arm reaches
        // row 23. On steps 0 and 2 both hands stay at row 22. The sleeve fills rows 15 to handY -
        // 1, and the hand is one skin row.
        if ((step == 1 && side == 0) || (step == 3 && side == 1))
            handY = 23;
        else if ((step == 1 && side == 1) || (step == 3 && side == 0))
            handY = 21;
        frame.fillRect(x, 15, 2, handY - 15, look.coat);
        // The dark stripe is on the outer column of each sleeve: column x on the left, x + 1 on
        // the right.
        frame.vline(side == 0 ? x : x + 1, 16, handY - 1, look.coatDark);
        frame.fillRect(x, handY, 2, 1, look.skin);
    }
}

void drawBody(Canvas& frame, const Look& look, int left, int right, bool front)
{
    // The coat fills rows 15..22 between left and right. Its two right-hand columns are shaded,
    // and row 21 is a belt line.
    frame.fillRect(left, 15, right - left + 1, 8, look.coat);
    frame.vline(right, 15, 22, look.coatDark);
    frame.vline(right - 1, 17, 22, look.coatDark);
    frame.hline(left, right, 21, Colour::WoodDark);
    if (front) {
        // The collar, tie and buttons use fixed columns 7..12, not left and right. They are drawn
        // only for the front view, which is called with a body of columns 5..14.
        frame.put(7, 15, look.collar);
        frame.put(8, 15, look.collar);
        frame.put(11, 15, look.collar);
        frame.put(12, 15, look.collar);
        frame.put(8, 16, look.collar);
        frame.put(11, 16, look.collar);
        frame.put(9, 15, Colour::Red);
        frame.put(10, 15, Colour::Red);
        frame.put(9, 16, Colour::Red);
        frame.put(10, 16, Colour::RedDark);
        frame.put(9, 18, Colour::Gold);
        frame.put(10, 19, Colour::Gold);
        frame.put(9, 21, Colour::Gold);
        frame.put(10, 21, Colour::Brass);
    }
}

void drawFrontHead(Canvas& frame, const Look& look)
{
    // The hair ellipse comes first, then the face is filled over its lower part. Its two bottom
    // corners are cleared to round the chin. The fringe and side hair are then drawn back over the
    // face.
    frame.fillEllipse(4, 2, 12, 11, look.hair);
    frame.fillRect(5, 7, 10, 7, look.skin);
    frame.hline(6, 13, 13, look.skin);
    frame.put(5, 13, Colour::Clear);
    frame.put(14, 13, Colour::Clear);
    // Fringe, side hair and a shine on top.
    frame.hline(5, 14, 7, look.hair);
    for (int x : {5, 6, 8, 9, 11, 13, 14})
        frame.put(x, 8, look.hair);
    frame.vline(4, 6, 11, look.hair);
    frame.vline(15, 6, 11, look.hair);
    frame.hline(7, 9, 3, look.hairLight);
    frame.hline(6, 7, 4, look.hairLight);
    // Eyes, cheeks, mouth, chin shade.
    frame.vline(7, 10, 11, Colour::Ink);
    frame.vline(12, 10, 11, Colour::Ink);
    frame.put(6, 12, look.skinShade);
    frame.put(13, 12, look.skinShade);
    frame.hline(9, 10, 12, look.skinShade);
    frame.hline(8, 11, 14, look.skinShade);
}

void drawBackHead(Canvas& frame, const Look& look)
{
    // Seen from behind, the hair fills the whole head. Only the two ear pixels at row 10 and the
    // neck shade at row 14 show skin.
    frame.fillEllipse(4, 2, 12, 11, look.hair);
    frame.fillRect(4, 6, 12, 7, look.hair);
    frame.put(4, 12, Colour::Clear);
    frame.put(15, 12, Colour::Clear);
    frame.hline(6, 13, 13, look.hair);
    frame.put(4, 10, look.skin);
    frame.put(15, 10, look.skin);
    // Strands and a crown shine.
    frame.hline(7, 11, 3, look.hairLight);
    frame.put(8, 4, look.hairLight);
    frame.vline(7, 8, 11, look.hairLight);
    frame.vline(10, 7, 12, look.hairLight);
    frame.vline(13, 8, 11, darker(look.hair));
    frame.hline(8, 11, 14, look.skinShade);
}

void drawSideFrame(Canvas& frame, const Look& look, int step)
{
    // Facing left. Legs: together on steps 0 and 2, apart on 1 and 3 with the
    // near (lit) leg in front on step 1 and behind on step 3.
    const Colour nearLeg = look.trousers;
    const Colour farLeg = darker(look.trousers);
    // The leg x moves in steps from topX at row 23 toward bottomX, using integer division that
    // truncates toward zero. leg(7, 5, 3, ..., 27) gives x = 7, 7, 6, 5 for rows 23..26. std::max
    // keeps the divisor at least 1 when shoeY is 24 or less.
    auto leg = [&](int topX, int bottomX, int shoeX, Colour colour, int shoeY) {
        for (int y = 23; y < shoeY; ++y) {
            const int x = topX + (bottomX - topX) * (y - 23) / std::max(1, shoeY - 24);
            frame.fillRect(x, y, 3, 1, colour);
        }
        frame.fillRect(shoeX, shoeY, 4, 2, look.shoes);
        frame.put(shoeX, shoeY, Colour::Grey);
    };
    // The near, lighter leg is always drawn second, so it covers the dark far leg where they
    // cross. On step 1 it is the front leg; on step 3 it is the back one.
    if (step == 0 || step == 2) {
        leg(9, 9, 8, farLeg, 27);
        leg(8, 8, 7, nearLeg, 27);
    } else {
        const Colour front = step == 1 ? nearLeg : farLeg;
        const Colour back = step == 1 ? farLeg : nearLeg;
        if (step == 1) {
            leg(10, 12, 11, back, 26);
            leg(7, 5, 3, front, 27);
        } else {
            leg(7, 5, 3, front, 27);
            leg(10, 12, 11, back, 26);
        }
    }
    drawBody(frame, look, 6, 13, false);
    frame.hline(6, 7, 15, look.collar);
    // Head in profile.
    frame.fillEllipse(4, 2, 12, 11, look.hair);
    frame.fillRect(4, 7, 7, 7, look.skin);
    frame.hline(5, 10, 13, look.skin);
    frame.put(4, 13, Colour::Clear);
    frame.fillRect(11, 6, 5, 7, look.hair);
    frame.hline(4, 9, 7, look.hair);
    frame.put(4, 8, look.hair);
    frame.put(7, 8, look.hair);
    frame.put(3, 11, look.skin);
    frame.vline(6, 10, 11, Colour::Ink);
    frame.put(5, 13, look.skinShade);
    frame.vline(11, 10, 11, look.skinShade);
    frame.put(11, 9, look.skin);
    frame.hline(7, 10, 3, look.hairLight);
    frame.hline(12, 14, 5, look.hairLight);
    frame.vline(14, 7, 11, darker(look.hair));
    frame.hline(8, 10, 14, look.skinShade);
    // The near arm swings against the legs.
    int handX = 9;
    int handY = 22;
    if (step == 1) {
        handX = 6;
        handY = 21;
    } else if (step == 3) {
        handX = 12;
        handY = 21;
    }
    // The arm is two parallel lines from the shoulder to the row above the hand. The shoulder
    // highlight is put afterwards so that the line does not cover it.
    frame.line(9, 16, handX, handY - 1, look.coatDark);
    frame.line(10, 16, handX + 1, handY - 1, look.coatDark);
    frame.put(9, 16, Colour::Sky);
    frame.fillRect(handX, handY, 2, 1, look.skin);
}

Canvas drawWalkFrame(const Look& look, Facing facing, int step)
{
    Canvas frame(frameWidth, frameHeight);
    // Left and right share one drawing. Up differs from Down only by the back seam lines and the
    // back of the head.
    if (facing == Left || facing == Right) {
        drawSideFrame(frame, look, step);
    } else {
        drawFrontLegs(frame, look, step);
        drawBody(frame, look, 5, 14, facing == Down);
        if (facing == Up) {
            frame.vline(9, 17, 20, look.coatDark);
            frame.hline(7, 12, 15, look.coatDark);
        }
        drawFrontArms(frame, look, step);
        if (facing == Down)
            drawFrontHead(frame, look);
        else
            drawBackHead(frame, look);
    }
    frame.outline(Colour::Ink);
    // The frame is mirrored after outlining, so the outline flips along with the figure. It is
    // copied into a fresh canvas because blit cannot read and write the same canvas.
    if (facing == Right) {
        Canvas mirrored(frameWidth, frameHeight);
        mirrored.blit(frame, 0, 0, true);
        return mirrored;
    }
    return frame;
}

bool drawPlayerSheet(const std::string& files)
{
    // The sheet is 80 x 120 canvas pixels and is saved at 160 x 240. The frame for row 2, step 1
    // sits at (20, 60).
    Canvas sheet(4 * frameWidth, 4 * frameHeight);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            sheet.blit(drawWalkFrame(playerLook, static_cast<Facing>(row), column), column * frameWidth,
                       row * frameHeight);
    return sheet.save(files + "global/player.png", 2);
}

// A speech bubble whose tail points at the middle of the bottom edge.
Canvas bubble()
{
    // The body is a 10 x 8 white box with its four corner pixels cleared. It has a silver shadow
    // row and a two-row tail under the middle of the bottom edge, and it leaves a one-pixel clear
    // border so the outline fits inside the 12 x 12 canvas.
    Canvas emote(12, 12);
    emote.fillRect(1, 1, 10, 8, Colour::White);
    emote.put(1, 1, Colour::Clear);
    emote.put(10, 1, Colour::Clear);
    emote.put(1, 8, Colour::Clear);
    emote.put(10, 8, Colour::Clear);
    emote.hline(2, 9, 8, Colour::Silver);
    emote.put(9, 7, Colour::Silver);
    emote.hline(5, 6, 9, Colour::White);
    emote.put(6, 10, Colour::White);
    return emote;
}

bool drawEmotes(const std::string& files)
{
    // The sheet has four 12 x 12 cells. Each emote is outlined on its own canvas before it is
    // copied in, so the ink stays within its own cell. The heart is copied in one row lower, at
    // (12, 13).
    Canvas sheet(24, 24);

    Canvas dots = bubble();
    for (int x : {2, 5, 8})
        dots.fillRect(x, 4, 2, 2, Colour::Ink);
    dots.outline(Colour::Ink);
    sheet.blit(dots, 0, 0);

    Canvas alarm = bubble();
    alarm.fillRect(5, 2, 2, 4, Colour::Red);
    alarm.fillRect(5, 7, 2, 1, Colour::Red);
    alarm.put(5, 2, Colour::RedDark);
    alarm.outline(Colour::Ink);
    sheet.blit(alarm, 12, 0);

    Canvas question = bubble();
    question.hline(4, 7, 2, Colour::Blue);
    question.put(3, 3, Colour::Blue);
    question.put(8, 3, Colour::Blue);
    question.put(7, 4, Colour::Blue);
    question.put(6, 5, Colour::Blue);
    question.put(5, 5, Colour::Blue);
    question.put(5, 7, Colour::Blue);
    question.put(6, 7, Colour::Blue);
    question.outline(Colour::Ink);
    sheet.blit(question, 0, 12);

    Canvas heart(12, 12);
    heart.fillRect(2, 2, 3, 5, Colour::Red);
    heart.fillRect(7, 2, 3, 5, Colour::Red);
    heart.fillRect(1, 3, 10, 3, Colour::Red);
    heart.fillRect(3, 3, 6, 5, Colour::Red);
    heart.fillRect(4, 8, 4, 1, Colour::Red);
    heart.fillRect(5, 9, 2, 1, Colour::RedDark);
    heart.hline(3, 8, 7, Colour::RedDark);
    heart.put(9, 6, Colour::RedDark);
    heart.put(2, 3, Colour::White);
    heart.put(3, 2, Colour::Cream);
    heart.outline(Colour::Ink);
    sheet.blit(heart, 12, 13);
    return sheet.save(files + "global/emotes.png", 2);
}

} // namespace

bool drawPortraits(const std::string& files);

bool drawCharacterPictures(const std::string& files)
{
    // Each drawer runs even if an earlier one failed, because the call sits to the left of &&. The
    // result is true only when all three succeed.
    bool good = drawPlayerSheet(files);
    good = drawEmotes(files) && good;
    good = drawPortraits(files) && good;
    return good;
}
