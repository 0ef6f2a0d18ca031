/*
 * Tests TextSelector through a subclass built with the inventory list's sizes, which records every
 * onSelect together with the selection current during the call, and every onActivate. The tests
 * drive onKeyPressed directly and check selection, line colours, positions, visibility, and that
 * setLines resets the selection silently. The held-key test resets the shared Keyboard source
 * before and after.
 */
#include "scene/text_selector.hpp"

#include "base/keyboard.hpp"
#include "support/test_environment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Key = sf::Keyboard::Key;

// A selector that records what it reports, with the inventory list's sizes.
class RecordingSelector final : public TextSelector {
public:
    RecordingSelector() : TextSelector(20.f, 2.0f) {}
    // Storing selected along with the index shows whether the report came before the new selection
    // was stored.
    void onSelect(unsigned index) override { selects.push_back({index, selected}); }
    void onActivate(unsigned index) override { activations.push_back(index); }

    // The equality and stream operators let EXPECT_EQ compare whole vectors of these records and
    // print them when they differ.
    struct Select {
        unsigned index;
        unsigned selectedDuringCall;
        bool operator==(const Select& other) const
        {
            return index == other.index && selectedDuringCall == other.selectedDuringCall;
        }
    };
    std::vector<Select> selects;
    std::vector<unsigned> activations;
};

std::ostream& operator<<(std::ostream& out, const RecordingSelector::Select& select)
{
    return out << "onSelect(" << select.index << ") while " << select.selectedDuringCall;
}

TEST(TextSelector, SharedColoursAreDarkRedAndBlack)
{
    EXPECT_EQ(selectedLineColor, sf::Color(180, 0, 0, 255));
    EXPECT_EQ(normalLineColor, sf::Color(0, 0, 0, 255));
}

TEST(TextSelector, SetLinesSelectsTheFirstLineWithoutReportingIt)
{
    RecordingSelector selector;
    selector.setLines({"one", "two", "three"});
    selector.onKeyPressed(Key::Down);
    // After Down moved the selection to 1, new lines bring the selection back to 0 with the
    // colours reset. The only recorded selection is the one from the key press.
    selector.setLines({"a", "b"});
    ASSERT_EQ(selector.lines.size(), 2u);
    EXPECT_EQ(selector.selected, 0u);
    EXPECT_EQ(selector.lines[0].getString().toAnsiString(), "a");
    EXPECT_EQ(selector.lines[0].getFillColor(), selectedLineColor);
    EXPECT_EQ(selector.lines[1].getFillColor(), normalLineColor);
    EXPECT_EQ(selector.lines[1].getCharacterSize(), 20u);
    EXPECT_EQ(selector.selects.size(), 1u) << "only the key press reported a selection";
}

TEST(TextSelector, AnEmptyListKeepsTheLinesAndTheSelection)
{
    RecordingSelector selector;
    selector.setLines({"one", "two"});
    selector.onKeyPressed(Key::S);
    selector.setLines({});
    ASSERT_EQ(selector.lines.size(), 2u);
    EXPECT_EQ(selector.lines[1].getString().toAnsiString(), "two");
    EXPECT_EQ(selector.selected, 1u);
    EXPECT_EQ(selector.lines[1].getFillColor(), selectedLineColor);
}

TEST(TextSelector, MovesWithoutWrappingAndReportsBeforeStoring)
{
    RecordingSelector selector;
    selector.setLines({"one", "two", "three"});
    for (Key key : {Key::Up, Key::W, Key::Down, Key::S, Key::Down, Key::S, Key::W, Key::X})
        selector.onKeyPressed(key);
    const std::vector<RecordingSelector::Select> expected = {{1, 0}, {2, 1}, {1, 2}};
    EXPECT_EQ(selector.selects, expected);
    EXPECT_EQ(selector.selected, 1u);
    EXPECT_TRUE(selector.activations.empty());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(selector.lines[i].getFillColor(), i == 1 ? selectedLineColor : normalLineColor);
}

TEST(TextSelector, ZAndEnterBothActivateTheSelectedLine)
{
    // Each key gets a fresh selector, so the two checks cannot affect each other.
    for (Key key : {Key::Z, Key::Enter}) {
        SCOPED_TRACE(static_cast<int>(key));
        RecordingSelector selector;
        selector.setLines({"one", "two", "three"});
        selector.onKeyPressed(Key::Down);
        selector.onKeyPressed(Key::Down);
        selector.onKeyPressed(key);
        EXPECT_EQ(selector.activations, std::vector<unsigned>{2});
        EXPECT_EQ(selector.selected, 2u);
    }
}

TEST(TextSelector, RepeatsOfAHeldKeyPickNothing)
{
    Keyboard::setSource({});
    RecordingSelector selector;
    selector.setLines({"one", "two", "three"});
    const auto handOver = [&](Key key) {
        Keyboard::noteEvent(keyEvent(key));
        selector.onKeyPressed(key);
    };
    handOver(Key::Z);
    handOver(Key::Z);   // auto-repeat
    handOver(Key::S);
    handOver(Key::S);   // a held S moves on
    EXPECT_EQ(selector.selected, 2u);
    handOver(Key::Z);
    EXPECT_EQ(selector.activations, std::vector<unsigned>{0});
    Keyboard::noteEvent(keyEvent(Key::Z, sf::Event::KeyReleased));
    handOver(Key::Z);
    EXPECT_EQ(selector.activations, (std::vector<unsigned>{0, 2}));
    Keyboard::setSource({});
}

TEST(TextSelector, ALineMarkedByAHyphenShowsOnlyWhileSelected)
{
    RecordingSelector selector;
    // The second and fourth lines both carry hyphens in their fourth and later characters and
    // start hidden. "-- Mar" and the four-character "abc-" show.
    selector.setLines({"-- Mar", "-- --------", "abc-", "05 --------"});
    EXPECT_TRUE(selector.isLineShown(0));
    EXPECT_FALSE(selector.isLineShown(1));
    EXPECT_TRUE(selector.isLineShown(2)) << "a line shorter than five characters always shows";
    EXPECT_FALSE(selector.isLineShown(3));

    selector.onKeyPressed(Key::Down);
    EXPECT_TRUE(selector.isLineShown(1));
    EXPECT_EQ(selector.lines[1].getFillColor(), selectedLineColor);
    selector.onKeyPressed(Key::Up);
    EXPECT_FALSE(selector.isLineShown(1));
}

TEST(TextSelector, TenLinesStandCharacterSizeTimesSpacingApart)
{
    RecordingSelector selector;
    selector.setLines(std::vector<std::string>(10, "-- --------"));
    selector.setPosition(120.f, 140.f);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(selector.lines[i].getPosition(), sf::Vector2f(120.f, 140.f + 40.f * static_cast<float>(i)));
    EXPECT_FLOAT_EQ(selector.lines[9].getPosition().y, 500.f);
}

TEST(TextSelector, AListWithoutLinesIgnoresKeys)
{
    RecordingSelector selector;
    // Before any setLines call there are no lines, so no key produces a callback.
    for (Key key : {Key::Enter, Key::Down, Key::Up})
        selector.onKeyPressed(key);
    EXPECT_TRUE(selector.activations.empty());
    EXPECT_TRUE(selector.selects.empty());
}

}  // namespace
