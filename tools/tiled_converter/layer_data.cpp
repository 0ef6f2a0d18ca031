/*
 * Turns a Tiled layer's <data> element into one 32-bit tile number per cell, in row order. It
 * accepts three layouts: one <tile> element per cell, CSV text, or base64 of little-endian
 * numbers, either plain or zlib- or gzip-packed. decode picks the layout from the encoding and
 * compression attributes and hands CSV and base64 to their own decoders, and each path insists on
 * exactly `cells` numbers. Failures leave a readable reason in `problem`. CSV also gives the
 * failing cell in `problemCell`, and linesBefore turns a cell into a count of text lines so the
 * caller can point at its line.
 */
#include "layer_data.hpp"

extern "C" {
#include <b64/cdecode.h>
}
#include <zlib.h>

#include <cctype>
#include <charconv>
#include <limits>

std::string cellName(std::size_t index, int width)
{
    // A width of 0 or less counts as one column, so the division is never by zero; index 13 at
    // width 5 reads "cell (3, 2)".
    const std::size_t columns = width > 0 ? static_cast<std::size_t>(width) : 1;
    return "cell (" + std::to_string(index % columns) + ", " + std::to_string(index / columns) + ")";
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trimmed(const std::string& text, std::size_t from, std::size_t to)
{
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

// A readable excerpt of a bad value: at most 20 characters, control bytes as '?'.
std::string excerpt(const std::string& value)
{
    std::string shown = value.substr(0, 20);
    for (char& c : shown)
        if (!std::isprint(static_cast<unsigned char>(c)))
            c = '?';
    return value.size() > 20 ? shown + "..." : shown;
}

bool parseGid(const std::string& text, std::uint32_t& gid)
{
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, gid);
    // Only plain decimal digits filling the whole text pass: a sign, a blank, trailing text or a
    // value too large for 32 bits fails.
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

} // namespace

bool LayerData::decode(const pugi::xml_node& data, std::size_t cells, int width, std::vector<std::uint32_t>& gids,
                       std::string& problem, std::size_t& problemCell)
{
    gids.clear();
    problemCell = std::string::npos;
    if (data.child("chunk")) {
        problem = "the layer is stored in chunks (an infinite map): make the map finite (Map > Map Properties)";
        return false;
    }
    const std::string encoding = data.attribute("encoding").as_string();
    const std::string compression = data.attribute("compression").as_string();
    if (encoding.empty()) {
        if (!compression.empty()) {
            problem = "compression '" + excerpt(compression) + "' without an encoding";
            return false;
        }
        // The oldest layer format: one <tile gid="..."/> per cell.
        for (pugi::xml_node tile = data.child("tile"); tile; tile = tile.next_sibling("tile")) {
            // This is checked before each push, so an overlong layer stops at the first extra
            // tile.
            if (gids.size() == cells) {
                problem = "the layer holds more tiles than the map's " + std::to_string(cells) + " cells";
                return false;
            }
            std::uint32_t gid = 0;
            const pugi::xml_attribute value = tile.attribute("gid");
            // A <tile> without a gid is kept as 0, an empty cell; only a gid that is present must
            // parse.
            if (value && !parseGid(value.as_string(), gid)) {
                problem = cellName(gids.size(), width) + ": gid '" + excerpt(value.as_string()) + "' is no tile number";
                return false;
            }
            gids.push_back(gid);
        }
        if (gids.size() != cells) {
            problem = "the layer holds " + std::to_string(gids.size()) + " tiles for the map's " +
                      std::to_string(cells) + " cells";
            return false;
        }
        return true;
    }
    if (encoding == "csv") {
        if (!compression.empty()) {
            problem = "CSV layer data cannot be compressed (compression '" + excerpt(compression) + "')";
            return false;
        }
        return decodeCsv(data.text().get(), cells, width, gids, problem, problemCell);
    }
    if (encoding == "base64")
        return decodeBase64(data.text().get(), compression, cells, gids, problem);
    problem = "unknown layer data encoding '" + excerpt(encoding) + "' (Tiled writes csv or base64)";
    return false;
}

int LayerData::linesBefore(const pugi::xml_node& data, std::size_t cell)
{
    // Only CSV text places cells on known lines, so any other encoding reports 0.
    if (std::string(data.attribute("encoding").as_string()) != "csv")
        return 0;
    const char* text = data.text().get();
    int lines = 0;
    std::size_t commas = 0;
    // Counts newlines until the cell's value begins. With 1,2, on one line and 3,4 on the next,
    // cell 2 is reached after two commas and one newline, so the answer is 1. A cell left empty
    // ends the count at the next comma.
    for (; *text != '\0'; ++text) {
        if (*text == ',')
            ++commas;
        else if (*text == '\n')
            ++lines;
        else if (commas == cell && !isBlank(*text))
            break;  // the cell's value starts here
        if (commas > cell)
            break;
    }
    return lines;
}

bool LayerData::decodeCsv(const std::string& text, std::size_t cells, int width, std::vector<std::uint32_t>& gids,
                          std::string& problem, std::size_t& problemCell)
{
    std::size_t from = 0;
    // The loop runs one pass past the last comma so the text after it is read too; `from` then
    // exceeds the size and ends the loop.
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string::npos)
            comma = text.size();
        // Only the final piece may be empty and skipped; an empty value between two commas fails
        // parseGid below.
        const std::string value = trimmed(text, from, comma);
        // Tiled ends each row with a comma but the last; a trailing comma or blank gives nothing.
        if (!(value.empty() && comma == text.size())) {
            // This is set before each check so that a failure names this cell.
            problemCell = gids.size();
            if (gids.size() == cells) {
                problem = "the layer holds more tiles than the map's " + std::to_string(cells) + " cells";
                return false;
            }
            std::uint32_t gid = 0;
            if (!parseGid(value, gid)) {
                problem = cellName(gids.size(), width) + ": '" + excerpt(value) + "' is no tile number";
                return false;
            }
            gids.push_back(gid);
        }
        from = comma + 1;
    }
    problemCell = std::string::npos;
    if (gids.size() != cells) {
        problem = "the layer holds " + std::to_string(gids.size()) + " tiles for the map's " + std::to_string(cells) +
                  " cells";
        return false;
    }
    return true;
}

