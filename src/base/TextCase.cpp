/*
 * Walks the bytes once, decodes the two-byte sequences that can hold a letter, maps them through
 * UpperOf and writes them back; all other bytes are copied. The result is never longer than the
 * input.
 */
#include "base/TextCase.h"

namespace {

char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x17F) return U'S';
    // Here capitals and small letters alternate: 0x101 gives 0x100, but 0x13A gives 0x139, so
    // parity depends on the range. 0x138 and 0x149 lie in the gaps and stay.
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenUpper && c % 2 == 1) return c - 1;
    if (oddUpper && c % 2 == 0) return c - 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperCaseLatin(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Only two-byte sequences hold letters of these blocks.
        if (lead >= 0xC2 && lead <= 0xC5 && i + 1 < utf8.size()) {
            const auto trail = static_cast<unsigned char>(utf8[i + 1]);
            if ((trail & 0xC0) == 0x80) {
                AppendUtf8(out, UpperOf(static_cast<char32_t>(((lead & 0x1F) << 6) | (trail & 0x3F))));
                ++i;
                continue;
            }
        }
        // A lead byte without its trail byte is copied alone, and the next byte is examined
        // afresh.
        out += lead < 0x80 ? static_cast<char>(UpperOf(lead)) : utf8[i];
    }
    return out;
}
