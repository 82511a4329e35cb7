/*
 * Converts the inertia to and from text with a local copy of the process's separators, where just
 * the decimal one is replaced.
 */
#include "anaerobic/analysis/InertiaText.h"

#include <optional>

#include "base/FormatSettings.h"

namespace inertia_text {

float Parse(std::string_view text) {
    FormatSettings separators = FormatSettings::Process();
    // "0,91" has no point, so the comma becomes the separator; "1" has neither and keeps the
    // process's own.
    if (text.find('.') != std::string_view::npos)
        separators.DecimalSeparator = '.';
    else if (text.find(',') != std::string_view::npos)
        separators.DecimalSeparator = ',';
    const std::optional<double> value = Format::ParseFloat(text, separators);
    return value ? static_cast<float>(*value) : kDefaultInertia;
}

std::string ToText(float inertia) {
    FormatSettings point = FormatSettings::Process();
    point.DecimalSeparator = '.';
    return Format::Fixed(inertia, 2, point);
}

}  // namespace inertia_text
