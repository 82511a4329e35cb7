/*
 * Narrows the view from each end until a character fails the chosen blank test; a text of blanks
 * ends empty.
 */
#include "base/Trim.h"

namespace {

bool IsBlank(char c, Blanks blanks) {
    switch (blanks) {
        // Without the cast, bytes from 0x80 up could be negative and pass as blanks.
        case Blanks::SpaceAndControls: return static_cast<unsigned char>(c) <= ' ';
        case Blanks::SpaceTabReturn: return c == ' ' || c == '\t' || c == '\r';
        case Blanks::WhiteSpace: return c == ' ' || (c >= '\t' && c <= '\r');
    }
    return false;
}

}  // namespace

std::string_view Trim(std::string_view text, Blanks blanks) {
    while (!text.empty() && IsBlank(text.front(), blanks)) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back(), blanks)) text.remove_suffix(1);
    return text;
}
