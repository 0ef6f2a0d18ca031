#pragma once
// Helpers for the dialogue tests: a readable picture of a parsed sequence, a
// save to play with, a headless game, and the shared font.
#include "core/game.hpp"
#include "scene/shared_resources.hpp"
#include "dialogue/sequence_node.hpp"
#include "save/save_game.hpp"
#include "scene/scene.hpp"
#include "support/test_environment.hpp"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A compact text of a parsed tree, for comparing whole trees in one line:
// [ ... ] block, T(text), C(prompt){choice:[branch]}..., A(record lines|...),
// #(command), ?(prompt->target), :{[branch]}...
inline std::string describe(const SequenceNode& node)
{
    switch (node.kind) {
    case NodeKind::Block: {
        std::string text = "[";
        const auto& block = static_cast<const BlockNode&>(node);
        for (std::size_t i = 0; i < block.children.size(); ++i)
            text += (i ? " " : "") + describe(*block.children[i]);
        return text + "]";
    }
    case NodeKind::Text:
        return "T(" + static_cast<const TextNode&>(node).text + ")";
    case NodeKind::Choice: {
        const auto& choice = static_cast<const ChoiceNode&>(node);
        std::string text = "C(" + choice.prompt + ")";
        for (std::size_t i = 0; i < choice.choices.size(); ++i)
            text += "{" + choice.choices[i] + ":" + describe(choice.branches[i]) + "}";
        return text;
    }
    case NodeKind::Action: {
        std::string text = "A(";
        const auto& lines = static_cast<const ActionNode&>(node).action->lines;
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i ? "|" : "") + lines[i];
        return text + ")";
    }
    case NodeKind::Command:
        return "#(" + static_cast<const CommandNode&>(node).command + ")";
    case NodeKind::Input: {
        const auto& input = static_cast<const InputNode&>(node);
        return "?(" + input.prompt + "->" + input.target + ")";
    }
    case NodeKind::Condition: {
        std::string text = ":";
        for (const BlockNode& branch : static_cast<const ConditionNode&>(node).branches)
            text += "{" + describe(branch) + "}";
        return text;
    }
    }
    return "?";
}

// A game folder of its own with an empty save "t" as currentSave (loaded from
// a folder that does not exist, so it holds no variables).
class PlayingSave {
public:
    explicit PlayingSave(bool linkAssets = false) : dir(linkAssets)
    {
        setCurrentSave(std::make_unique<SaveGame>("t", true));
    }
    ~PlayingSave()
    {
        clearCurrentSave();
    }
    PlayingSave(const PlayingSave&) = delete;
    PlayingSave& operator=(const PlayingSave&) = delete;

    SaveGame& save() { return *currentSave; }

    TempGameDir dir;
};

// A scene that does nothing, to stand at the bottom of a headless game's stack.
class IdleScene final : public Scene {
public:
    void draw(sf::RenderTarget&, sf::RenderStates) const override {}
    void update(float) override { ++updates; }
    void onResize(unsigned, unsigned) override {}
    int updates = 0;
};

// A headless game that is `theGame` while it lives, with `first` as its first scene.
class HeadlessGame {
public:
    explicit HeadlessGame(std::unique_ptr<Scene> first = std::make_unique<IdleScene>()) { game.start(std::move(first)); }
    ~HeadlessGame() { theGame = nullptr; }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Game game{Game::Headless{}};
};

// Types text into a scene as the window hands it over: each character comes
// after the press event of its key (a key the game has no code for, so each
// press is fresh whatever was typed before).
inline void typeText(Scene& scene, const std::string& text)
{
    for (char c : text) {
        Keyboard::noteEvent(keyEvent(sf::Keyboard::Unknown));
        scene.onTextEntered(static_cast<std::uint32_t>(static_cast<unsigned char>(c)));
    }
}

// Makes sure the game font is loaded (from the built game folder), so texts have a size.
inline void ensureGameFont()
{
    if (!gameFont)
        gameFont = new sf::Font;
    if (gameFont->getInfo().family.empty())
        gameFont->loadFromFile(std::string(QP_GAME_DIR) + "/Files/other/FFFForward.TTF");
}

// The printable character that the game font draws widest at `size` (the font must be loaded).
inline char widestLetter(unsigned size)
{
    char widest = 'W';
    for (char c = 33; c < 127; ++c)
        if (gameFont->getGlyph(static_cast<std::uint32_t>(c), size, false).advance >
            gameFont->getGlyph(static_cast<std::uint32_t>(widest), size, false).advance)
            widest = c;
    return widest;
}

// How far a text reaches to the right.
inline float rightEnd(const sf::Text& text)
{
    const sf::FloatRect bounds = text.getLocalBounds();
    return text.getPosition().x + bounds.left + bounds.width;
}

