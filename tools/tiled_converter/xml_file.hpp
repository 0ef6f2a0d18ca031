#pragma once
#include "map_error.hpp"

#include <pugixml.hpp>

#include <string>
#include <vector>

// One XML file of a map (the TMX or an external TSX), parsed by pugixml, that
// can tell the line of each of its elements for error messages.
class XmlFile final {
public:
    // Reads and parses the file; false with `error` set when it cannot be read or is no well-formed XML.
    bool load(const std::string& path, MapError& error);
    // The same for text already in memory; `path` only names it in messages.
    bool parse(const std::string& text, const std::string& path, MapError& error);

    const std::string& path() const { return path_; }
    pugi::xml_node root() const { return document_.document_element(); }
    // The 1-based line on which the node starts, or 0 when it cannot tell.
    int lineOf(const pugi::xml_node& node) const;
    int lineOfOffset(std::ptrdiff_t offset) const;

private:
    std::string path_;
    pugi::xml_document document_;
    std::vector<std::size_t> lineStarts_;
};
