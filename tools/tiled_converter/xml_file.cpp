/*
 * Reads one TMX or TSX file into a pugixml document and records where each line begins, so that
 * errors can name a line. load refuses paths that exist but are not regular files, and files over
 * the size limit, then hands the text to parse. parse fills the line table before parsing, so
 * lineOfOffset serves both parse errors and later node lookups.
 */
#include "xml_file.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A map is a few hundred kilobytes at most; anything past this is no map of ours.
constexpr std::streamoff largestFile = 64 * 1024 * 1024;

} // namespace

bool XmlFile::load(const std::string& path, MapError& error)
{
    // Only plain files: a pipe or a device could hold the reader for ever.
    std::error_code failed;
    // A missing path passes this check and is reported by the failed open below.
    if (std::filesystem::exists(path, failed) && !std::filesystem::is_regular_file(path, failed)) {
        error.set(path, 0, "not a plain file");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error.set(path, 0, "cannot open the file");
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > largestFile) {
        error.set(path, 0, "the file is too large for a map (over 64 MB)");
        return false;
    }
    // The size was measured by seeking to the end, so the read must start again from offset 0.
    in.seekg(0);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

bool XmlFile::parse(const std::string& text, const std::string& path, MapError& error)
{
    path_ = path;
    lineStarts_.assign(1, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n')
            lineStarts_.push_back(i + 1);
    const pugi::xml_parse_result result = document_.load_buffer(text.data(), text.size());
    if (!result) {
        error.set(path, lineOfOffset(result.offset), std::string("not a well-formed XML file: ") + result.description());
        return false;
    }
    if (!document_.document_element()) {
        error.set(path, 1, "the file holds no XML element");
        return false;
    }
    return true;
}

int XmlFile::lineOf(const pugi::xml_node& node) const
{
    return lineOfOffset(node.offset_debug());
}

int XmlFile::lineOfOffset(std::ptrdiff_t offset) const
{
    // pugixml gives -1 when it cannot tell an offset; that maps to 0 here.
    if (offset < 0 || lineStarts_.empty())
        return 0;
    const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<std::size_t>(offset));
    return static_cast<int>(after - lineStarts_.begin());
}
