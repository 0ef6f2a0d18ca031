/*
 * Draws each character's talking portrait as a closed-mouth and an open-mouth 32 x 32 frame, saved
 * side by side in one 64 x 32 sheet. A Person record holds the colours and flags. drawPersonFrame
 * paints it back to front (hair behind, shoulders, head, features, front hair, then collar piece,
 * pearls, moustache and hat), so later layers cover earlier ones, and traces the ink outline last.
 * The robot frame is painted by hand in the same way. drawPortraits builds the people, draws both
 * frames of each and writes the sheets under characters/ of the folder it is given.
 */
#include "ornaments.hpp"
#include "pictures.hpp"

// Talking portraits: two 32 x 32 frames side by side, the second with the
// mouth open. The game shows them 3 times enlarged, standing on the middle of
// their bottom edge.

namespace {

// Picks the fringe shape. Bun also adds long hair behind the face, longer side locks and a
// parting, and gets a brooch instead of the red tie.
enum class Hair { Short, Spiky, Bun };

// Filled positionally by drawPortraits in field order, from skin to freckles; the last three flags
// stay false unless set afterwards.
struct Person {
    Colour skin, skinShade, hair, hairLight, clothes, clothesDark, collar;
    Hair style;
    bool glasses;
    bool freckles;
    bool strawHat = false;
    bool moustache = false;
    bool pearls = false;
};

void drawShoulders(Canvas& face, const Person& person)
{
    // Clothes fill the bottom of the frame. Only clothes-coloured pixels in columns 22 to 29, rows
    // 23 to 31, then take the dark shade, shading the right shoulder without touching anything
    // else there.
    face.fillEllipse(3, 23, 26, 18, person.clothes);
    for (int y = 23; y < 32; ++y)
        for (int x = 22; x < 30; ++x)
            if (face.at(x, y) == person.clothes)
                face.put(x, y, person.clothesDark);
    // A short stripe whose colour follows the collar: Leaf beside a Cream collar, Sky beside any
    // other.
    face.hline(8, 12, 24, person.collar == Colour::Cream ? Colour::Leaf : Colour::Sky);
    // The neck covers the shoulders, and the collar lines then cross its lower rows; the head,
    // drawn next, covers its top.
    face.fillRect(13, 20, 6, 6, person.skinShade);
    // Collar: a light V around the neck.
    face.line(11, 24, 15, 28, person.collar);
    face.line(12, 24, 15, 27, person.collar);
    face.line(20, 24, 16, 28, person.collar);
    face.line(19, 24, 16, 27, person.collar);
}

void drawHead(Canvas& face, const Person& person)
{
    // The head oval, then 2 x 3 ears at columns 6 to 7 and 24 to 25, each with one shaded pixel.
    face.fillEllipse(8, 5, 16, 18, person.skin);
    face.fillRect(6, 13, 2, 3, person.skin);
    face.fillRect(24, 13, 2, 3, person.skin);
    face.put(6, 14, person.skinShade);
    face.put(25, 14, person.skinShade);
    // Shade on the right cheek and under the chin.
    face.vline(23, 12, 18, person.skinShade);
    face.vline(22, 17, 19, person.skinShade);
    face.hline(13, 18, 22, person.skinShade);
}

void drawFeatures(Canvas& face, const Person& person, bool mouthOpen)
{
    // Eyes with a glint, brows, nose.
    face.fillRect(11, 12, 2, 3, Colour::Ink);
    face.fillRect(19, 12, 2, 3, Colour::Ink);
    // Each 2 x 3 ink eye gets a white glint in its top-right pixel. The brows sit two rows above,
    // in darker(person.hair).
    face.put(12, 12, Colour::White);
    face.put(20, 12, Colour::White);
    face.hline(10, 12, 10, darker(person.hair));
    face.hline(19, 21, 10, darker(person.hair));
    face.put(16, 16, person.skinShade);
    face.put(15, 17, person.skinShade);
    if (person.freckles)
        for (int x : {9, 11, 20, 22})
            face.put(x, 16, person.skinShade);
    // Open: rows 19 to 21 of columns 14 to 17 go dark, with a RedDark tongue on row 20 and corners
    // one column out on row 19. Closed: a single WoodDark line, with shaded corners a row higher.
    if (mouthOpen) {
        face.hline(14, 17, 19, Colour::Shadow);
        face.hline(14, 17, 20, Colour::Shadow);
        face.hline(15, 16, 20, Colour::RedDark);
        face.hline(15, 16, 21, Colour::Shadow);
        face.put(13, 19, Colour::SkinShade);
        face.put(18, 19, Colour::SkinShade);
    } else {
        face.hline(14, 17, 19, Colour::WoodDark);
        face.put(13, 18, person.skinShade);
        face.put(18, 18, person.skinShade);
    }
    // A 5 x 5 ink frame around each eye, a bridge on row 12 and arms at columns 8 and 23; a second
    // white pixel on each lens adds a reflection.
    if (person.glasses) {
        face.frameRect(9, 11, 5, 5, Colour::Ink);
        face.frameRect(18, 11, 5, 5, Colour::Ink);
        face.hline(14, 17, 12, Colour::Ink);
        face.put(8, 12, Colour::Ink);
        face.put(23, 12, Colour::Ink);
        face.put(10, 12, Colour::White);
        face.put(19, 12, Colour::White);
    }
}

void drawHairBack(Canvas& face, const Person& person)
{
    // Only Bun has hair behind the head. It is drawn before the shoulders and head, so only the
    // parts outside them stay visible.
    if (person.style == Hair::Bun) {
        // Long hair framing the face, down to the chin.
        face.fillEllipse(6, 5, 20, 19, person.hair);
        face.fillEllipse(11, 0, 10, 6, person.hair);
        face.hline(13, 16, 1, person.hairLight);
        face.put(12, 2, person.hairLight);
        face.hline(11, 20, 5, darker(person.hair));
    }
}

void drawHairFront(Canvas& face, const Person& person)
{
    // The cap of hair over the forehead; its lower edge is the fringe.
    auto fringe = [&](int x) {
        // Returns the first bare row of a middle column. Short gives 10, or 11 where x % 4 == 1;
        // Spiky gives 12 on every third column. Bun gives 8 at the parting (columns 15 and 16),
        // dropping a row every three columns to 11 at x = 6 and x = 25.
        switch (person.style) {
        case Hair::Short: return 10 + ((x % 4) == 1 ? 1 : 0);
        case Hair::Spiky: return 10 + ((x % 3) == 0 ? 2 : 0);
        case Hair::Bun: return x < 16 ? 8 + (16 - x) / 3 : 8 + (x - 15) / 3;
        }
        // Reached only for a value outside the three styles, so the lambda always returns a row.
        return 10;
    };
    for (int y = 0; y < 20; ++y)
        for (int x = 6; x < 26; ++x) {
            // On Spiky hair, every fourth column above row 8 reaches 10.8 instead of 9.5, raising
            // tufts past the round cap centred on (16, 12).
            const bool tuft = person.style == Hair::Spiky && y < 8 && (x % 4) == 0;
            const double reach = tuft ? 10.8 : 9.5;
            const double dx = (x + 0.5 - 16.0) / reach;
            const double dy = (y + 0.5 - 12.0) / reach;
            if (dx * dx + dy * dy > 1.0)
                continue;
            // Columns left of 9 and right of 22 hang down as side locks to row 14, or to row 21
            // for the Bun's long hair; the middle stops at the fringe.
            const bool side = x < 9 || x > 22;
            const int bottom = side ? (person.style == Hair::Bun ? 21 : 14) : fringe(x);
            if (y < bottom)
                face.put(x, y, person.hair);
        }
    // Shine and strands.
    face.hline(10, 14, 4, person.hairLight);
    face.hline(9, 10, 5, person.hairLight);
    face.put(17, 4, person.hairLight);
    face.vline(21, 5, 8, darker(person.hair));
    face.vline(23, 9, 13, darker(person.hair));
    // A dark line down the middle marks the Bun's parting.
    if (person.style == Hair::Bun)
        face.vline(16, 3, 7, darker(person.hair));
}

Canvas drawPersonFrame(const Person& person, bool mouthOpen)
{
    Canvas face(32, 32);
    // Back to front, so each step paints over the earlier ones. A low fringe thus covers parts of
    // the brows, and the outline must come last to trace the finished shape.
    drawHairBack(face, person);
    drawShoulders(face, person);
    drawHead(face, person);
    drawFeatures(face, person, mouthOpen);
    drawHairFront(face, person);
    // Bun wears a 2 x 2 brooch; every other style gets a 2 x 4 red tie at columns 15 to 16.
    if (person.style == Hair::Bun) {
        // A brass brooch on the teacher's collar.
        face.fillRect(15, 28, 2, 2, Colour::Gold);
        face.put(16, 29, Colour::BrassDark);
    } else {
        face.fillRect(15, 26, 2, 4, Colour::Red);
        face.put(16, 29, Colour::RedDark);
    }
    // Six pearls on every second column from 10 to 20, sagging in the middle: rows 23, 23, 24, 25,
    // 24, 23.
    if (person.pearls)
        for (int x = 10; x <= 21; x += 2)
            face.put(x, 23 + (x > 12 && x < 19 ? 1 : 0) + (x > 14 && x < 17 ? 1 : 0), Colour::White);
    if (person.moustache) {
        // A bushy moustache under the nose; the open mouth still shows below it.
        face.hline(12, 19, 18, person.hairLight);
        // With the mouth open, the dark row moves up to 18 over the light one, leaving rows 19 to
        // 21 of the open mouth visible.
        face.hline(11, 20, 19 - (mouthOpen ? 1 : 0), person.hair);
        face.put(11, 18, person.hair);
        face.put(20, 18, person.hair);
    }
    if (person.strawHat) {
        // A wide straw brim over the forehead and a crown with a red band.
        face.fillEllipse(2, 5, 28, 8, Colour::Tan);
        face.fillEllipse(4, 6, 24, 5, Colour::Parchment);
        face.fillRect(9, 0, 14, 8, Colour::Parchment);
        face.fillEllipse(9, -2, 14, 6, Colour::Parchment);
        face.hline(9, 22, 6, Colour::Red);
        face.hline(9, 22, 7, Colour::RedDark);
        for (int x = 10; x < 22; x += 3)
            face.vline(x, 1, 5, Colour::Tan);
        face.hline(4, 27, 10, Colour::WoodLight);
    }
    // Traced last, so the ink edge follows everything drawn above, hat and moustache included.
    face.outline(Colour::Ink);
    return face;
}

Canvas drawRobotFrame(bool mouthOpen)
{
    Canvas face(32, 32);
    // Brass shoulders with a window onto the pendulum that ticks inside.
    face.fillEllipse(2, 24, 28, 16, Colour::Brass);
    face.fillRect(17, 26, 12, 6, Colour::BrassDark);
    face.fillEllipse(2, 24, 15, 16, Colour::Brass);
    face.hline(7, 12, 25, Colour::Gold);
    // A dark window framed in ink, with a Silver rod on column 15 and a Gold bob on rows 29 to 30.
    face.fillRect(13, 26, 6, 6, Colour::Shadow);
    face.frameRect(12, 25, 8, 8, Colour::Ink);
    face.vline(15, 26, 29, Colour::Silver);
    face.fillRect(14, 29, 3, 2, Colour::Gold);
    drawRivet(face, 5, 27);
    drawRivet(face, 24, 27);
    face.fillRect(13, 22, 6, 3, Colour::Grey);
    face.hline(13, 18, 23, Colour::Slate);
    // Ear bolts.
    face.fillRect(4, 13, 3, 5, Colour::Grey);
    face.vline(4, 13, 17, Colour::Silver);
    face.fillRect(25, 13, 3, 5, Colour::Grey);
    face.vline(27, 13, 17, Colour::Slate);
    // The head: a riveted brass box.
    face.fillRect(7, 8, 18, 15, Colour::Brass);
    face.hline(8, 23, 8, Colour::Gold);
    face.vline(7, 9, 21, Colour::Gold);
    face.vline(24, 9, 22, Colour::BrassDark);
    face.hline(8, 24, 22, Colour::BrassDark);
    face.put(7, 8, Colour::Clear);
    face.put(24, 8, Colour::Clear);
    face.put(7, 22, Colour::Clear);
    face.put(24, 22, Colour::Clear);
    drawRivet(face, 8, 19);
    drawRivet(face, 21, 19);
    // Lens eyes.
    for (int x : {9, 17}) {
        face.fillEllipse(x, 10, 6, 6, Colour::Ink);
        face.fillEllipse(x + 1, 11, 4, 4, Colour::Sky);
        face.put(x + 2, 12, Colour::White);
        face.put(x + 3, 13, Colour::Blue);
    }
    // The grille of the speaker: open, it shows the red glow inside.
    if (mouthOpen) {
        face.fillRect(11, 17, 10, 5, Colour::Shadow);
        face.frameRect(11, 17, 10, 5, Colour::Ink);
        face.hline(13, 18, 19, Colour::RedDark);
        face.hline(14, 17, 20, Colour::Red);
        for (int x = 12; x < 20; x += 2) {
            face.put(x, 18, Colour::Silver);
            face.put(x + 1, 20, Colour::Grey);
        }
    } else {
        face.fillRect(11, 18, 10, 3, Colour::BrassDark);
        face.frameRect(11, 18, 10, 3, Colour::Ink);
        for (int x = 13; x < 20; x += 2)
            face.put(x, 19, Colour::Ink);
    }
    // The janitor's cap.
    face.fillEllipse(8, 1, 16, 10, Colour::Blue);
    face.hline(10, 15, 2, Colour::Sky);
    face.fillRect(6, 7, 20, 2, Colour::SlateDark);
    face.hline(6, 25, 7, Colour::Slate);
    face.fillRect(15, 3, 2, 2, Colour::Gold);
    face.outline(Colour::Ink);
    return face;
}

bool savePortrait(const std::string& path, const Canvas& closed, const Canvas& open)
{
    // The closed frame fills x 0 to 31 and the open frame x 32 to 63; the result is whatever save
    // returns.
    Canvas sheet(64, 32);
    sheet.blit(closed, 0, 0);
    sheet.blit(open, 32, 0);
    return sheet.save(path);
}

} // namespace

