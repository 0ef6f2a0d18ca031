#pragma once
#include "content_index.hpp"
#include "finding_report.hpp"

// Checks Files/items/types.txt and Files/items/items.txt as the game reads
// them (counts, the three list sizes of a type, an item's type and values)
// and the item pictures; the ids of the items that are really read go into
// `index.items`.
void checkItemTables(FindingReport& report, ContentIndex& index);
