/*
 * Feeds line lists to parseSequence and compares the describe text of the resulting tree, the
 * trace that condition entries print and the reports written to standard error. Table-driven cases
 * go through checkCases. Separate tests cover deep nesting, parsing a sub-range with an origin
 * line, record reports and the cap on reports. SpeechManager is used to read sequence files from a
 * temporary game folder.
 */
#include "dialogue/sequence_parser.hpp"

#include "dialogue/speech_manager.hpp"
#include "script/inventory_action.hpp"
#include "unit/dialogue/dialogue_test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace {

// One expectation: name labels failures, lines is parsed whole, and tree is the describe text of
// the result.
struct ParseCase {
    const char* name;
    Lines lines;
    std::string tree;
    std::string trace = "";          // what the condition entries write to standard output
    std::vector<std::string> errors = {};  // each must appear in the reports; none expected when empty
};

void checkCases(const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        CapturedStream errors(std::cerr);
        CapturedStream trace(std::cout);
        const BlockNode root = parseSequence(c.lines, 0, c.lines.size(), SequenceOrigin{"seq.txt", 1});
        EXPECT_EQ(describe(root), c.tree) << c.name;
        EXPECT_EQ(trace.text(), c.trace) << c.name;
        if (c.errors.empty()) {
            EXPECT_EQ(errors.text(), "") << c.name;
        } else {
            for (const std::string& expected : c.errors)
                EXPECT_NE(errors.text().find(expected), std::string::npos)
                    << c.name << ": expected \"" << expected << "\" in:\n" << errors.text();
        }
    }
}

TEST(SequenceParser, ReadsEveryEntryKind)
{
    // The first character of an entry line is its marker and the second a separator that is
    // dropped, and lines without a marker continue a text. A choice line is followed by a count
    // line: the number of choices, then one line count per branch. After it come the choice lines
    // and then the branches in order. An action line gives how many record lines follow it.
    checkCases({
        {"no lines", {}, "[]"},
        {"only empty lines", {"", "", ""}, "[]"},
        {"text with continuation lines", {"* a", "b", "c"}, "[T(a\nb\nc)]"},
        {"continuation keeps its first characters", {"* x", "  indented", "*y"}, "[T(x\n  indented) T()]"},
        {"the separator is dropped whatever it is", {"*-Hello", "#_FACE anna"}, "[T(Hello) #(FACE anna)]"},
        {"text with an empty rest", {"* "}, "[T()]"},
        {"empty lines between entries", {"# a", "", "", "* b"}, "[#(a) T(b)]"},
        {"the empty last line of a file", {"* a", ""}, "[T(a)]"},
        {"choice", {"> Coffee or tea?", "  2 1 1", "  Coffee", "  Tea", "* c", "* t"},
         "[C(Coffee or tea?){Coffee:[T(c)]}{Tea:[T(t)]}]"},
        {"action", {"/ 2 v", "counter", "+= 2", "* after"}, "[A(counter|+= 2) T(after)]"},
        {"action with no lines", {"/ 0 q", "* after"}, "[A() T(after)]"},
        {"command", {"# FACE anna", "# shake"}, "[#(FACE anna) #(shake)]"},
        {"text input", {"? What is your name?", "- save_name", "* Hi"}, "[?(What is your name?->save_name) T(Hi)]"},
        {"condition", {": var mood 0 1", "  1 2", "* sad", "* happy", "* very"},
         "[:{[T(sad)]}{[T(happy) T(very)]}]", "1 2 "},
    });
}

