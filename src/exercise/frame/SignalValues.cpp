#include "exercise/frame/SignalValues.h"

#include <algorithm>
#include <charconv>

#include "base/TextEncoding.h"
#include "base/Trim.h"

namespace signal_values {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The editor does not count an empty last line.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// A number with a decimal comma or point; spaces around it are allowed.
std::optional<double> ParseNumber(std::string_view piece) {
    std::string text(Trim(piece, Blanks::SpaceTabReturn));
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty()) return std::nullopt;
    double value = 0;
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int CountValues(std::string_view text, Separator separator) {
    if (separator == Separator::Comma) return static_cast<int>(std::count(text.begin(), text.end(), ','));
    return static_cast<int>(SplitLines(text).size());
}

std::optional<std::vector<double>> ParseValues(std::string_view text, Separator separator) {
    std::vector<double> values;
    if (separator == Separator::Line) {
        for (std::string_view line : SplitLines(text)) {
            const auto value = ParseNumber(line);
            if (!value) return std::nullopt;
            values.push_back(*value);
        }
        return values;
    }
    for (std::size_t comma; (comma = text.find(',')) != std::string_view::npos;
         text.remove_prefix(comma + 1)) {
        const auto value = ParseNumber(text.substr(0, comma));
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    if (!Trim(text, Blanks::SpaceAndControls).empty()) {
        const auto last = ParseNumber(text);
        if (!last) return std::nullopt;
        values.push_back(*last);
    }
    return values;
}

std::string DecodeSignalFile(std::string_view bytes) {
    auto utf16 = [&](bool littleEndian) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
            units.push_back(static_cast<char16_t>(lo | (hi << 8)));
        }
        return TextEncoding::Utf16ToUtf8(units);
    };
    if (bytes.substr(0, 2) == "\xFF\xFE") return utf16(true);
    if (bytes.substr(0, 2) == "\xFE\xFF") return utf16(false);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // A file edited by hand may mix both: each byte that is not part of a
    // UTF-8 sequence is taken as Windows-1252.
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        char32_t cp = 0;
        if (TextEncoding::NextCodePoint(bytes, pos, cp))
            text.append(bytes.substr(start, pos - start));
        else
            text += TextEncoding::Cp1252ToUtf8(bytes.substr(start, 1));
    }
    return text;
}

}  // namespace signal_values
