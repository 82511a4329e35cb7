#pragma once
#include <cstdint>
#include <string>

// The program's version as its About box shows it. A Linux program carries no
// version resource: "FileVersion" is the build's four-part version and every
// other key is empty.
std::string ReadVersionString(const std::string& key);

// Where a version resource keeps `key` for its first translation entry
// (language in the low 16 bits, code page in the high 16 bits):
// "\StringFileInfo\" + language and code page as eight hex digits + "\" + key.
std::string VersionSubBlock(std::uint32_t translation, const std::string& key);
