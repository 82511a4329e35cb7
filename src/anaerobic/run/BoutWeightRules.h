#pragma once
#include <optional>
#include <string_view>

// The brake weight of a new or changed bout as the protocol and bout editors
// take it: kilograms and grams (the grams in steps of 100, carried into the
// kilograms), or a percentage of the body weight in tenths.
namespace bout_weight {

struct KgAndGrams {
    int kg;
    int grams;
    bool operator==(const KgAndGrams&) const = default;
};

// The fields after the g arrow moved: below 0 borrows a kilogram (none at
// 0 kg), above 900 carries one.
KgAndGrams Carry(KgAndGrams fields);
double Kilograms(KgAndGrams fields);
double Percent(int tenths);
// The percentage field's text in the process's number format; none when it
// is no number (-999 counts as none).
std::optional<double> ReadPercent(std::string_view text);
// The up-down's position for the field's text: 7.5 % when it is no number.
int TenthsOf(std::string_view text);
// Save needs a name and a bout.
bool CanSave(bool nameEmpty, std::size_t bouts);

}  // namespace bout_weight
