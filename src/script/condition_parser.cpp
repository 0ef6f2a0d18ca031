#include "script/condition_parser.hpp"

#include "base/text_scanner.hpp"
#include "script/inventory_condition_parser.hpp"
#include "script/variable_condition_parser.hpp"

// The keyword is the first word; the rest starts one separator after it. A
// text that does not start with its keyword (leading blanks), or that holds
// nothing after it, is no condition: it gives no parser, like an unknown keyword.
std::unique_ptr<ConditionParser> parseCondition(const std::string& text)
{
    return parseCondition(text, 0);
}

std::unique_ptr<ConditionParser> parseCondition(const std::string& text, std::size_t from)
{
    if (from > text.size())
        return nullptr;
    std::string keyword;
    if (!TextScanner(text, from).word(keyword) || text.compare(from, keyword.size(), keyword) != 0)
        return nullptr;
    const std::size_t rest = from + keyword.size() + 1;
    if (text.size() <= rest)
        return nullptr;
    std::string word;
    if (!TextScanner(text, rest).word(word))
        return nullptr;

    if (keyword == "var")
        return std::make_unique<VariableConditionParser>(text, rest);
    if (keyword == "inv")
        return std::make_unique<InventoryConditionParser>(text, rest);
    return nullptr;
}