TEST(SequenceParser, NestsBranchesAndUsesCountsAsWritten)
{
    checkCases({
        {"the example sequence",
         {"# FACE anna", "* Hello, $save_name !", "Nice to meet you.", "> Coffee or tea?", "  2 1 3", "  Coffee",
          "  Tea", "* Coffee it is.", "* Tea it is.", "/ 1 g", "tea", "# FACE NONE"},
         "[#(FACE anna) T(Hello, $save_name !\nNice to meet you.) C(Coffee or tea?){Coffee:[T(Coffee it is.)]}"
         "{Tea:[T(Tea it is.) A(tea)]} #(FACE NONE)]"},
        {"a choice inside a choice",
         {"> outer", "  2 5 0", "  a", "  b", "> inner", "  1 1", "  x", "* deep", "* still a", "* after"},
         "[C(outer){a:[C(inner){x:[T(deep)]} T(still a)]}{b:[]} T(after)]"},
        {"a condition inside a choice branch",
         {"> q", "  1 4", "  only", ": var v 0", "  1", "* zero", "* in branch"},
         "[C(q){only:[:{[T(zero)]} T(in branch)]}]", "1 "},
        {"zero-line branches", {"> q", "  2 0 1", "  A", "  B", "* b", "* after"}, "[C(q){A:[]}{B:[T(b)]} T(after)]"},
        {"zero-line condition branches", {": var v 0 1", "  0 0", "* after"}, "[:{[]}{[]} T(after)]", "0 0 "},
        {"a branch count ends a text early", {"> q", "  1 1", "  c", "* a", "cont"}, "[C(q){c:[T(a)]}]", "",
         {"seq.txt:5: a line here must begin"}},
        {"extra counts on a condition line are ignored", {": var v 0 1", "  1 1 7", "* a", "* b", "* c"},
         "[:{[T(a)]}{[T(b)]} T(c)]", "1 1 "},
        {"the action record is cut from the lines", {"/ 1 g", "apple", "/ 2 g", "cookie", "3"},
         "[A(apple) A(cookie|3)]"},
    });
}

// In the wild count case, the list of choices is cut to the two lines left, so * a becomes a
// second choice named a and both branches are empty.
TEST(SequenceParser, ReportsLinesOutsideTheFormatAndGoesOn)
{
    checkCases({
        {"a marker line without separator", {"*", "* b"}, "[T(b)]", "", {"seq.txt:1: an entry line needs"}},
        {"a line without a marker", {"hello", "* b"}, "[T(b)]", "", {"seq.txt:1: a line here must begin"}},
        {"an empty line inside a text", {"* a", "", "* b"}, "[T(a) T(b)]", "", {"seq.txt:2: an empty line ends"}},
        {"a choice without a count line", {"> q"}, "[]", "", {"seq.txt:1: the count line is missing"}},
        {"a short count line", {"> q", "2", "* x"}, "[T(x)]", "", {"seq.txt:2: the count line is too short"}},
        {"a choice with no choices", {"> q", "  0", "* x"}, "[T(x)]", "", {"seq.txt:2: a choice needs at least one"}},
        {"a branch count past the range", {"> q", "  1 5", "  c", "* a"}, "[C(q){c:[T(a)]}]", "",
         {"seq.txt:2: the choice branch reaches past"}},
        {"choice lines past the range", {"> q", "  2 0 0", "  c"}, "[C(q){c:[]}]", "",
         {"seq.txt:2: the list of choices reaches past"}},
        {"a wild choice count", {"> q", "  2000000000 1", "  c", "* a"}, "[C(q){c:[]}{a:[]}]", "",
         {"seq.txt:2: the list of choices reaches past"}},
        {"a missing branch count", {"> q", "  2 1", "  a", "  b", "* x"}, "[C(q){a:[T(x)]}{b:[]}]", "",
         {"seq.txt:2: a branch line count is missing"}},
        {"an action without a count", {"/ g", "* b"}, "[T(b)]", "", {"seq.txt:1: an action entry needs"}},
        {"an action record past the range", {"/ 3 g", "tea"}, "[A(tea)]", "",
         {"seq.txt:1: the action record reaches past"}},
        {"a text input without a target line", {"? q"}, "[]", "", {"seq.txt:1: a text input needs a target"}},
        {"a short target line", {"? q", "-", "* b"}, "[T(b)]", "", {"seq.txt:2: the target line is too short"}},
        {"an unknown condition skips its branches", {": maybe x", "  1 1", "* a", "* b", "* c"}, "[T(c)]", "",
         {"seq.txt:1: unknown condition"}},
        {"a condition branch past the range", {": var v 0 1", "  1 5", "* a", "* b"}, "[:{[T(a)]}{[T(b)]}]",
         "1 5 ", {"seq.txt:2: the condition branch reaches past"}},
        {"a missing condition count", {": var v 0 1", "  1", "* a", "* b"}, "[:{[T(a)]}{[]} T(b)]", "1 ",
         {"seq.txt:2: a branch line count is missing"}},
        {"a face command without a name", {"# FACE"}, "[#(FACE)]", "", {"seq.txt:1: a face command needs"}},
    });
}

