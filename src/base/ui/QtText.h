#pragma once
// The program's texts are UTF-8 std::strings (the language file's lookup
// answers UTF-8 too); Qt wants QStrings. Every window converts through here.
#include <QString>
#include <string_view>

inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
