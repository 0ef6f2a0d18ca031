/*
 * Tests the readers that fill item-type and item tables from text, and the once-only database load
 * built on them. ReadTables owns the tables a test fills and deletes every entry when it goes out
 * of scope. readTypes must run before readItemList, because each item looks up its type by name in
 * the table readTypes filled. Most tests feed whole files as strings and capture std::cerr to
 * check what was reported. They cover record fields, replacement of repeated names, line ends, the
 * cap on error reports, picture loading and the files the game ships with. LoadedItemDatabaseTest
 * swaps the global tables out around each test, so loadItemDatabase starts from empty tables.
 */
#include "state/item_database.hpp"

#include "state/item.hpp"
#include "state/item_type.hpp"
#include "support/test_environment.hpp"
#include "unit/state/game_state_fixture.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {
// Tables filled by the readers in a test, freed with it.
struct ReadTables {
    ReadTables() { keepGraphicsContextAlive(); }
    // Copying is deleted because the destructor deletes the raw pointers held in both tables, and
    // a copy would delete them a second time.
    ReadTables(const ReadTables&) = delete;
    ReadTables& operator=(const ReadTables&) = delete;
    ~ReadTables()
    {
        // Every value in both tables is owned here. Items are freed before the types their type
        // field points at.
        for (auto& entry : items)
            delete entry.second;
        for (auto& entry : types)
            delete entry.second;
    }

    void readTypes(const std::string& text, PictureLoading pictures = PictureLoading::Load)
    {
        std::istringstream in(text);
        // The name passed in is the one reports are made under, as in "types.txt:7: ...".
        readItemTypes(in, "types.txt", types, pictures);
    }
    void readItemList(const std::string& text, PictureLoading pictures = PictureLoading::Load)
    {
        std::istringstream in(text);
        // Items are matched against the types already read into the same ReadTables. With no types
        // read, every item gets a null type, as the tests with an empty types text rely on.
        readItems(in, "items.txt", types, items, pictures);
    }

    ItemTypeTable types;
    ItemTable items;
};

// A types.txt holding one type with nothing but its name and stack line.
std::string oneType(const std::string& name, const std::string& stackLine)
{
    // The record layout the tests use is a count line, one line skipped, then the name, the stack
    // line, three list sizes and a closing empty line. With sizes "0 0 0" no names follow, so
    // oneType("food", "stackable") gives a single bare food type.
    return "1\n\n" + name + "\n" + stackLine + "\n0 0 0\n\n";
}

const std::string foodType = oneType("food", "stackable");

class ItemDatabaseTest : public ::testing::Test {
protected:
    TempGameDir dir{false};   // no pictures: loads fail quietly to empty textures
    ReadTables tables;
};

TEST_F(ItemDatabaseTest, ReadsTheTypeOfTheWorkedExample)
{
    // The sizes 1 2 1 take the next lines in order: one property name (Weight), two meta names
    // (Uses, Broken) and one use option (Look).
    tables.readTypes("1\n\nkey\nstackable\n1 2 1\nWeight\nUses\nBroken\nLook\n\n");
    ASSERT_EQ(tables.types.size(), 1u);
    const ItemType& type = *tables.types.at("key");
    EXPECT_EQ(type.typeName, "key");
    EXPECT_TRUE(type.stackable);
    EXPECT_EQ(type.propertyNames, std::vector<std::string>{"Weight"});
    EXPECT_EQ(type.metaNames, (std::vector<std::string>{"Uses", "Broken"}));
    EXPECT_EQ(type.useOptions, std::vector<std::string>{"Look"});
}

TEST_F(ItemDatabaseTest, OnlyALowerCaseSBeginsAStackableType)
{
    // Only the first character decides, and it must be exactly a lower-case 's'. So "sure" is
    // stackable, while a capital, a leading space or tab, or an empty line is not.
    const std::pair<std::string, bool> cases[] = {
        {"s", true}, {"stackable", true}, {"sure", true},
        {"Stackable", false}, {" stackable", false}, {"", false}, {"not stackable", false}, {"\ts", false},
    };
    for (const auto& [line, stackable] : cases) {
        ReadTables read;
        read.readTypes(oneType("t", line));
        ASSERT_EQ(read.types.count("t"), 1u) << '"' << line << '"';
        EXPECT_EQ(read.types.at("t")->stackable, stackable) << '"' << line << '"';
    }
}

