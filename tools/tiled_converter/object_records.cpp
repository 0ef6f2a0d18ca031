/*
 * Checks each map object against the table of kinds and the properties each kind takes, then
 * writes it as a record: a header line "<line count> <letter> <comment>" followed by that many
 * lines. A branch writes its condition, then one child record per outcome in order, recursing
 * through appendRecord with a path of the branch ids it is inside; this path catches loops and
 * bounds the nesting. findOutcomes must run first, because branchRecord relies on the outcome ids
 * it checked. Picture objects also add to pictures_ the file the room folder needs, and written_
 * sums all record text made, to cap the total at 4 MB.
 */
#include "object_records.hpp"

#include "base/integer_scan.hpp"
#include "script/condition_parser.hpp"
#include "world/cell_shape.hpp"
#include "tiled_map.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Branches that share outcomes could multiply their text; no room needs this much in all.
constexpr std::size_t largestRecordText = 4 * 1024 * 1024;

// One row of the kind table: the class name, the record letter (also accepted as the class, except
// '\0'), and the properties the kind accepts.
struct KindName {
    const char* name;
    char letter;
    std::vector<std::string> properties;  // "outcome N" of branches is checked on its own
};

// Built once on the first call; the order here is the order in which classList names the kinds and
// kindOf tries them.
const std::vector<KindName>& kindNames()
{
    static const std::vector<KindName> names = {
        {"passage", 't', {"room", "exit", "shape"}},
        {"interaction", 'a', {"dialogue", "shape"}},
        {"picture", 'i', {"file", "place", "image", "shape"}},
        {"variable", 'v', {"variable", "change", "shape"}},
        {"gift", 'g', {"item", "count", "shape"}},
        {"branch", 'b', {"condition", "shape"}},
        {"nothing", '-', {"shape"}},
        {"shape", '\0', {"shape"}},
    };
    return names;
}

// Matches the full class name or its one-letter form, so "passage" and "t" give the same row.
// "shape" has no letter and is found only by name. Anything else, an empty class included, gives
// null.
const KindName* kindOf(const std::string& objectClass)
{
    for (const KindName& kind : kindNames())
        if (objectClass == kind.name || (kind.letter != '\0' && objectClass == std::string(1, kind.letter)))
            return &kind;
    return nullptr;
}

// Class names joined with ", " for error messages, in table order from "passage" to "shape".
std::string classList()
{
    std::string list;
    for (const KindName& kind : kindNames())
        list += (list.empty() ? "" : ", ") + std::string(kind.name);
    return list;
}

// True for "outcome " followed by one to four digits, with `index` set to their value: "outcome
// 12" gives 12 and "outcome 007" gives 7, while "outcome ", "outcome 12345" and "outcome x" are
// rejected.
bool isOutcomeName(const std::string& name, int& index)
{
    const std::string prefix = "outcome ";
    if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size() || name.size() > prefix.size() + 4)
        return false;
    index = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return false;
        index = index * 10 + (name[i] - '0');
    }
    return true;
}

