#pragma once
#include "map_error.hpp"
#include "map_model.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

class TiledMap;

// Turns map objects into the room's action records. The object's class names
// the kind (passage, interaction, picture, variable, gift, branch, nothing;
// or the record letter t, a, i, v, g, b, -) and its properties the record's
// lines. A branch names its outcomes by object properties "outcome 0",
// "outcome 1", ...: the objects they point at become its child records (and
// are placed on no cell themselves); an outcome left out acts as nothing.
class ObjectRecords final {
public:
    // A picture file the room folder needs: its name and the tile or PNG it is made from.
    struct PictureFile {
        std::string file;
        std::uint32_t gid = 0;    // the tile's global id, or 0
        std::string imagePath;    // else a PNG given by the object's "image" property
        const MapObject* object = nullptr;
    };

    explicit ObjectRecords(const TiledMap& map) : map_(map) {}

    // Finds every object that serves as a branch's outcome. False with `error` set
    // when an outcome names an object the map does not hold.
    bool findOutcomes(MapError& error);
    bool isOutcome(const MapObject& object) const { return outcomes_.count(object.id) != 0; }

    // Appends the object's record (a branch with its children) to `text`; no text for
    // an object of class "shape", which only sets the shape of its cells.
    bool appendRecord(const MapObject& object, std::string& text, MapError& error);
    // The shape the object's "shape" property gives its cells, or -1 for none.
    bool shapeOf(const MapObject& object, int& shape, MapError& error) const;

    const std::vector<PictureFile>& pictures() const { return pictures_; }
    int recordCount() const { return recordCount_; }
    // Takes back the records counted since the count was `count` (an outcome checked on its own).
    void recount(int count) { recordCount_ = count; }

private:
    bool appendRecord(const MapObject& object, std::string& text, std::vector<int>& path, MapError& error);
    bool checkProperties(const MapObject& object, const std::string& kind, MapError& error) const;
    bool required(const MapObject& object, const std::string& name, std::string& value, MapError& error) const;
    bool singleLine(const MapObject& object, const MapProperty& property, MapError& error) const;
    bool pictureLines(const MapObject& object, std::vector<std::string>& lines, MapError& error);
    bool branchRecord(const MapObject& object, std::string& text, std::vector<int>& path, MapError& error);
    void fail(MapError& error, const MapObject& object, int line, const std::string& message) const;
    const MapObject* objectById(int id) const;

    const TiledMap& map_;
    std::set<int> outcomes_;
    std::vector<PictureFile> pictures_;
    int recordCount_ = 0;
    std::size_t written_ = 0;  // record text made so far, to bound what shared outcomes multiply
};
