// The item tables: types.txt and items.txt of any content (the input holds
// both, cut at a line "%%"), read into tables of their own and freed again.
#include "fuzz_support.hpp"

#include "state/item.hpp"
#include "state/item_database.hpp"
#include "state/item_type.hpp"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::vector<std::string> files = fuzz::parts(fuzz::text(data, size), 2);
    ItemTypeTable types;
    ItemTable list;
    std::istringstream typesFile(files[0]);
    readItemTypes(typesFile, "types.txt", types);
    std::istringstream itemsFile(files[1]);
    readItems(itemsFile, "items.txt", types, list);
    for (const auto& [id, item] : list) {
        if (!item || item->id != id)
            __builtin_trap();
        // Labels and values are shown side by side.
        if (item->type)
            for (std::size_t i = 0; i < item->values.size() && i < item->type->propertyNames.size(); ++i)
                (void)item->type->propertyNames[i].size();
    }
    freeItemTables(types, list);
    return 0;
}
