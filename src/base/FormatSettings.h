#pragma once
// The process's fixed number and date formats. The C locale is never changed
// (setlocale would alter how SQLite and libraries parse numbers), so every
// user-visible number and date goes through these functions instead.
#include <optional>
#include <string>
#include <string_view>

struct FormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = ' ';
    char DateSeparator = '.';
    std::string ShortDateFormat = "d.M.yyyy";
    std::string LongTimeFormat = "HH:mm:ss";

    // The process-wide formats set at start-up.
    static FormatSettings& Process();
};

namespace Format {

// Shortest text that reads back as the same double (up to 15 significant
// digits, no exponent for ordinary magnitudes), with the decimal separator.
std::string Float(double value, const FormatSettings& fs = FormatSettings::Process());
// Exactly `decimals` decimals, no thousands separator.
std::string Fixed(double value, int decimals, const FormatSettings& fs = FormatSettings::Process());
// Thousands grouped; at most `maxDecimals` decimals, trailing zeros dropped.
std::string Number(double value, int maxDecimals, const FormatSettings& fs = FormatSettings::Process());
// Thousands grouped and exactly `decimals` decimals ("#,##0.00" for 2).
std::string Grouped(double value, int decimals, const FormatSettings& fs = FormatSettings::Process());
// Rounded to `precision` significant digits, then written with exactly
// `decimals` decimals, thousands grouped ("12 345,70" for 12345.678 at 6 and
// 2). A value with more than `precision` integer digits is written as a
// mantissa of `precision` significant digits without trailing zeros and a
// signed exponent ("1,235E+8").
std::string PrecisionNumber(double value, int precision, int decimals,
                            const FormatSettings& fs = FormatSettings::Process());
// PrecisionNumber without the thousands separator.
std::string PrecisionFixed(double value, int precision, int decimals,
                           const FormatSettings& fs = FormatSettings::Process());

// Reads a number written with the decimal separator only, as the user sees
// numbers written; a '.' is refused when the separator is ','.
std::optional<double> ParseFloat(std::string_view text, const FormatSettings& fs = FormatSettings::Process());
std::optional<long long> ParseInt(std::string_view text);

// Formats a day number with a format such as "d.M.yyyy" or "HH:mm:ss"
// (d dd M MM yy yyyy H HH h m mm s ss zzz; other characters are copied).
std::string DateTimeWith(double value, std::string_view format);
std::string Date(double value, const FormatSettings& fs = FormatSettings::Process());
std::string Time(double value, const FormatSettings& fs = FormatSettings::Process());
std::string DateTime(double value, const FormatSettings& fs = FormatSettings::Process());
// Reads a date written in the short date format's order (d, M, y) with the
// date separator; two-digit years are taken as 19xx/20xx around 50.
std::optional<double> ParseDate(std::string_view text, const FormatSettings& fs = FormatSettings::Process());

}  // namespace Format