TEST_F(ItemDatabaseTest, TheWordKeptOnTheStackLineMarksATypeTheMenuNeverThrowsAway)
{
    // Tables written before kept types load as they did: nothing is kept.
    const struct {
        const char* line;
        bool stackable;
        bool kept;
    } cases[] = {
        {"stackable", true, false},          {"not stackable", false, false},
        {"stackable, kept", true, true},     {"not stackable, kept", false, true},
        {"stackable,kept", true, true},      {"not stackable kept", false, true},
        {"stackable, kept\r", true, true},   {"stackable, keptx", true, false},
        {"stackable, unkept", true, false},  {"", false, false},
    };
    // kept is matched as a whole word after the first: a comma, a space or a trailing \r may sit
    // before or after it, but "keptx" and "unkept" do not count. Stackable still follows the first
    // letter alone, so "not stackable, kept" is kept but not stackable.
    for (const auto& c : cases) {
        ReadTables read;
        read.readTypes(oneType("t", c.line));
        ASSERT_EQ(read.types.count("t"), 1u) << '"' << c.line << '"';
        EXPECT_EQ(read.types.at("t")->stackable, c.stackable) << '"' << c.line << '"';
        EXPECT_EQ(read.types.at("t")->kept, c.kept) << '"' << c.line << '"';
    }
}

TEST_F(ItemDatabaseTest, TypesAreReadInOrderAndALaterTypeReplacesAnEarlierOne)
{
    // The count line may carry more text ("3 types"), and the line after it is skipped. The line
    // after each record's name lists is passed over whatever it holds, so "---" serves as the
    // separator. The third record replaces the first food entirely, which leaves two types.
    tables.readTypes("3 types\nignored line\n"
                     "food\ns\n1 0 1\nEnergie\nMananca\n---\n"
                     "key\nn\n0 1 0\nFolosiri\n\n"
                     "food\nn\n0 0 0\n\n");
    ASSERT_EQ(tables.types.size(), 2u);
    EXPECT_FALSE(tables.types.at("food")->stackable);
    EXPECT_TRUE(tables.types.at("food")->propertyNames.empty());
    EXPECT_EQ(tables.types.at("key")->metaNames, std::vector<std::string>{"Folosiri"});
}

TEST_F(ItemDatabaseTest, ItemValuesFollowTheTypeName)
{
    struct Case {
        std::string line;
        std::vector<std::int32_t> values;
        bool reported;
    };
    // Values are whitespace-separated 32-bit integers after the type word. Reading stops at the
    // first word that is not a whole number and keeps what came before: "7 x 9" gives {7}, while
    // "4five" and a number past the int32 range give nothing. Each such stop is reported.
    const Case cases[] = {
        {"food", {}, false},
        {"food 3 -1 12", {3, -1, 12}, false},
        {"food   7\t8 ", {7, 8}, false},
        {"food 7 x 9", {7}, true},   // a word that is no number ends the values
        {"food 4five 6", {}, true},
        {"food 99999999999", {}, true},
    };
    for (const Case& c : cases) {
        ReadTables read;
        read.readTypes(foodType);
        // The capture starts after readTypes, so only reports from reading the items count toward
        // c.reported.
        CapturedStream errors(std::cerr);
        read.readItemList("1\napple\nMar\n" + c.line + "\nA red apple.\n\n");
        ASSERT_EQ(read.items.count("apple"), 1u) << c.line;
        const Item& item = *read.items.at("apple");
        EXPECT_EQ(item.type, read.types.at("food")) << c.line;
        EXPECT_EQ(item.values, c.values) << c.line;
        EXPECT_EQ(!errors.text().empty(), c.reported) << c.line << ": " << errors.text();
    }
}

