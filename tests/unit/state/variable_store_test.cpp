/*
 * Checks VariableStore's text and number variables through an empty subclass. Each case applies
 * one change to a fresh store, then checks unsavedChanges and what getVariableAsText("key")
 * returns. An untouched store then shows that reading missing names gives "" and 0 without adding
 * entries.
 */
#include "state/variable_store.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Variables final : VariableStore {};

// What each change does to the variables and to the mark of unsaved changes:
// a removal of what is not there changes nothing.
TEST(VariableStore, ChangesAreReadBackAndMarkedUnsaved)
{
    struct Case {
        const char* what;
        std::function<void(Variables&)> change;
        bool marked;
        const char* asText;  // getVariableAsText("key") afterwards
    };
    const Case cases[] = {
        {"nothing", [](Variables&) {}, false, ""},
        {"a text", [](Variables& v) { v.setText("key", "value"); }, true, "value"},
        {"a number", [](Variables& v) { v.setNumber(-42, "key"); }, true, "-42"},
        {"a text before a number of the same name",
         [](Variables& v) {
             v.setNumber(7, "key");
             v.setText("key", "words");
         },
         true, "words"},
        {"a text set to \"\" is still a text",
         [](Variables& v) {
             v.setNumber(7, "key");
             // An empty text still overrides the number 7 under the same name.
             v.setText("key", "");
         },
         true, ""},
        {"removing a text that is not there", [](Variables& v) { v.removeText("key"); }, false, ""},
        {"removing a number that is not there", [](Variables& v) { v.removeNumber("key"); }, false, ""},
        {"a removed number",
         [](Variables& v) {
             v.setNumber(3, "key");
             // Cleared between the set and the removal, so the mark shows that the removal alone
             // sets it.
             v.unsavedChanges = false;
             v.removeNumber("key");
         },
         true, ""},
    };
    for (const Case& c : cases) {
        Variables variables;
        c.change(variables);
        EXPECT_EQ(variables.unsavedChanges, c.marked) << c.what;
        // getVariableAsText prefers a text of the name, falls back to the number formatted as text
        // (-42 as "-42"), and gives "" when neither exists.
        EXPECT_EQ(variables.getVariableAsText("key"), c.asText) << c.what;
    }
    Variables unset;
    EXPECT_EQ(unset.getText("missing"), "");
    EXPECT_EQ(unset.getNumber("missing"), 0);
    EXPECT_TRUE(unset.textVariables.empty() && unset.numberVariables.empty()) << "reading sets nothing";
}

}  // namespace