bool drawPortraits(const std::string& files)
{
    // Positional in Person field order: skin, shade, hair, hair light, clothes, clothes dark,
    // collar, style, glasses, freckles.
    const Person player = {Colour::Skin,  Colour::SkinShade, Colour::WoodDark, Colour::Wood,
                           Colour::Blue,  Colour::SlateDark, Colour::White,    Hair::Short, false, false};
    const Person milo = {Colour::Skin, Colour::SkinShade, Colour::Brass,  Colour::Gold,
                         Colour::Blue, Colour::SlateDark, Colour::White, Hair::Spiky, false, true};
    const Person anna = {Colour::Skin,  Colour::SkinShade, Colour::RedDark, Colour::Red,
                         Colour::Green, Colour::GreenDark, Colour::Cream,   Hair::Bun, true, false};
    // Mrs. Vell, the librarian: silver bun, spectacles, plum cardigan and pearls.
    Person librarian = {Colour::Skin, Colour::SkinShade, Colour::Silver, Colour::White,
                        Colour::RedDark, Colour::Shadow, Colour::Cream, Hair::Bun, true, false};
    librarian.pearls = true;
    // Vasile, the gardener: straw hat, grey moustache, green work shirt.
    Person gardener = {Colour::SkinShade, Colour::Wood, Colour::Grey, Colour::Silver,
                       Colour::Green, Colour::GreenDark, Colour::Tan, Hair::Short, false, true};
    gardener.strawHat = true;
    gardener.moustache = true;
    const std::string folder = files + "characters/";
    // Each save is evaluated before `&& good`, so one failed write does not stop the later
    // portraits; the result is false if any save failed.
    bool good = savePortrait(folder + "player_face.png", drawPersonFrame(player, false), drawPersonFrame(player, true));
    good = savePortrait(folder + "milo_face.png", drawPersonFrame(milo, false), drawPersonFrame(milo, true)) && good;
    good = savePortrait(folder + "anna_face.png", drawPersonFrame(anna, false), drawPersonFrame(anna, true)) && good;
    good = savePortrait(folder + "librarian_face.png", drawPersonFrame(librarian, false),
                        drawPersonFrame(librarian, true)) && good;
    good = savePortrait(folder + "gardener_face.png", drawPersonFrame(gardener, false),
                        drawPersonFrame(gardener, true)) && good;
    good = savePortrait(folder + "pendulator_face.png", drawRobotFrame(false), drawRobotFrame(true)) && good;
    return good;
}
