/*
 * Converts the editors' weight fields and percentage text to numbers without keeping state;
 * unreadable text becomes an empty optional or the default position.
 */
#include "anaerobic/run/BoutWeightRules.h"

#include <cmath>

#include "base/FormatSettings.h"

namespace bout_weight {

namespace {
constexpr int kMaxGrams = 900;
constexpr int kDefaultTenths = 75;
constexpr double kNotANumber = -999;
}  // namespace

KgAndGrams Carry(KgAndGrams fields) {
    if (fields.grams < 0)
        return fields.kg > 0 ? KgAndGrams{fields.kg - 1, kMaxGrams} : KgAndGrams{fields.kg, 0};
    // One kilogram is carried whatever the excess: 72 kg with 1000 g gives 73 kg 0 g.
    if (fields.grams > kMaxGrams) return {fields.kg + 1, 0};
    return fields;
}

double Kilograms(KgAndGrams fields) { return fields.kg + fields.grams * 0.001; }

double Percent(int tenths) { return tenths * 0.1; }

std::optional<double> ReadPercent(std::string_view text) {
    const std::optional<double> value = Format::ParseFloat(text);
    if (!value || *value == kNotANumber) return std::nullopt;
    return value;
}

int TenthsOf(std::string_view text) {
    const std::optional<double> percent = ReadPercent(text);
    // Cut toward zero, not rounded: 7.59 gives 75.
    return percent ? static_cast<int>(std::trunc(*percent * 10)) : kDefaultTenths;
}

bool CanSave(bool nameEmpty, std::size_t bouts) { return !nameEmpty && bouts > 0; }

}  // namespace bout_weight
