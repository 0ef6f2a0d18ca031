#pragma once
#include "dialogue/basic_speech_scene.hpp"

#include <string>

// A full-window scene that plays the sequence file "Files/sequences/<name>.txt"
// in light text on the black background, with the speaker's portrait above
// the text. What happens when the sequence ends is up to each cut-scene.
class SpeechCutScene : public BasicSpeechScene {
public:
    explicit SpeechCutScene(const std::string& name);

    void layoutMainText(sf::Text& text) override;
    void layoutChoice(int index, sf::Text& text) override;
    void layoutEntryText(sf::Text& text) override;
    void placeFace(Face& portrait) override;

    // The sequence file this scene plays.
    static std::string sequencePath(const std::string& name);
};