TEST_F(ItemDatabaseTest, DescriptionsRunToAnEmptyLineOrTheEndOfTheFile)
{
    tables.readTypes(foodType);
    // An item record is an id, a display name, the type line, then description lines kept as
    // written, leading spaces included. These lines are joined with \n up to an empty line or the
    // end of input, so the last record needs no blank line after it.
    tables.readItemList("3\n"
                        "apple\nMar\nfood 5\nA red apple.\nIt smells of September.\n  Crunchy.\n\n"
                        "cookie\nBiscuit de casa\nfood\nOne line only.\n\n"
                        "pear\nPara\nfood\nLast one,\nno empty line after it.");
    ASSERT_EQ(tables.items.size(), 3u);
    const Item& apple = *tables.items.at("apple");
    EXPECT_EQ(apple.id, "apple");
    EXPECT_EQ(apple.displayName, "Mar");
    EXPECT_EQ(apple.values, std::vector<std::int32_t>{5});
    EXPECT_EQ(apple.description, "A red apple.\nIt smells of September.\n  Crunchy.");
    EXPECT_EQ(tables.items.at("cookie")->displayName, "Biscuit de casa");
    EXPECT_EQ(tables.items.at("cookie")->description, "One line only.");
    EXPECT_EQ(tables.items.at("pear")->description, "Last one,\nno empty line after it.");
}

TEST_F(ItemDatabaseTest, ALaterItemWithTheSameIdReplacesTheEarlierOne)
{
    tables.readTypes(foodType);
    tables.readItemList("2\napple\nMar\nfood 1\nFirst.\n\napple\nMar verde\nfood 2\nSecond.\n\n");
    ASSERT_EQ(tables.items.size(), 1u);
    EXPECT_EQ(tables.items.at("apple")->displayName, "Mar verde");
    EXPECT_EQ(tables.items.at("apple")->values, std::vector<std::int32_t>{2});
}

TEST_F(ItemDatabaseTest, ARepeatedIdIsReportedAtItsLineAndTheLaterOneStillWins)
{
    CapturedStream errors(std::cerr);
    tables.readTypes("2\n\nfood\ns\n0 0 0\n\nfood\nn\n0 0 0\n\n");
    tables.readItemList("2\napple\nMar\nfood 1\nFirst.\n\napple\nMar verde\nfood 2\nSecond.\n\n");
    EXPECT_FALSE(tables.types.at("food")->stackable);
    EXPECT_EQ(tables.items.at("apple")->displayName, "Mar verde");
    EXPECT_NE(errors.text().find("types.txt:7: type \"food\" is defined again"), std::string::npos) << errors.text();
    EXPECT_NE(errors.text().find("items.txt:7: item \"apple\" is defined again"), std::string::npos) << errors.text();
}

// Keeps the graphics library's error stream quiet while it lives: the test
// folder has no pictures, and each item would say so.
class QuietGraphicsErrors {
public:
    // rdbuf(nullptr) detaches sf::err from its buffer so writes print nothing; the old buffer is
    // returned and saved for the destructor.
    QuietGraphicsErrors() : previous(sf::err().rdbuf(nullptr)) {}
    ~QuietGraphicsErrors()
    {
        sf::err().rdbuf(previous);
        // Writing to a stream with no buffer sets badbit; clear() resets it so that SFML errors
        // print again after this object goes.
        sf::err().clear();
    }

private:
    std::streambuf* previous;
};

// An items.txt of `count` items, all of a type no types.txt holds.
std::string itemsOfUnknownType(int count)
{
    std::string text = std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        text += "thing" + std::to_string(i) + "\nThing\nmineral 1\nA thing.\n\n";
    return text;
}

double secondsToReadItems(const std::string& text)
{
    // Keeps the least thread CPU time of three runs, so that a run slowed by other work does not
    // decide the ratio.
    double best = 1e9;
    for (int attempt = 0; attempt < 3; ++attempt) {
        ReadTables read;
        CapturedStream errors(std::cerr);
        const double start = threadCpuSeconds();
        read.readItemList(text);
        best = std::min(best, threadCpuSeconds() - start);
    }
    return best;
}

