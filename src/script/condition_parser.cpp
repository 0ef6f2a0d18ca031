#include "script/condition_parser.hpp"

#include "script/inventory_condition_parser.hpp"
#include "script/variable_condition_parser.hpp"

#include <sstream>

namespace {
bool holdsAWord(const std::string& text)
{
    std::istringstream words(text);
    std::string word;
    return static_cast<bool>(words >> word);
}
}

// The keyword is the first word; the rest starts one separator after it. A
// text that does not start with its keyword (leading blanks), or that holds
// nothing after it, is no condition: it gives no parser, like an unknown keyword.
std::unique_ptr<ConditionParser> parseCondition(const std::string& text)
{
    std::istringstream words(text);
    std::string keyword;
    if (!(words >> keyword) || text.compare(0, keyword.size(), keyword) != 0)
        return nullptr;
    if (text.size() <= keyword.size() + 1)
        return nullptr;
    const std::string rest = text.substr(keyword.size() + 1);
    if (!holdsAWord(rest))
        return nullptr;

    if (keyword == "var")
        return std::make_unique<VariableConditionParser>(rest);
    if (keyword == "inv")
        return std::make_unique<InventoryConditionParser>(rest);
    return nullptr;
}
