#pragma once
#include "core/texture_slot.hpp"

#include <istream>
#include <map>
#include <string>

class ItemType;
struct Item;

// The item database: every item type and item of the game, read once at
// start-up and kept until the process ends (records are never freed).
using ItemTypeTable = std::map<std::string, ItemType*>;
using ItemTable = std::map<std::string, Item*>;

extern ItemTypeTable itemTypes;   // by typeName
extern ItemTable items;           // by id

// Set by the first loadItemDatabase(); every later call returns at once.
extern bool itemDatabaseLoaded;

// Reads "Files/items/types.txt" into itemTypes, then "Files/items/items.txt"
// into items. A missing or short file is reported and loading goes on with
// what was read.
void loadItemDatabase();

// The readers behind loadItemDatabase. `path` names the stream in reports;
// a file full of faults reports its first few, then how many more there were.
// A record whose name is already in the table replaces (and frees) the older
// one, and the repeat is reported. Pictures come from "Files/items/" under the
// working folder; with PictureLoading::Skip none is looked for, no texture is
// made and the records' picture slots stay empty.
void readItemTypes(std::istream& in, const std::string& path, ItemTypeTable& into,
                   PictureLoading pictures = PictureLoading::Load);
// Item types are looked up in `types` (never inserted: an unknown name gives a null type).
void readItems(std::istream& in, const std::string& path, const ItemTypeTable& types, ItemTable& into,
               PictureLoading pictures = PictureLoading::Load);

// Frees every record of both tables and empties them. The game itself keeps its
// records until the process ends; programs that check for leaks at exit call this first.
void freeItemTables(ItemTypeTable& types, ItemTable& list);

// Lookups that never insert: null when the key is not in the table.
ItemType* findItemType(const ItemTypeTable& table, const std::string& name);
Item* findItem(const ItemTable& table, const std::string& id);
ItemType* findItemType(const std::string& name);
Item* findItem(const std::string& id);