// 20,000 items of an unknown type report eight of them and how many more there
// were, and twice the items take about twice the time (a report that looked for
// its line from the start of the file would make it four times).
TEST_F(ItemDatabaseTest, AFileFullOfFaultsReportsWithinTheCapInLinearTime)
{
    // Each of the 20,000 items tries to load a picture the folder does not have, and SFML would
    // print an error for each one.
    QuietGraphicsErrors quiet;
    {
        CapturedStream errors(std::cerr);
        tables.readItemList(itemsOfUnknownType(20000));
        EXPECT_EQ(tables.items.size(), 20000u);
        const std::string report = errors.text();
        // Eight item reports plus one summary line make nine newlines, and 20000 faults minus the
        // 8 reported gives the 19992 in the summary.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 9) << report.substr(0, 2000);
        EXPECT_NE(report.find("items.txt:4: item \"thing0\" names the unknown type"), std::string::npos) << report;
        EXPECT_NE(report.find("items.txt: 19992 more problems in this file were not reported"), std::string::npos)
            << report.substr(0, 2000);
    }
    const double small = secondsToReadItems(itemsOfUnknownType(5000));
    const double large = secondsToReadItems(itemsOfUnknownType(20000));
    // Four times the items should take about four times as long. The bound of eight times plus
    // 0.05 s allows for noise but fails a reader whose time grows with the square, which would
    // take about sixteen times as long.
    EXPECT_LT(large, 8.0 * small + 0.05) << small << " s for 5,000 items, " << large << " s for 20,000";
}

TEST_F(ItemDatabaseTest, AnItemOfAnUnknownTypeHasNoTypeAndAddsNoType)
{
    tables.readTypes(foodType);
    CapturedStream errors(std::cerr);
    tables.readItemList("1\nrock\nPiatra\nmineral 9\nJust a rock.\n\n");
    ASSERT_EQ(tables.items.count("rock"), 1u);
    // The unknown name leaves the item with a null type and does not create a "mineral" entry in
    // the types table.
    EXPECT_EQ(tables.items.at("rock")->type, nullptr);
    EXPECT_EQ(tables.types.count("mineral"), 0u);
    EXPECT_NE(errors.text().find("items.txt:4: item \"rock\" names the unknown type \"mineral\""), std::string::npos)
        << errors.text();
}

TEST_F(ItemDatabaseTest, WindowsLineEndsLeaveNoCarriageReturn)
{
    // Every line ends in \r\n. The reader must strip the \r so that names, the 's' flag, numbers
    // and description lines compare exactly.
    tables.readTypes("1\r\n\r\nfood\r\ns\r\n1 0 1\r\nEnergie\r\nMananca\r\n\r\n");
    tables.readItemList("1\r\napple\r\nMar\r\nfood 5\r\nA red apple.\r\nCrunchy.\r\n\r\n");
    ASSERT_EQ(tables.types.count("food"), 1u);
    const ItemType& food = *tables.types.at("food");
    EXPECT_TRUE(food.stackable);
    EXPECT_EQ(food.propertyNames, std::vector<std::string>{"Energie"});
    EXPECT_EQ(food.useOptions, std::vector<std::string>{"Mananca"});
    ASSERT_EQ(tables.items.count("apple"), 1u);
    const Item& apple = *tables.items.at("apple");
    EXPECT_EQ(apple.displayName, "Mar");
    EXPECT_EQ(apple.type, &food);
    EXPECT_EQ(apple.values, std::vector<std::int32_t>{5});
    EXPECT_EQ(apple.description, "A red apple.\nCrunchy.");
}

TEST_F(ItemDatabaseTest, ShortOrBrokenFilesAreReportedAndKeepWhatWasRead)
{
    struct Case {
        const char* name;
        std::string types;
        std::string items;
        std::size_t typeCount;
        std::size_t itemCount;
    };
    const std::string foodRecord = "food\ns\n0 0 0\n\n";
    // A missing, non-numeric or negative count reads nothing, while a short or broken file keeps
    // the records before the fault. A bad size line still keeps its type and goes on to the next
    // one. Every case must report something.
    const Case cases[] = {
        {"no type count", "", "", 0, 0},
        {"type count not a number", "many\n\nfood\ns\n0 0 0\n\n", "", 0, 0},
        {"negative type count", "-2\n\nfood\ns\n0 0 0\n\n", "", 0, 0},
        {"fewer types than counted", "3\n\n" + foodRecord, "", 1, 0},
        {"file ends inside the name lists", "1\n\nfood\ns\n2 1 0\nEnergie\n", "", 1, 0},
        {"bad list sizes", "2\n\nfood\ns\n1 x 0\n\nkey\nn\n0 0 0\n\n", "", 2, 0},
        {"huge type count", "2000000000\n\n" + foodRecord, "", 1, 0},
        {"no item count", "", "", 0, 0},
        {"fewer items than counted", "", "4\napple\nMar\nfood\nRed.\n\ncookie\nBiscuit\nfood\nSweet.\n\n", 0, 2},
        {"file ends inside an item", "", "2\napple\nMar\nfood\nRed.\n\ncookie\nBiscuit\n", 0, 2},
        {"negative item count", "", "-1\napple\nMar\nfood\nRed.\n\n", 0, 0},
    };
    for (const Case& c : cases) {
        ReadTables read;
        CapturedStream errors(std::cerr);
        // Items are read against the types from the same case, so with an empty types text the
        // items still count, just without a type.
        read.readTypes(c.types);
        read.readItemList(c.items);
        EXPECT_EQ(read.types.size(), c.typeCount) << c.name;
        EXPECT_EQ(read.items.size(), c.itemCount) << c.name;
        EXPECT_FALSE(errors.text().empty()) << c.name << ": nothing was reported";
    }
}

