/*
 * Writes numbers and day numbers as text and reads them back. Numbers are first printed with '.',
 * rounded and trimmed in that form, and given the separators of the settings only at the end,
 * because the steps between search for '.'. Number, Grouped and PrecisionNumber meet in
 * GroupThousands. The parsers trim the text and answer nullopt unless all of it was read. Process
 * returns one shared, changeable object, so a change to it reaches later calls that rely on the
 * default argument.
 */
#include "base/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/DateTime.h"
#include "base/Trim.h"

FormatSettings& FormatSettings::Process() {
    static FormatSettings settings;
    return settings;
}

namespace Format {
namespace {

std::string WithSeparator(std::string text, char decimal) {
    for (char& c : text)
        if (c == '.') c = decimal;
    return text;
}

std::string Trimmed(std::string_view s) { return std::string(Trim(s, Blanks::SpaceAndControls)); }

// A value already wider than `width` keeps all its digits.
std::string Pad(int value, int width) {
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

std::string Float(double value, const FormatSettings& fs) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Takes the first precision that reads back equal, so 0.1 stops at one digit. A double that
    // needs more than 15 digits leaves the loop with 15: 0.1 + 0.2 is written as 0.3.
    for (int precision = 1; precision <= 15; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        double back = 0;
        std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
        if (back == value) break;
    }
    std::string s = buf;
    // %g picks the exponent form when the precision is smaller than the number of integer digits:
    // 100 matches at precision 1 as "1e+02". It is printed again as "100.000000000000000" and cut
    // back to "100".
    if (s.find('e') != std::string::npos && std::fabs(value) >= 1e-4 && std::fabs(value) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.15f", value);
        s = buf;
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return WithSeparator(s, fs.DecimalSeparator);
}

std::string Fixed(double value, int decimals, const FormatSettings& fs) {
    // Room for the sign, the 309 integer digits of the largest double, the point and 200 decimals;
    // snprintf cuts off what goes beyond.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, value);
    return WithSeparator(buf, fs.DecimalSeparator);
}

namespace {

// `fixed` written with '.' and no grouping; its integer part grouped by thousands.
std::string GroupThousands(const std::string& fixed, const FormatSettings& fs) {
    const bool negative = !fixed.empty() && fixed[0] == '-';
    // The sign is taken off first so that it does not count as a digit in the grouping.
    std::string body = negative ? fixed.substr(1) : fixed;
    const size_t dot = body.find('.');
    std::string intPart = body.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : body.substr(dot + 1);
    std::string grouped;
    for (size_t i = 0; i < intPart.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains: 1234567 gets one before
        // the 2 and one before the 5.
        if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += fs.ThousandSeparator;
        grouped += intPart[i];
    }
    // The sign returns only if a nonzero digit is left, so -0.004 at two decimals reads as 0,00
    // and not -0,00.
    if (negative && body.find_first_not_of("0.") != std::string::npos) grouped.insert(grouped.begin(), '-');
    if (!frac.empty()) grouped += fs.DecimalSeparator + frac;
    return grouped;
}

// Keeps '.' in the output of Fixed, which GroupThousands and the trimming of zeros look for.
const FormatSettings kPlain{'.', ' ', '.', "", ""};

}  // namespace

std::string Number(double value, int maxDecimals, const FormatSettings& fs) {
    std::string fixed = Fixed(value, maxDecimals, kPlain);
    // Zeros are dropped only behind a point; without this test 100 at no decimals would shrink to
    // 1.
    if (fixed.find('.') != std::string::npos) {
        while (fixed.back() == '0') fixed.pop_back();
        if (fixed.back() == '.') fixed.pop_back();
    }
    return GroupThousands(fixed, fs);
}

std::string Grouped(double value, int decimals, const FormatSettings& fs) {
    return GroupThousands(Fixed(value, decimals, kPlain), fs);
}

namespace {

// Integer digits of |value| once rounded to `precision` significant digits; 0
// below 1.
int IntegerDigitsAfterRounding(double value, int precision) {
    if (value == 0 || !std::isfinite(value)) return 0;
    char buf[64];
    // Counting after the rounding matters at a power of ten: 999.96 at 4 digits prints as
    // 1.000e+03 and has four integer digits, not three.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    return exponent >= 0 ? exponent + 1 : 0;
}

std::string ExponentForm(double value, int precision, const FormatSettings& fs) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, value);
    std::string s = buf;
    const size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    // atoi drops the sign and leading zero that printf writes, so 1200000 at 3 digits goes from
    // "1.20e+06" to "1,2E+6".
    const int exponent = std::atoi(s.c_str() + e + 1);
    return WithSeparator(mantissa, fs.DecimalSeparator) + (exponent < 0 ? "E-" : "E+") +
           std::to_string(std::abs(exponent));
}

// Chooses between exponent and plain form, then rounds in up to two steps: to the significant
// digits, and to the decimals asked for. Out-of-range precision and decimals are raised to 1 and 0
// first, since the printf precision is derived from them.
std::string PrecisionText(double value, int precision, int decimals, bool grouped, const FormatSettings& fs) {
    if (precision < 1) precision = 1;
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return Float(value, fs);
    const int integerDigits = IntegerDigitsAfterRounding(value, precision);
    if (integerDigits > precision) return ExponentForm(value, precision, fs);
    // Digits beyond the precision are rounded away before the decimals are written.
    int significantDecimals = precision - integerDigits;
    // Below 1 the zeros after the point are not significant: 0.001234 at 2 digits has exponent -3,
    // which gives 2 - 1 + 3 = 4 decimals, or 0.0012.
    if (integerDigits == 0 && value != 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
        significantDecimals = precision - 1 - std::atoi(std::strchr(buf, 'e') + 1);
    }
    double rounded = value;
    // Needed only when the precision ends before the last decimal: 12345.678 at 6 digits keeps one
    // decimal, becomes 12345.7 and is then padded to 12345.70. Otherwise Fixed does the only
    // rounding.
    if (significantDecimals < decimals) {
        char buf[512];
        std::snprintf(buf, sizeof buf, "%.*f", significantDecimals, value);
        rounded = std::strtod(buf, nullptr);
    }
    std::string fixed = Fixed(rounded, decimals, kPlain);
    // Removes the sign of a value rounded to zero here, because the ungrouped branch does not pass
    // through GroupThousands.
    if (fixed.find_first_not_of("-0.") == std::string::npos && fixed[0] == '-') fixed.erase(0, 1);
    return grouped ? GroupThousands(fixed, fs) : WithSeparator(fixed, fs.DecimalSeparator);
}

}  // namespace

std::string PrecisionNumber(double value, int precision, int decimals, const FormatSettings& fs) {
    return PrecisionText(value, precision, decimals, true, fs);
}

std::string PrecisionFixed(double value, int precision, int decimals, const FormatSettings& fs) {
    return PrecisionText(value, precision, decimals, false, fs);
}

std::optional<double> ParseFloat(std::string_view text, const FormatSettings& fs) {
    std::string s = Trimmed(text);
    if (s.empty()) return std::nullopt;
    for (char& c : s) {
        // The separator is tested first, so '.' is accepted when it is itself the separator. With
        // ',' the text "1,5" reads as 1.5 and "1.5" is refused.
        if (c == fs.DecimalSeparator)
            c = '.';
        else if (c == '.')
            return std::nullopt;
    }
    // from_chars does not accept a leading plus sign.
    if (s[0] == '+') s.erase(0, 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Stopping early counts as failure, so "12x" and grouped text such as "1 234" are refused, as
    // are values out of range.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<long long> ParseInt(std::string_view text) {
    std::string s = Trimmed(text);
    if (!s.empty() && s[0] == '+') s.erase(0, 1);
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The empty test comes after the plus sign is removed, so a lone "+" is refused too.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string DateTimeWith(double value, std::string_view format) {
    if (!DateTime::IsValidDayNumber(value)) return {};
    const auto d = DateTime::DecodeDate(value);
    const auto t = DateTime::DecodeTime(value);
    std::string out;
    size_t i = 0;
    // Each pass consumes one run of the same character, so "dd" is a single padded field. Letters
    // are case-sensitive: M is the month, m the minute. There is no quoting, so a field letter
    // cannot appear as literal text.
    while (i < format.size()) {
        const char c = format[i];
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'd': out += run >= 2 ? Pad(d.day, 2) : std::to_string(d.day); break;
            case 'M': out += run >= 2 ? Pad(d.month, 2) : std::to_string(d.month); break;
            case 'y': out += run >= 3 ? Pad(d.year, 4) : Pad(d.year % 100, 2); break;
            case 'H':
            case 'h': out += run >= 2 ? Pad(t.hour, 2) : std::to_string(t.hour); break;
            case 'm': out += run >= 2 ? Pad(t.minute, 2) : std::to_string(t.minute); break;
            case 's': out += run >= 2 ? Pad(t.second, 2) : std::to_string(t.second); break;
            case 'z': out += Pad(t.millisecond, 3); break;
            default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string Date(double value, const FormatSettings& fs) { return DateTimeWith(value, fs.ShortDateFormat); }
std::string Time(double value, const FormatSettings& fs) { return DateTimeWith(value, fs.LongTimeFormat); }
std::string DateTime(double value, const FormatSettings& fs) { return Date(value, fs) + " " + Time(value, fs); }

std::optional<double> ParseDate(std::string_view text, const FormatSettings& fs) {
    const std::string s = Trimmed(text);
    std::vector<int> parts;
    size_t start = 0;
    // With <= a separator at the end still yields an empty last piece, so "1.2." is refused
    // instead of the missing year going unnoticed.
    while (start <= s.size()) {
        const size_t sep = s.find(fs.DateSeparator, start);
        const auto piece = s.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        const auto n = ParseInt(piece);
        if (!n || piece.empty() || *n < 0 || *n > 9999) return std::nullopt;
        parts.push_back(static_cast<int>(*n));
        if (sep == std::string::npos) break;
        start = sep + 1;
    }
    if (parts.size() != 3) return std::nullopt;
    // The fields follow the order of d, M and y in the short date format.
    const std::string& f = fs.ShortDateFormat;
    const size_t pd = f.find('d'), pm = f.find('M'), py = f.find('y');
    if (pd == std::string::npos || pm == std::string::npos || py == std::string::npos) return std::nullopt;
    // A field's rank is the number of other fields before it in the format. In "d.M.yyyy" the
    // positions 0, 2 and 4 give 0, 1 and 2; in "yyyy-MM-dd" the year has rank 0 and is read from
    // parts[0].
    auto rank = [&](size_t p) { return (p > pd) + (p > pm) + (p > py); };
    int day = parts[rank(pd)], month = parts[rank(pm)], year = parts[rank(py)];
    // 49 becomes 2049 and 50 becomes 1950, so the years 0 to 99 themselves cannot be entered.
    if (year < 100) year += year < 50 ? 2000 : 1900;
    // Checked before encoding because EncodeDate answers 0 for an invalid date, which is also a
    // real day.
    if (!DateTime::IsValidDate(year, month, day)) return std::nullopt;
    return DateTime::EncodeDate(year, month, day);
}

}  // namespace Format
