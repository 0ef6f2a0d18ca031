// parseCondition: any text; a condition it gives is evaluated against a save
// holding a few variables and items, which its inventory kind may change.
#include "fuzz_support.hpp"

#include "script/condition_parser.hpp"
#include "state/inventory.hpp"
#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"

#include <cstdlib>
#include <sstream>

namespace {
// A small item database: one stackable kind and one that is not.
void loadItems()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    std::istringstream types("2\n\nfood\nstackable\n1 0 1\nTaste\nEat\n\ntool\nsingle\n0 1 0\nwear\n\n");
    readItemTypes(types, "types.txt", itemTypes);
    std::istringstream list("3\napple\nApple\nfood 3\nA red apple.\n\nkey\nBrass key\ntool\nOpens a door.\n\n"
                            "cog\nCog\nnothing\nNo type.\n\n");
    readItems(list, "items.txt", itemTypes, items);
    // The game keeps its records until the process ends; the fuzzer's leak check
    // at exit runs after the tables themselves are gone, so they are freed first.
    std::atexit([] { freeItemTables(itemTypes, items); });
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    loadItems();
    fuzz::ScratchSave save;
    giveItem("apple", 2);
    const std::string text = fuzz::text(data, size);
    std::unique_ptr<ConditionParser> condition = parseCondition(text);
    if (!condition)
        return 0;
    const int outcomes = condition->outcomeCount();
    for (int i = 0; i < 3; ++i) {
        const int outcome = condition->evaluate();
        if (outcome < -1 || outcome >= outcomes)
            __builtin_trap();   // an outcome the branches cannot have
    }
    return 0;
}
