#include "state/item_database.hpp"

#include "base/asset_files.hpp"
#include "base/data_errors.hpp"
#include "state/item.hpp"
#include "state/item_type.hpp"

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <limits>
#include <sstream>

ItemTypeTable itemTypes;
ItemTable items;
bool itemDatabaseLoaded = false;

namespace {
const char* const typesPath = "Files/items/types.txt";
const char* const itemsPath = "Files/items/items.txt";

// Every report of a table goes through its file's lines: each names its line,
// counting only the text since the report before, and a table full of faults
// reports its first few and then how many more there were.
using Lines = DataSource::Lines;

void report(std::istream& in, Lines& lines, const std::string& message)
{
    lines.report(in, message);
}

// For problems found in the line that was just read: the stream is already past it
// (unless that line ended the file without a line break).
void reportLineJustRead(std::istream& in, Lines& lines, const std::string& message)
{
    DataSource& file = lines.file();
    int line = file.full() ? 0 : lines.lineAt(in);
    if (!in.eof() && line > 1)
        --line;
    file.report(line, message);
}

void discardRestOfLine(std::istream& in)
{
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

// The record count on the first line; 0 (reported) when it is missing or negative.
int readRecordCount(std::istream& in, Lines& lines)
{
    int count = 0;
    if (!(in >> count)) {
        report(in, lines, "the number of records is missing");
        return 0;
    }
    discardRestOfLine(in);
    if (count < 0) {
        report(in, lines, "negative number of records");
        return 0;
    }
    return count;
}

// Reads `count` whole lines into `into`; false (reported) when the file ends first.
bool readNamedLines(std::istream& in, Lines& lines, int count, std::vector<std::string>& into)
{
    std::string line;
    for (int i = 0; i < count; ++i) {
        if (!readTextLine(in, line)) {
            report(in, lines, "the file ends inside a list of names");
            return false;
        }
        into.push_back(line);
    }
    return true;
}

// Line 2 of a type, after its stack rule: the word "kept" (alone, or after a
// comma) marks a type whose items the player cannot throw away. Tables written
// before there were kept types have no such word.
bool namesKeptType(const std::string& line)
{
    std::string word;
    for (std::size_t at = 0; at <= line.size(); ++at) {
        const char c = at < line.size() ? line[at] : ' ';
        if (c == ' ' || c == ',' || c == '\t' || c == '\r') {
            if (word == "kept")
                return true;
            word.clear();
        } else {
            word += c;
        }
    }
    return false;
}

// Line 3 of a type: the numbers of property names, meta names and use options.
bool readListSizes(const std::string& line, int sizes[3])
{
    std::istringstream numbers(line);
    for (int i = 0; i < 3; ++i)
        if (!(numbers >> sizes[i]) || sizes[i] < 0)
            return false;
    return true;
}

// Reads one type after its name line; false when the file ended inside it.
bool readTypeBody(std::istream& in, Lines& lines, ItemType& type)
{
    std::string line;
    if (!readTextLine(in, line)) {
        report(in, lines, "the file ends inside type \"" + type.typeName + "\"");
        return false;
    }
    type.stackable = !line.empty() && line[0] == 's';
    type.kept = namesKeptType(line);

    if (!readTextLine(in, line)) {
        report(in, lines, "the file ends inside type \"" + type.typeName + "\"");
        return false;
    }
    int sizes[3] = {0, 0, 0};
    if (!readListSizes(line, sizes)) {
        reportLineJustRead(in, lines, "type \"" + type.typeName + "\" needs three counts of names, not \"" + line + "\"");
        sizes[0] = sizes[1] = sizes[2] = 0;
    }
    if (!readNamedLines(in, lines, sizes[0], type.propertyNames) || !readNamedLines(in, lines, sizes[1], type.metaNames)
        || !readNamedLines(in, lines, sizes[2], type.useOptions))
        return false;

    // The separator after each type; a file may well end without the last one.
    readTextLine(in, line);
    return true;
}

// The stream position where the next line starts.
std::streamoff positionOf(std::istream& in)
{
    return in.rdbuf() ? std::streamoff(in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in)) : -1;
}

// `start` is where the record's first line begins, named by the report of a repeated key.
template <typename Record>
void store(std::map<std::string, Record*>& table, const std::string& key, Record* record, std::istream& in,
           Lines& lines, std::streamoff start, const char* what)
{
    // Types are read before items and items before anything looks them up,
    // so nothing can point to a replaced record yet.
    auto found = table.find(key);
    if (found != table.end()) {
        DataSource& file = lines.file();
        file.report(file.full() ? 0 : lines.lineOf(in, start),
                    std::string(what) + " \"" + key + "\" is defined again; the later one replaces the earlier");
        delete found->second;
        found->second = record;
    } else {
        table.emplace(key, record);
    }
}

// Line 3 of an item: the type's name, then the property values.
void readTypeAndValues(const std::string& line, Lines& lines, std::istream& in,
                       const ItemTypeTable& types, Item& item)
{
    std::istringstream words(line);
    std::string typeName;
    words >> typeName;
    item.type = findItemType(types, typeName);
    if (!item.type)
        reportLineJustRead(in, lines, "item \"" + item.id + "\" names the unknown type \"" + typeName + "\"");

    std::string word;
    while (words >> word) {
        std::istringstream number(word);
        std::int32_t value = 0;
        if (!(number >> value) || number.peek() != std::char_traits<char>::eof()) {
            // The rest of the line is ignored: a value out of place would pair with the wrong label.
            reportLineJustRead(in, lines, "item \"" + item.id + "\": \"" + word + "\" is not a whole number");
            return;
        }
        item.values.push_back(value);
    }
}

// An item without a picture of its own shows the fall-back one: its own missing
// is no fault, so it is not tried (nor reported) unless it is there. The
// fall-back is decoded once per table, however many items show it.
// Every item read with pictures gets a texture, left empty when neither picture loads.
class ItemPictures final {
public:
    void load(Item& item)
    {
        sf::Texture& texture = item.picture.make();
        const std::string own = "Files/items/" + item.id + ".png";
        if (AssetFiles::isReadableFile(own, AssetFiles::maxPictureBytes) && AssetFiles::loadTexture(texture, own))
            return;
        if (!fallbackTried) {
            fallbackTried = true;
            fallbackLoaded = AssetFiles::loadImage(fallback, "Files/items/item_not_found.png");
        }
        if (fallbackLoaded)
            texture.loadFromImage(fallback);
    }

private:
    sf::Image fallback;
    bool fallbackTried = false;
    bool fallbackLoaded = false;
};
}