// A fuzzer's find: choices and conditions nested thirty thousand deep ran the
// parser off the end of the stack. Past 64 levels a branch is left out and reported.
TEST(SequenceParser, BranchesNestedBeyondAnyStoryAreLeftOutAndReported)
{
    // Each level takes three lines, so below counts three per deeper level plus the final *
    // bottom; for the last level it is 1. A choice's branch holds exactly those lines. A
    // condition's branch also holds its own * step line and so counts one more.
    const int levels = 30000;
    Lines lines;
    for (int i = 0; i < levels; ++i) {
        const int below = 3 * (levels - i - 1) + 1;
        if (i % 2 == 0) {
            lines.push_back("> p");
            lines.push_back("  1 " + std::to_string(below));
            lines.push_back("  c");
        } else {
            lines.push_back(": var x 0");
            lines.push_back("  " + std::to_string(below + 1));
            lines.push_back("* step");
        }
    }
    lines.push_back("* bottom");
    CapturedStream errors(std::cerr);
    CapturedStream trace(std::cout);
    const BlockNode root = parseSequence(lines, 0, lines.size(), SequenceOrigin{"deep.txt", 1});
    int depth = 0;
    // Each pass goes into the first branch of the block's last child and counts that branch when
    // it kept children. The walk stops at an empty branch or at a last child that is neither
    // choice nor condition.
    for (const BlockNode* block = &root; block && !block->children.empty();) {
        const SequenceNode* last = block->children.back().get();
        block = nullptr;
        if (const auto* choice = dynamic_cast<const ChoiceNode*>(last); choice && !choice->branches.empty())
            block = &choice->branches[0];
        else if (const auto* condition = dynamic_cast<const ConditionNode*>(last); condition && !condition->branches.empty())
            block = &condition->branches[0];
        if (block && !block->children.empty())
            ++depth;
    }
    EXPECT_EQ(depth, 64);
    EXPECT_NE(errors.text().find("nested more than 64 deep"), std::string::npos) << errors.text().substr(0, 400);
}

TEST(SequenceParser, StaysInsideItsRangeAndNamesTheOriginLine)
{
    const Lines lines{"* before", "> q", "  1 9", "  c", "* inside", "* outside"};
    CapturedStream errors(std::cerr);
    const BlockNode block = parseSequence(lines, 1, 5, SequenceOrigin{"files/rooms/hall/format.txt", 20});
    EXPECT_EQ(describe(block), "[C(q){c:[T(inside)]}]");
    EXPECT_NE(errors.text().find("files/rooms/hall/format.txt:22: the choice branch reaches past"), std::string::npos)
        << errors.text();
}

// A record inside a sequence file reports the file's own line, in its lines
// and for the child records its branch looks for.
TEST(SequenceParser, ActionRecordReportsNameTheLineOfTheSequenceFile)
{
    const Lines lines{"* Hello",           // 20
                      "/ 2 v",             // 21
                      "coins",             // 22
                      "lots",              // 23: no operator and number
                      "/ 1 t",             // 24: a passage needs two lines
                      "hall",              // 25
                      "/ 1 b",             // 26
                      "var v 0",           // 27: the branch's child is not in the record
                      "/ 1 b",             // 28
                      "maybe it"};         // 29: no condition of a known kind
    CapturedStream errors(std::cerr);
    parseSequence(lines, 0, lines.size(), SequenceOrigin{"Files/sequences/talk.txt", 20});
    for (const char* expected : {"Files/sequences/talk.txt:23: variable record for \"coins\"",
                                 "Files/sequences/talk.txt:24: action record of type 't' needs 2",
                                 "Files/sequences/talk.txt:27: action record: the line count is missing",
                                 "Files/sequences/talk.txt:29: branch record: unknown condition \"maybe it\""})
        EXPECT_NE(errors.text().find(expected), std::string::npos) << expected << " in:\n" << errors.text();
}

