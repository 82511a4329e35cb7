#pragma once
// Names of people and protocols become parts of suggested file names; a
// separator or a control character in them would point the file elsewhere or
// make an unusable name.
#include <string>
#include <string_view>

// `text` with every '/', '\\' and control character (below 0x20, and 0x7F)
// replaced by '_'. Other bytes, UTF-8 sequences included, stay.
std::string FileNameSafe(std::string_view text);