// One to nine digits, with a leading '-' only when allowSign. Nine digits always fit an int, so
// callers pass the text to std::stoi without a range check. "-" alone and "" are rejected.
bool isWholeNumber(const std::string& text, bool allowSign)
{
    std::size_t i = allowSign && !text.empty() && text[0] == '-' ? 1 : 0;
    if (i == text.size() || text.size() - i > 9)
        return false;
    for (; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// Accepts "= n", "+= n" or "-= n" with exactly one space before a signed whole number, for example
// "+= -3" or "-= 10". "=5" fails, and so does "+=  2", whose number would start with a space.
bool isVariableChange(const std::string& change)
{
    for (const char* op : {"= ", "+= ", "-= "}) {
        const std::string prefix = op;
        if (change.compare(0, prefix.size(), prefix) == 0)
            return isWholeNumber(change.substr(prefix.size()), true);
    }
    return false;
}

// Splits dialogue into record lines. Every carriage return is dropped and trailing line breaks are
// cut, but blank lines inside stay, so "Hi\r\n\r\nBye\n" gives "Hi", "", "Bye". Empty text still
// yields one empty line.
std::vector<std::string> splitLines(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    std::vector<std::string> lines;
    std::size_t from = 0;
    // `<=` lets empty text push its one empty line; after the last piece, `from` passes size and
    // the loop ends.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

// A passage named "door" to room "hall" by "+x" gives "2 t door\nhall\n+x\n": the count covers
// only the lines after the header.
std::string recordText(char letter, const std::string& comment, const std::vector<std::string>& lines)
{
    std::string text = std::to_string(lines.size()) + ' ' + letter + ' ' + comment + '\n';
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// Only a bare name can pass, because '/' and '\' are not among the allowed characters, so the
// picture is written directly in the room folder. The name also needs at least one character
// before ".png" and must not start with '.'.
bool isPictureName(const std::string& file)
{
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0 || file[0] == '.')
        return false;
    return std::all_of(file.begin(), file.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

} // namespace

// Every object error names the object by id, name and layer and points at the map file. A line of
// 0 falls back to the object's own line.
void ObjectRecords::fail(MapError& error, const MapObject& object, int line, const std::string& message) const
{
    const std::string who = "object " + std::to_string(object.id) + (object.name.empty() ? "" : " '" + object.name + "'") +
                            " in layer '" + object.layer + "'";
    error.set(map_.path(), line > 0 ? line : object.line, who + ": " + message);
}

// Linear search; the first object with the id wins.
const MapObject* ObjectRecords::objectById(int id) const
{
    for (const MapObject& object : map_.objects())
        if (object.id == id)
            return &object;
    return nullptr;
}

// Scans every object, of any class, for "outcome N" properties. The value must be an unsigned
// number of up to nine digits, with 0 meaning unset, and any other id must belong to an object in
// the map. Stops at the first fault. Because of these checks, branchRecord later calls std::stoi
// and objectById on outcome values without testing them again.
bool ObjectRecords::findOutcomes(MapError& error)
{
    for (const MapObject& object : map_.objects())
        for (const MapProperty& property : object.properties) {
            int index = 0;
            if (!isOutcomeName(property.name, index))
                continue;
            if (!isWholeNumber(property.value, false)) {
                fail(error, object, property.line, "'" + property.name + "' must point at an object (an object property)");
                return false;
            }
            const int id = std::stoi(property.value);
            if (id == 0)
                continue;  // an object property left unset: the outcome does nothing
            if (!objectById(id)) {
                fail(error, object, property.line, "'" + property.name + "' points at object " + property.value +
                                                       ", which the map does not hold");
                return false;
            }
            outcomes_.insert(id);
        }
    return true;
}

// Returns success with shape -1 when there is no property, so callers tell "no shape" from a
// failure by the return value.
bool ObjectRecords::shapeOf(const MapObject& object, int& shape, MapError& error) const
{
    shape = -1;
    const MapProperty* property = object.property("shape");
    if (!property)
        return true;
    // A shape is written as the number a room file writes: digits without a sign or a leading zero.
    const std::string& text = property->value;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Rejects signs, spaces and leading zeros ("+3", " 3", "03"), while "0" alone passes. The scan
    // then bounds the value, and CellShapes::isShape decides whether it names a shape.
    const bool digits =
        !text.empty() && (text.size() == 1 || text[0] != '0') && std::all_of(text.begin(), text.end(), digit);
    const IntegerScan number =
        IntegerScan::read(text.data(), text.data() + text.size(), 0, std::numeric_limits<long long>::max());
    if (!digits || number.result != IntegerScan::Result::Number || !CellShapes::isShape(number.value)) {
        fail(error, object, property->line,
             "shape '" + text.substr(0, 20) + "' is not a shape from " + std::to_string(CellShapes::lowest) + " to " +
                 std::to_string(CellShapes::highest));
        return false;
    }
    shape = static_cast<int>(number.value);
    return true;
}

// Needs a kind that kindOf finds, which appendRecord checks first. Each property must be one the
// kind lists; branches also take "outcome N" of any number here, which branchRecord bounds later.
// Every property except "dialogue" must be a single line, and the error lists the names the kind
// accepts.
bool ObjectRecords::checkProperties(const MapObject& object, const std::string& kind, MapError& error) const
{
    const KindName* names = kindOf(kind);
    for (const MapProperty& property : object.properties) {
        int index = 0;
        const bool known = std::find(names->properties.begin(), names->properties.end(), property.name) !=
                               names->properties.end() ||
                           (names->letter == 'b' && isOutcomeName(property.name, index));
        if (!known) {
            std::string expected;
            for (const std::string& name : names->properties)
                expected += (expected.empty() ? "" : ", ") + name;
            if (names->letter == 'b')
                expected += ", outcome 0, outcome 1, ...";
            fail(error, object, property.line, "a " + std::string(names->name) + " has no property '" + property.name +
                                                   "' (it takes: " + expected + ")");
            return false;
        }
        if (property.name != "dialogue" && !singleLine(object, property, error))
            return false;
    }
    return true;
}

// Both '\r' and '\n' count, so Windows line ends are caught as well.
bool ObjectRecords::singleLine(const MapObject& object, const MapProperty& property, MapError& error) const
{
    if (property.value.find_first_of("\r\n") != std::string::npos) {
        fail(error, object, property.line, "property '" + property.name + "' must be one line");
        return false;
    }
    return true;
}

// A property that is present but empty counts as missing. The message uses the kind's full name
// even when the class was written as a letter.
bool ObjectRecords::required(const MapObject& object, const std::string& name, std::string& value,
                             MapError& error) const
{
    const MapProperty* property = object.property(name);
    if (!property || property->value.empty()) {
        fail(error, object, 0, "a " + std::string(kindOf(object.kind)->name) + " needs the property '" + name + "'");
        return false;
    }
    value = property->value;
    return true;
}

// Public entry: starts with no enclosing branch and adds all text this call appends, children
// included, to written_, which only grows. The size check below compares written_ plus the whole
// of `text` with the limit.
bool ObjectRecords::appendRecord(const MapObject& object, std::string& text, MapError& error)
{
    std::vector<int> path;
    const std::size_t before = text.size();
    const bool good = appendRecord(object, text, path, error);
    written_ += text.size() - before;
    return good;
}

// Checks run in this order: class, properties, the 4 MB total, then nesting depth. `path` holds
// the ids of the branches being written, so the depth check fails once the object sits inside more
// than 32 branches.
bool ObjectRecords::appendRecord(const MapObject& object, std::string& text, std::vector<int>& path, MapError& error)
{
    const KindName* kind = kindOf(object.kind);
    if (!kind) {
        fail(error, object, 0, object.kind.empty() ? "the object has no class (it takes one of: " + classList() + ")"
                                                   : "unknown class '" + object.kind.substr(0, 30) +
                                                         "' (it takes one of: " + classList() + ")");
        return false;
    }
    if (!checkProperties(object, object.kind, error))
        return false;
    if (written_ + text.size() > largestRecordText) {
        fail(error, object, 0, "the room's records grow past 4 MB (outcomes shared too often?)");
        return false;
    }
    if (path.size() > 32) {
        fail(error, object, 0, "branches nest deeper than 32 outcomes");
        return false;
    }
    // The header's comment is the object's name, or the kind's full name when the object is
    // unnamed.
    std::string comment = object.name.empty() ? kind->name : object.name;
    std::vector<std::string> lines;
    std::string first, second;
    switch (kind->letter) {
    // A shape object writes no text and counts no record. It only has meaning on cells, so it
    // fails as an outcome.
    case '\0':
        if (!path.empty()) {
            fail(error, object, 0, "a shape object cannot be the outcome of a branch");
            return false;
        }
        return true;
    case 't':
        if (!required(object, "room", first, error) || !required(object, "exit", second, error))
            return false;
        // The exit must be exactly one of the four signs; the room value only has to be non-empty.
        if (second != "+x" && second != "-x" && second != "+y" && second != "-y") {
            fail(error, object, object.property("exit")->line, "exit '" + second.substr(0, 20) +
                                                                   "' is none of +x, -x, +y, -y");
            return false;
        }
        lines = {first, second};
        break;
    case 'a':
        if (!required(object, "dialogue", first, error))
            return false;
        // Dialogue is the one property allowed to span several lines. Each line becomes a record
        // line, so the header count follows the text.
        lines = splitLines(first);
        break;
    case 'i':
        if (!pictureLines(object, lines, error))
            return false;
        break;
    case 'v':
        if (!required(object, "variable", first, error) || !required(object, "change", second, error))
            return false;
        if (!isVariableChange(second)) {
            fail(error, object, object.property("change")->line,
                 "change '" + second.substr(0, 20) + "' is none of '= n', '+= n', '-= n'");
            return false;
        }
        lines = {first, second};
        break;
    case 'g':
        if (!required(object, "item", first, error))
            return false;
        lines = {first};
        // The count is optional. When given, it must be plain digits from 1 to 999999999, and it
        // becomes a second line.
        if (const MapProperty* count = object.property("count")) {
            if (!isWholeNumber(count->value, false) || std::stoi(count->value) < 1) {
                fail(error, object, count->line, "count '" + count->value.substr(0, 20) + "' is not a number from 1 up");
                return false;
            }
            lines.push_back(count->value);
        }
        break;
    case 'b':
        return branchRecord(object, text, path, error);
    // The remaining kind, "nothing" ('-'), has no lines and writes "0 - <comment>".
    default:
        break;
    }
    text += recordText(kind->letter, comment, lines);
    // Counts every record header written, including the children that branchRecord adds.
    ++recordCount_;
    return true;
}

// Place defaults to "front", and the file defaults to "picture_<id>.png", so object 12 gives
// "picture_12.png". A tile object supplies its picture from its gid and must keep the tile's size,
// compared after truncating to int. Otherwise the "image" property names a PNG taken relative to
// the map file's folder. The picture is queued in pictures_ for RoomBuilder::paint to make.
bool ObjectRecords::pictureLines(const MapObject& object, std::vector<std::string>& lines, MapError& error)
{
    std::string place = "front";
    if (const MapProperty* given = object.property("place")) {
        if (given->value != "front" && given->value != "back") {
            fail(error, object, given->line, "place '" + given->value.substr(0, 20) + "' is neither front nor back");
            return false;
        }
        place = given->value;
    }
    PictureFile picture;
    picture.object = &object;
    picture.file = "picture_" + std::to_string(object.id) + ".png";
    if (const MapProperty* file = object.property("file")) {
        if (!isPictureName(file->value)) {
            fail(error, object, file->line, "file '" + file->value.substr(0, 30) +
                                                "' is no plain PNG name (letters, digits, _ - . and .png at the end)");
            return false;
        }
        picture.file = file->value;
    }
    const MapProperty* image = object.property("image");
    if (object.gid != 0 && image) {
        fail(error, object, image->line, "a tile object is its own picture: drop the property 'image'");
        return false;
    }
    if (object.gid != 0) {
        picture.gid = object.gid;
        const Tileset* tileset = map_.tilesetOf(object.gid);
        if (static_cast<int>(object.width) != tileset->tileWidth || static_cast<int>(object.height) != tileset->tileHeight) {
            fail(error, object, 0, "the tile is drawn stretched: set the object's size back to the tile's " +
                                       std::to_string(tileset->tileWidth) + " x " + std::to_string(tileset->tileHeight));
            return false;
        }
    } else if (image) {
        // Everything up to the last '/' of the map path: "maps/cave.tmx" gives "maps/", and a path
        // without '/' gives an empty folder.
        const std::string folder = map_.path().find('/') == std::string::npos
                                       ? std::string()
                                       : map_.path().substr(0, map_.path().rfind('/') + 1);
        picture.imagePath = folder + image->value;
    } else {
        fail(error, object, 0, "a picture is a tile object or names a PNG in its property 'image'");
        return false;
    }
    // Two objects may share a file name only when they come from the same tile or the same image
    // path. The later duplicate is still queued, and paint makes each file once.
    for (const PictureFile& other : pictures_)
        if (other.file == picture.file && (other.gid != picture.gid || other.imagePath != picture.imagePath)) {
            fail(error, object, 0, "picture file '" + picture.file + "' is also made from another picture (object " +
                                       std::to_string(other.object->id) + ")");
            return false;
        }
    pictures_.push_back(picture);
    lines = {picture.file, place};
    return true;
}

// Writes the branch header (one line, the condition), then exactly outcomeCount child records in
// outcome order, with an unset or 0 outcome written as "0 - nothing". With two outcomes, where 0
// points at a gift named "key" with item "key" and 1 is unset, it gives "1 b
// <name>\n<condition>\n1 g key\nkey\n0 - nothing\n". An object that is the outcome of several
// branches is written once for each use.
bool ObjectRecords::branchRecord(const MapObject& object, std::string& text, std::vector<int>& path, MapError& error)
{
    std::string condition;
    if (!required(object, "condition", condition, error))
        return false;
    const std::unique_ptr<ConditionParser> parser = parseCondition(condition);
    if (!parser || parser->outcomeCount() < 1) {
        fail(error, object, object.property("condition")->line,
             "condition '" + condition.substr(0, 40) + "' is none the game knows (var ... or inv ...)");
        return false;
    }
    const int outcomes = parser->outcomeCount();
    for (const MapProperty& property : object.properties) {
        int index = 0;
        // Outcome properties beyond the condition's range fail. Gaps below the range are allowed
        // and are written as nothing records.
        if (isOutcomeName(property.name, index) && index >= outcomes) {
            fail(error, object, property.line, "'" + property.name + "' is past the condition's " +
                                                   std::to_string(outcomes) + " outcomes (0 to " +
                                                   std::to_string(outcomes - 1) + ")");
            return false;
        }
    }
    text += recordText('b', object.name.empty() ? "branch" : object.name, {condition});
    ++recordCount_;
    // The branch's id stays on `path` while its children are written, so a child that is this
    // branch or any enclosing one is a loop. The id is popped only on success.
    path.push_back(object.id);
    for (int i = 0; i < outcomes; ++i) {
        const MapProperty* outcome = object.property("outcome " + std::to_string(i));
        // Neither std::stoi here nor objectById below can fail, because findOutcomes required up
        // to nine digits and an existing object for every non-zero outcome.
        const int id = outcome ? std::stoi(outcome->value) : 0;
        if (id == 0) {
            text += "0 - nothing\n";
            continue;
        }
        if (std::find(path.begin(), path.end(), id) != path.end()) {
            fail(error, object, outcome->line, "'" + outcome->name + "' leads back to object " + std::to_string(id) +
                                                   ", a branch it is part of");
            return false;
        }
        if (!appendRecord(*objectById(id), text, path, error))
            return false;
    }
    path.pop_back();
    return true;
}
