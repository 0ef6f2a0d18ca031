/*
 * Checks a name against the single-folder shape rule, byte by byte.
 */
#include "core/folder_names.hpp"

bool FolderNames::isPlainFolderName(const std::string& name, std::size_t maxLength)
{
    if (name.empty() || name.size() > maxLength || name[0] == '.')
        return false;
    for (const char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes above 127 pass, so UTF-8 names are accepted.
        if (byte <= ' ' || byte == 127 || c == '/' || c == '\\')
            return false;
    }
    return true;
}
