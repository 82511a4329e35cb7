/*
 * Converts between UTF-8 and Latin-1, Windows-1252 or UTF-16 one code point at a time.
 * NextCodePoint does the strict decoding for validation and for every conversion from UTF-8;
 * AppendUtf8 does the encoding for every conversion to it. After an invalid sequence decoding
 * resumes one byte further on, so a broken text yields one substitute for each byte rejected and
 * the loops always advance.
 */
#include "base/TextEncoding.h"

#include <algorithm>
#include <array>

namespace TextEncoding {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 0x80..0x9F; 0 marks the undefined positions.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past the Unicode range have no valid UTF-8 form.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC takes this branch and becomes E2 82 AC: the top 4 bits, then 6 and 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The caller must ensure pos < s.size(), as the first byte is read unchecked. On false, cp may
// hold a partial value and must not be used.
bool NextCodePoint(std::string_view s, size_t& pos, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        cp = b0;
        ++pos;
        return true;
    }
    int extra;
    char32_t min;
    // C0 and C1 could only begin overlong forms, and 80 to BF only continue a sequence, so all of
    // these fall through to the invalid case.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1; cp = b0 & 0x1F; min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2; cp = b0 & 0x0F; min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3; cp = b0 & 0x07; min = 0x10000;
    } else {
        ++pos;
        return false;
    }
    // pos + extra is the index of the sequence's last byte; a text cut off inside a sequence ends
    // here.
    if (pos + extra >= s.size()) {
        ++pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            // Skipping only the lead byte lets the offending byte start a sequence of its own: C3
            // 41 gives one failure, then 'A'.
            ++pos;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Too small a value means an overlong form: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += extra + 1;
    return true;
}

bool IsValidUtf8(std::string_view bytes) {
    // Most stored text is plain ASCII, which needs no decoding to be valid.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    size_t pos = 0;
    char32_t cp;
    while (pos < bytes.size())
        if (!NextCodePoint(bytes, pos, cp)) return false;
    return true;
}

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    // A Latin-1 byte is its own code point. Without the cast a signed char from 0x80 up would turn
    // into a huge value and end as U+FFFD.
    for (char c : latin1) AppendUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    char32_t cp;
    while (pos < utf8.size()) {
        if (NextCodePoint(utf8, pos, cp) && cp <= 0xFF)
            out += static_cast<char>(cp);
        else
            out += '?';
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            const char32_t cp = kCp1252High[b - 0x80];
            AppendUtf8(out, cp ? cp : kReplacement);
        } else {
            AppendUtf8(out, b);
        }
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    char32_t cp;
    while (pos < utf8.size()) {
        if (!NextCodePoint(utf8, pos, cp)) {
            out += '?';
            continue;
        }
        // Outside 0x80 to 0x9F the code page agrees with Latin-1. Code points 0x80 to 0x9F
        // themselves go on to the table, are not found there and become '?'.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        char mapped = '?';
        for (size_t i = 0; i < kCp1252High.size(); ++i)
            if (kCp1252High[i] == cp && cp != 0) mapped = static_cast<char>(0x80 + i);
        out += mapped;
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    char32_t cp;
    while (pos < utf8.size()) {
        if (!NextCodePoint(utf8, pos, cp)) cp = kReplacement;
        if (cp >= 0x10000) {
            // The remaining 20 bits are split in two halves of 10: 0x1F600 leaves 0xF600, which
            // gives D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        // Only a high surrogate directly followed by a low one forms a pair; one standing alone is
        // replaced below, and the unit after it is read on its own.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

}  // namespace TextEncoding
