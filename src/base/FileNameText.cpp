/*
 * Overwrites bytes in a copy, comparing them as unsigned char so UTF-8 bytes never count as below
 * 0x20.
 */
#include "base/FileNameText.h"

std::string FileNameSafe(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) c = '_';
    }
    return out;
}