// However many faults a sequence holds, it reports the first few and how many more.
TEST(SequenceParser, ASequenceFullOfFaultsReportsWithinTheCap)
{
    // The expected numbers fit two problems per repetition, 10000 in all. Eight reported lines
    // plus one summary line make the nine line breaks, and 10000 − 8 = 9992 go unreported.
    Lines lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back("no marker");
        lines.push_back("/ 1 v");
        lines.push_back("coins");
    }
    CapturedStream errors(std::cerr);
    parseSequence(lines, 0, lines.size(), SequenceOrigin{"seq.txt", 1});
    const std::string report = errors.text();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report.substr(0, 2000);
    EXPECT_NE(report.find("seq.txt: 9992 more problems in this file were not reported"), std::string::npos)
        << report.substr(0, 2000);
}

TEST(SequenceParser, ActionEntriesBuildTheirKind)
{
    const Lines lines{"/ 2 g", "tea", "2"};
    // With the default origin; type g builds an InventoryAction, and an action read from a
    // sequence gets no room.
    const BlockNode root = parseSequence(lines, 0, lines.size());
    ASSERT_EQ(root.children.size(), 1u);
    const auto& node = static_cast<const ActionNode&>(*root.children[0]);
    EXPECT_EQ(typeid(*node.action), typeid(InventoryAction));
    EXPECT_EQ(node.action->room, nullptr);
}

TEST(SequenceFile, ReadsLfAndCrLfLinesAndKeepsTheLastEmptyLine)
{
    TempGameDir dir(false);
    // Both files end with a line break. The empty last line that leaves must parse without a
    // report, whichever line ending came before it.
    dir.writeFile("Files/sequences/crlf.txt", "> q\r\n  2 1 1\r\n  yes\r\n  no\r\n* y\r\n* n\r\n");
    dir.writeFile("Files/sequences/mixed.txt", "* one\r\ntwo\n# FACE anna\r\n");
    CapturedStream errors(std::cerr);
    SpeechManager crlf("Files/sequences/crlf.txt");
    SpeechManager mixed("Files/sequences/mixed.txt");
    EXPECT_EQ(describe(crlf.root), "[C(q){yes:[T(y)]}{no:[T(n)]}]");
    EXPECT_EQ(describe(mixed.root), "[T(one\ntwo) #(FACE anna)]");
    EXPECT_EQ(errors.text(), "");
}

TEST(SequenceFile, AMissingFileIsReportedAndPlaysNothing)
{
    TempGameDir dir(false);
    CapturedStream errors(std::cerr);
    SpeechManager manager("Files/sequences/nowhere.txt");
    EXPECT_EQ(describe(manager.root), "[]");
    // rfind from position 0 only matches at the start, so the report must begin with the path.
    EXPECT_EQ(errors.text().rfind("Files/sequences/nowhere.txt: ", 0), 0u) << errors.text();
    manager.stepInterval = 0.05f;
    // The empty tree plays out to Finished within one 0.1 s step.
    manager.step(0.1f);
    EXPECT_EQ(manager.state, SpeechManager::State::Finished);
}

TEST(SequenceFile, TheOpeningSequenceReadsCleanlyAndNamesTheSave)
{
    // The folder links the built game's assets, so the real opening sequence is parsed, with
    // standard output captured as well.
    TempGameDir dir(true);
    CapturedStream errors(std::cerr);
    CapturedStream trace(std::cout);
    SpeechManager welcome("Files/sequences/welcome.txt");
    EXPECT_EQ(errors.text(), "");
    const std::string tree = describe(welcome.root);
    EXPECT_NE(tree.find("->save_name)"), std::string::npos) << tree;
    EXPECT_NE(tree.find("$save_name"), std::string::npos) << tree;
    EXPECT_NE(tree.find("#(FACE pendulator)"), std::string::npos) << tree;
}

} // namespace