bool LayerData::decodeBase64(const std::string& text, const std::string& compression, std::size_t cells,
                             std::vector<std::uint32_t>& gids, std::string& problem)
{
    if (!compression.empty() && compression != "zlib" && compression != "gzip") {
        problem = "layer compression '" + excerpt(compression) +
                  "' is not supported: choose Base64 (uncompressed), Base64 (zlib) or Base64 (gzip), or CSV";
        return false;
    }
    std::string code;
    code.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c))
            continue;
        // Only the base64 alphabet and '=' may remain once blanks are dropped.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=') {
            problem = "base64 layer data holds the character '" + excerpt(std::string(1, c)) + "'";
            return false;
        }
        code += c;
    }
    // Keeps the size within the int that the decoder takes.
    if (code.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
        problem = "base64 layer data is too long";
        return false;
    }
    // Every 4 characters decode to at most 3 bytes; the 3 extra bytes hold a trailing group
    // without padding.
    std::string packed(code.size() / 4 * 3 + 3, '\0');
    base64_decodestate state;
    base64_init_decodestate(&state);
    const int length = base64_decode_block(code.data(), static_cast<int>(code.size()), &packed[0], &state);
    packed.resize(static_cast<std::size_t>(length < 0 ? 0 : length));

    // Four bytes a cell: for a 10 × 8 map, 80 cells need 320 bytes.
    const std::size_t expected = cells * 4;
    std::string bytes;
    if (compression.empty())
        bytes = std::move(packed);
    else if (!inflate(packed, compression == "gzip", expected, bytes, problem))
        return false;
    // This checks both uncompressed data and inflated data that ended before filling every cell;
    // 321 bytes for 80 cells reads as 80 tiles and a part.
    if (bytes.size() != expected) {
        problem = "the layer holds " + std::to_string(bytes.size() / 4) + (bytes.size() % 4 ? " and a part" : "") +
                  " tiles for the map's " + std::to_string(cells) + " cells";
        return false;
    }
    gids.resize(cells);
    for (std::size_t i = 0; i < cells; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
        // Little-endian: bytes 01 02 00 00 make 1 + 2 × 256 = 513.
        gids[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                  static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return true;
}

bool LayerData::inflate(const std::string& packed, bool gzip, std::size_t expected, std::string& bytes,
                        std::string& problem)
{
    const char* name = gzip ? "gzip" : "zlib";
    z_stream stream{};
    // Window bits 15 read a zlib header; adding 16 makes zlib read a gzip header instead.
    if (inflateInit2(&stream, gzip ? 15 + 16 : 15) != Z_OK) {
        problem = std::string("cannot start the ") + name + " decoder";
        return false;
    }
    // One byte of room past the expected size tells a layer that holds too much,
    // without ever unpacking more than that.
    bytes.assign(expected + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(&bytes[0]);
    stream.avail_out = static_cast<uInt>(bytes.size());
    // A single call with Z_FINISH is enough, since the whole input is in memory and the output
    // buffer is the only limit.
    const int result = ::inflate(&stream, Z_FINISH);
    const std::size_t produced = bytes.size() - stream.avail_out;
    // The message is copied while the stream is still open.
    const std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        // Filling the spare byte means the data held more than `expected`. Anything else that ends
        // without Z_STREAM_END, including input that stops mid-stream, is reported as damage.
        if (produced > expected)
            problem = "the layer holds more tiles than the map's " + std::to_string(expected / 4) + " cells";
        else
            problem = std::string("the ") + name + " layer data is damaged or cut short" +
                      (message.empty() ? "" : " (" + message + ")");
        return false;
    }
    // A stream that ends short keeps only what it produced, and decodeBase64 then reports the
    // shortfall.
    bytes.resize(produced);
    return true;
}
