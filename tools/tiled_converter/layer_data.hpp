#pragma once
#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Turns the <data> element of a tile layer into one global tile id per cell:
// CSV, base64 (uncompressed, zlib or gzip) or one <tile> element per cell.
class LayerData final {
public:
    // False with `problem` set (naming the cell where there is one) when the
    // data is malformed, in an unsupported encoding or holds another number
    // of cells than `cells`. Never produces more than `cells` ids.
    // `problemCell` is the cell the problem sits at, or std::string::npos when it is no one cell's.
    static bool decode(const pugi::xml_node& data, std::size_t cells, int width, std::vector<std::uint32_t>& gids,
                       std::string& problem, std::size_t& problemCell);
    // How many line breaks of CSV data come before the value of the cell (0 for the other
    // encodings, which hold no line breaks between cells): added to the line where the data starts.
    static int linesBefore(const pugi::xml_node& data, std::size_t cell);

private:
    static bool decodeCsv(const std::string& text, std::size_t cells, int width, std::vector<std::uint32_t>& gids,
                          std::string& problem, std::size_t& problemCell);
    static bool decodeBase64(const std::string& text, const std::string& compression, std::size_t cells,
                             std::vector<std::uint32_t>& gids, std::string& problem);
    static bool inflate(const std::string& packed, bool gzip, std::size_t expected, std::string& bytes,
                        std::string& problem);
};

// "cell (column, row)" of the index in a grid of the width.
std::string cellName(std::size_t index, int width);
