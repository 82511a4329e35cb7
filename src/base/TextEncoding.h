#pragma once
// Core texts are UTF-8. Files and peers written on Windows speak Latin-1,
// Windows-1252 ("the system's ANSI code page") or UTF-16.
#include <string>
#include <string_view>

namespace TextEncoding {

bool IsValidUtf8(std::string_view bytes);

std::string Latin1ToUtf8(std::string_view latin1);
// Characters outside Latin-1 become '?'.
std::string Utf8ToLatin1(std::string_view utf8);

// Bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string Cp1252ToUtf8(std::string_view cp1252);
// Characters Windows-1252 cannot hold become '?'.
std::string Utf8ToCp1252(std::string_view utf8);

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Decodes one code point; returns false (and advances one byte) on an invalid sequence.
bool NextCodePoint(std::string_view utf8, size_t& pos, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace TextEncoding