TEST_F(ItemDatabaseTest, AnItemWithoutItsOwnPictureShowsTheStandInPicture)
{
    sf::Image own;
    own.create(3, 2, sf::Color::Red);
    sf::Image standIn;
    standIn.create(5, 4, sf::Color::Blue);
    // Pictures come from Files/items, named by item id or type name, and item_not_found.png is
    // used for an item with no file of its own. The sizes 3x2 and 5x4 show which file each texture
    // was loaded from.
    std::filesystem::create_directories("Files/items");
    ASSERT_TRUE(own.saveToFile("Files/items/pictured.png"));
    ASSERT_TRUE(standIn.saveToFile("Files/items/item_not_found.png"));
    ASSERT_TRUE(own.saveToFile("Files/items/food.png"));

    tables.readTypes(foodType);
    tables.readItemList("2\npictured\nA\nfood\nx\n\nunpictured\nB\nfood\ny\n\n");
    EXPECT_EQ(tables.types.at("food")->picture.getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(tables.items.at("pictured")->picture.getSize(), sf::Vector2u(3, 2));
    EXPECT_EQ(tables.items.at("unpictured")->picture.getSize(), sf::Vector2u(5, 4));
}

TEST_F(ItemDatabaseTest, ReadWithoutPicturesTheRecordsAreWholeAndNoTextureIsMade)
{
    sf::Image own;
    own.create(3, 2, sf::Color::Red);
    std::filesystem::create_directories("Files/items");
    ASSERT_TRUE(own.saveToFile("Files/items/pictured.png"));
    ASSERT_TRUE(own.saveToFile("Files/items/item_not_found.png"));
    ASSERT_TRUE(own.saveToFile("Files/items/food.png"));

    const struct {
        PictureLoading pictures;
        bool made;
    } cases[] = {{PictureLoading::Load, true}, {PictureLoading::Skip, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made ? "with pictures" : "without pictures");
        ReadTables read;
        read.readTypes(foodType, c.pictures);
        read.readItemList("2\npictured\nA\nfood 4\nx\n\nunpictured\nB\nfood\ny\nz\n\n", c.pictures);
        ASSERT_EQ(read.types.size(), 1u);
        ASSERT_EQ(read.items.size(), 2u);
        EXPECT_EQ(read.types.at("food")->picture.made(), c.made);
        EXPECT_TRUE(read.types.at("food")->stackable);
        for (const char* id : {"pictured", "unpictured"}) {
            const Item& item = *read.items.at(id);
            EXPECT_EQ(item.picture.made(), c.made) << id;
            EXPECT_EQ(item.picture.getSize(), c.made ? sf::Vector2u(3, 2) : sf::Vector2u(0, 0)) << id;
            EXPECT_EQ(item.type, read.types.at("food")) << id;
        }
        EXPECT_EQ(read.items.at("pictured")->values, std::vector<std::int32_t>{4});
        EXPECT_EQ(read.items.at("unpictured")->description, "y\nz");
    }
}

// The database itself: read from the files once, then never again.
class LoadedItemDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Swaps the globals out so that each test starts with empty tables and itemDatabaseLoaded
        // false; TearDown swaps the saved state back.
        std::swap(savedTypes, itemTypes);
        std::swap(savedItems, items);
        std::swap(savedLoaded, itemDatabaseLoaded);
    }
    void TearDown() override
    {
        // Entries loaded during the test belong to the globals and are deleted before the saved
        // tables return.
        for (auto& entry : items)
            delete entry.second;
        for (auto& entry : itemTypes)
            delete entry.second;
        std::swap(savedTypes, itemTypes);
        std::swap(savedItems, items);
        std::swap(savedLoaded, itemDatabaseLoaded);
    }

    TempGameDir dir{false};
    ItemTypeTable savedTypes;
    ItemTable savedItems;
    bool savedLoaded = false;
};

