/*
 * Answers version queries from the build's version constant and forms the resource path of a key.
 */
#include "service/VersionInfo.h"

#include <cstdio>

std::string ReadVersionString(const std::string& key) { return key == "FileVersion" ? R30E_SERVICE_VERSION : ""; }

std::string VersionSubBlock(std::uint32_t translation, const std::string& key) {
    // Swaps the halves: 0x04B00409 becomes 0x040904B0, printed as "040904b0".
    const std::uint32_t languageFirst = (translation << 16) | (translation >> 16);
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(languageFirst));
    return std::string("\\StringFileInfo\\") + hex + "\\" + key;
}