ItemType* findItemType(const ItemTypeTable& table, const std::string& name)
{
    auto found = table.find(name);
    return found == table.end() ? nullptr : found->second;
}

Item* findItem(const ItemTable& table, const std::string& id)
{
    auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

ItemType* findItemType(const std::string& name)
{
    return findItemType(itemTypes, name);
}

Item* findItem(const std::string& id)
{
    return findItem(items, id);
}

void readItemTypes(std::istream& in, const std::string& filePath, ItemTypeTable& into, PictureLoading pictures)
{
    DataSource file(filePath);
    Lines lines(file);
    const int count = readRecordCount(in, lines);
    std::string line;
    readTextLine(in, line);   // the line after the count is not used

    for (int i = 0; i < count; ++i) {
        const std::streamoff start = positionOf(in);
        if (!readTextLine(in, line)) {
            report(in, lines, "the file ends after " + std::to_string(i) + " of " + std::to_string(count) + " types");
            return;
        }
        auto* type = new ItemType(line, pictures);
        const bool complete = readTypeBody(in, lines, *type);
        // A type cut short by the end of the file is kept with what it has.
        store(into, type->typeName, type, in, lines, start, "type");
        if (!complete)
            return;
    }
}

void readItems(std::istream& in, const std::string& filePath, const ItemTypeTable& types, ItemTable& into,
               PictureLoading pictureLoading)
{
    DataSource file(filePath);
    Lines lines(file);
    ItemPictures pictures;
    const int count = readRecordCount(in, lines);
    std::string line;

    for (int i = 0; i < count; ++i) {
        const std::streamoff start = positionOf(in);
        if (!readTextLine(in, line)) {
            report(in, lines, "the file ends after " + std::to_string(i) + " of " + std::to_string(count) + " items");
            return;
        }
        auto* item = new Item;
        item->id = line;
        if (pictureLoading == PictureLoading::Load)
            pictures.load(*item);

        std::string typeLine;
        const bool complete = readTextLine(in, item->displayName) && readTextLine(in, typeLine);
        if (complete)
            readTypeAndValues(typeLine, lines, in, types, *item);
        if (!complete || !readTextLine(in, item->description)) {
            report(in, lines, "the file ends inside item \"" + item->id + "\"");
            store(into, item->id, item, in, lines, start, "item");
            return;
        }
        while (readTextLine(in, line) && !line.empty())
            item->description += "\n" + line;
        store(into, item->id, item, in, lines, start, "item");
    }
}

void loadItemDatabase()
{
    if (itemDatabaseLoaded)
        return;
    itemDatabaseLoaded = true;

    std::istringstream typesFile;
    if (AssetFiles::open(typesFile, typesPath))
        readItemTypes(typesFile, typesPath, itemTypes);
    else
        DataErrors::report(typesPath, 0, "cannot be opened; there are no item types");

    std::istringstream itemsFile;
    if (AssetFiles::open(itemsFile, itemsPath))
        readItems(itemsFile, itemsPath, itemTypes, items);
    else
        DataErrors::report(itemsPath, 0, "cannot be opened; there are no items");
}

void freeItemTables(ItemTypeTable& types, ItemTable& list)
{
    for (auto& [id, item] : list)
        delete item;
    for (auto& [name, type] : types)
        delete type;
    list.clear();
    types.clear();
}