TEST_F(LoadedItemDatabaseTest, LoadsOnceFromTheItemFiles)
{
    dir.writeFile("Files/items/types.txt", foodType);
    dir.writeFile("Files/items/items.txt", "1\napple\nMar\nfood 5\nRed.\n\n");
    loadItemDatabase();
    ASSERT_EQ(items.size(), 1u);
    Item* apple = findItem("apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->type, findItemType("food"));
    EXPECT_EQ(findItem("pear"), nullptr);
    EXPECT_EQ(findItemType("fruit"), nullptr);
    EXPECT_EQ(items.count("pear") + itemTypes.count("fruit"), 0u) << "lookups must not add entries";

    dir.writeFile("Files/items/items.txt", "1\npear\nPara\nfood\nGreen.\n\n");
    // itemDatabaseLoaded is already set, so this call does nothing. The rewritten file is not
    // read, and the apple pointer taken earlier stays valid.
    loadItemDatabase();
    EXPECT_EQ(items.size(), 1u);
    EXPECT_EQ(findItem("pear"), nullptr) << "a second load read the files again";
    EXPECT_EQ(findItem("apple"), apple);
}

TEST_F(LoadedItemDatabaseTest, MissingFilesAreReportedAndLeaveEmptyTables)
{
    CapturedStream errors(std::cerr);
    loadItemDatabase();
    EXPECT_TRUE(itemTypes.empty());
    EXPECT_TRUE(items.empty());
    EXPECT_NE(errors.text().find("Files/items/types.txt: cannot be opened"), std::string::npos) << errors.text();
    EXPECT_NE(errors.text().find("Files/items/items.txt: cannot be opened"), std::string::npos) << errors.text();
}

// The item files the game ships with (the tests run in the built game folder).
TEST(ShippedItemFiles, HoldTheGamesTypesAndItemsWithoutErrors)
{
    ReadTables read;
    CapturedStream errors(std::cerr);
    // Binary mode passes the files' line ends to the reader as stored, with no translation by the
    // platform.
    std::ifstream typesFile("Files/items/types.txt", std::ios::binary);
    std::ifstream itemsFile("Files/items/items.txt", std::ios::binary);
    ASSERT_TRUE(typesFile && itemsFile);
    readItemTypes(typesFile, "types.txt", read.types);
    readItems(itemsFile, "items.txt", read.types, read.items);
    EXPECT_EQ(errors.text(), "");

    // The shipped tables: at least one stacking type and one with per-slot values, and every
    // item of a known type with a short description. No type offers a use option: the
    // game's item types do nothing when one is chosen, so it would be a dead entry.
    ASSERT_FALSE(read.types.empty());
    ASSERT_FALSE(read.items.empty());
    bool stacking = false, withMeta = false, withUses = false;
    for (const auto& [name, type] : read.types) {
        stacking = stacking || type->stackable;
        withMeta = withMeta || !type->metaNames.empty();
        withUses = withUses || !type->useOptions.empty();
    }
    EXPECT_TRUE(stacking && withMeta);
    // What the story asks for and no giver hands again cannot be thrown away.
    for (const char* id : {"oil_can", "brass_cog"}) {
        ASSERT_EQ(read.items.count(id), 1u) << id;
        ASSERT_NE(read.items.at(id)->type, nullptr) << id;
        EXPECT_TRUE(read.items.at(id)->type->kept) << id;
    }
    EXPECT_FALSE(withUses) << "a use option that does nothing is offered";
    for (const auto& [id, item] : read.items) {
        ASSERT_NE(item->type, nullptr) << id;
        // An item may give fewer values than its type has property names, never more.
        EXPECT_LE(item->values.size(), item->type->propertyNames.size()) << id;
        // The line count is the number of newlines plus one, so the limit of 3 allows at most two
        // newlines.
        const auto descriptionLines = std::count(item->description.begin(), item->description.end(), '\n') + 1;
        EXPECT_FALSE(item->description.empty()) << id;
        EXPECT_LE(descriptionLines, 3) << id;
    }
}
}
