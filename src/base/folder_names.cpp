/*
 * Checks folder names in two stages: isPlainFolderName enforces the shape that keeps a name one
 * entry in its parent, and portabilityProblem adds the rules Windows imposes, giving a message for
 * the player or an empty string when the name passes.
 */
#include "base/folder_names.hpp"

#include <cstring>

namespace {
bool isDeviceName(const std::string& name)
{
    // Windows reads the part before the first dot.
    std::string stem = name.substr(0, name.find('.'));
    for (char& c : stem)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return true;
    // For example "com1.txt" gives the stem "COM1", which has four characters, the prefix "COM"
    // and a final digit, so it is refused; "COM10" has five characters and passes.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}
} // namespace

bool FolderNames::isPlainFolderName(const std::string& name, std::size_t maxLength)
{
    if (name.empty() || name.size() > maxLength || name[0] == '.')
        return false;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes 128 and above pass here; only portabilityProblem refuses them.
        if (byte <= ' ' || byte == 127 || c == '/' || c == '\\')
            return false;
    }
    return true;
}

std::string FolderNames::portabilityProblem(const std::string& name)
{
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte >= 127)
            return "only letters a-z, digits and signs";
        if (std::strchr("<>:\"|?*", c) != nullptr)
            return "no < > : \" | ? * in a name";
    }
    if (!name.empty() && name.back() == '.')
        return "a name cannot end in a dot";
    if (isDeviceName(name))
        return "Windows keeps that name for itself";
    return {};
}
