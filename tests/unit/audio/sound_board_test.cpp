#include "audio/sound_board.hpp"

#include "scene/mute_note_scene.hpp"
#include "core/game.hpp"
#include "scene/video_like_scene.hpp"
#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(SoundBoard, AFootLandsWhenTheWalkEntersColumnOneOrThree)
{
    struct Case {
        float before, after;
        bool lands;
    };
    const float column = 0.2f;
    const Case cases[] = {
        {0.f, 0.1f, false},     // still in column 0
        {0.19f, 0.21f, true},   // into column 1
        {0.21f, 0.39f, false},  // inside column 1
        {0.39f, 0.41f, false},  // into column 2
        {0.59f, 0.61f, true},   // into column 3
        {0.79f, 0.81f, false},  // the cycle starts again at column 4 = 0
        {0.99f, 1.01f, true},   // column 5 = 1 of the second cycle
        {0.3f, 0.3f, false},    // a frame that advanced nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundBoard::footLands(c.before, c.after, column), c.lands) << c.before << " -> " << c.after;

    // Walking steadily for 4 s in 60 frames a second: two steps every 0.8 s cycle.
    int steps = 0;
    for (int frame = 0; frame < 240; ++frame)
        steps += SoundBoard::footLands(frame / 60.f, (frame + 1) / 60.f, column) ? 1 : 0;
    EXPECT_EQ(steps, 10);
}

TEST(SoundBoard, WithoutADeviceEveryCallIsQuiet)
{
    // The unit tests never start the board: exactly a machine without a card.
    ASSERT_FALSE(SoundBoard::active());
    TempGameDir game;
    CapturedStream errors(std::cerr);
    SoundBoard::play(SoundEffect::Bell);
    SoundBoard::playMusic("title");
    SoundBoard::enterRoom("quorvin_courtyard");
    SoundBoard::setSpeaker("anna");
    SoundBoard::revealed("BONG! Hello", 0);
    SoundBoard::footstep();
    SoundBoard::walked(0.19f, 0.21f, 0.2f);
    SoundBoard::update();
    EXPECT_EQ(errors.text(), "");
    EXPECT_FALSE(SoundBoard::active());
}

// A scene that notes its keys and may be typing a name.
class TypingScene : public VideoLikeScene {
public:
    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
    void update(float) override {}
    void onKeyPressed(sf::Keyboard::Key key) override { keys.push_back(key); }
    bool takesTypedText() const override { return typing; }

    bool typing = false;
    std::vector<sf::Keyboard::Key> keys;
};

int muteNotes(const Game& game)
{
    int count = 0;
    for (const auto& overlay : game.overlayList())
        count += dynamic_cast<const MuteNoteScene*>(overlay.get()) ? 1 : 0;
    return count;
}

TEST(SoundBoard, MMutesAndUnmutesWithANoteExceptWhileANameIsTyped)
{
    TempGameDir dir;
    Game game{Game::Headless{}};
    auto owned = std::make_unique<TypingScene>();
    TypingScene* const scene = owned.get();
    game.start(std::move(owned));
    const bool mutedBefore = SoundBoard::muted();

    game.frame({keyEvent(sf::Keyboard::M)}, 0.01f);
    EXPECT_NE(SoundBoard::muted(), mutedBefore);
    ASSERT_EQ(muteNotes(game), 1);
    const auto* note = dynamic_cast<const MuteNoteScene*>(game.overlayList().back().get());
    EXPECT_EQ(note->label().getString().toAnsiString(), SoundBoard::muted() ? "Sound off" : "Sound on");

    scene->typing = true;
    game.frame({keyEvent(sf::Keyboard::M)}, 0.01f);
    EXPECT_NE(SoundBoard::muted(), mutedBefore) << "an 'm' in a name is a letter";
    EXPECT_EQ(muteNotes(game), 1);

    scene->typing = false;
    game.frame({keyEvent(sf::Keyboard::M)}, 0.01f);
    EXPECT_EQ(SoundBoard::muted(), mutedBefore);
    EXPECT_EQ(muteNotes(game), 2);
    // The scene still gets every M, as it did before there was sound.
    EXPECT_EQ(scene->keys.size(), 3u);

    // The notes slide away on their own.
    for (int i = 0; i < 200; ++i)
        game.frame({}, 0.02f);
    EXPECT_EQ(muteNotes(game), 0);
}
}
