/*
 * Decides by workload mode what the manual run window offers and shows, in functions that keep no
 * state of their own. The mode tables name captions as ManualFormText values, and
 * GetManualFormText turns these into language file texts. Set values stay whole numbers in the
 * unit of their mode; tenths of l/min become a decimal number only in SetValueText.
 */
#include "exercise/manual/ManualRunRules.h"

#include <cmath>

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"

std::string GetManualFormText(ManualFormText text) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (text) {
        case ManualFormText::WorkloadW: return t.GetText("ManualForm", "_WorkloadW");
        case ManualFormText::WorkloadWatt: return t.GetText("ManualForm", "_WorkloadWatt");
        case ManualFormText::BrakeForceN: return t.GetText("ManualForm", "_BrakeForceN");
        case ManualFormText::O2UptakeLMIN: return t.GetText("ManualForm", "_O2UptakeLMIN");
        case ManualFormText::O2UptakeMLKGMIN: return t.GetText("ManualForm", "_O2UptakeMLKGMIN");
        case ManualFormText::WorkloadKPM: return t.GetText("ManualForm", "_WorkloadKPM");
        case ManualFormText::TargetHR: return t.GetText("ManualForm", "_TargetHR");
        case ManualFormText::PowerW: return t.GetText("ManualForm", "_PowerW");
        case ManualFormText::ForceN: return t.GetText("ManualForm", "_ForceN");
        case ManualFormText::VO2LMIN: return t.GetText("ManualForm", "_VO2LMIN");
        case ManualFormText::VO2MLKGMIN: return t.GetText("ManualForm", "_VO2MLKGMIN");
        case ManualFormText::PowerKPM: return t.GetText("ManualForm", "_PowerKPM");
    }
    // Reached only by a number that is none of the enumerators.
    return "";
}

ManualWorkloadRange WorkloadRangeOf(ManualMode mode, int flywheel, bool version3) {
    // Column 0 is also the fallback, so an unknown flywheel size gets the smallest ranges.
    const int column = flywheel == 10 ? 1 : flywheel == 14 ? 2 : 0;
    const auto pick = [column](int f7, int f10, int f14) { return column == 0 ? f7 : column == 1 ? f10 : f14; };
    using T = ManualFormText;
    switch (mode) {
        // The values follow the field order of ManualWorkloadRange. The axis may reach past the
        // selector: flywheel 7 selects up to 700 W on an axis that ends at 800.
        case ManualMode::PowerW:
            return {version3 ? 15u : 0u, static_cast<unsigned>(pick(700, 1000, 1400)), false, 5, 10, 20,
                    pick(800, 1500, 1500), T::WorkloadW, T::WorkloadWatt, T::WorkloadW};
        case ManualMode::ForceN:
            return {0, static_cast<unsigned>(pick(70, 105, 140)), false, 1, 2, 5, pick(80, 120, 150),
                    T::BrakeForceN, T::BrakeForceN, T::BrakeForceN};
        // The true marks tenths: a maximum of 40 stands for 4.0 l/min.
        case ManualMode::UptakeTenthsLMin:
            return {0, static_cast<unsigned>(pick(20, 30, 40)), true, 1, 2, 5, pick(20, 30, 40),
                    T::O2UptakeLMIN, T::O2UptakeLMIN, T::O2UptakeLMIN};
        case ManualMode::UptakeMlKgMin:
            return {0, static_cast<unsigned>(pick(200, 300, 400)), false, 1, 2, 5, pick(200, 300, 400),
                    T::O2UptakeMLKGMIN, T::O2UptakeMLKGMIN, T::O2UptakeMLKGMIN};
        case ManualMode::PowerKpm:
            return {version3 ? 100u : 0u, static_cast<unsigned>(pick(2100, 3150, 4200)), false, 50, 100, 200,
                    pick(2100, 3200, 4200), T::WorkloadKPM, T::WorkloadKPM, T::WorkloadKPM};
        case ManualMode::TargetHeartRate:
            break;
    }
    // The heart rate range depends on neither flywheel nor link. A number outside the enumeration
    // ends here too.
    return {0, 225, false, 1, 5, 20, 200, T::TargetHR, T::TargetHR, T::TargetHR};
}

// The power box is shown for exactly the modes in which PowerBoxWatts returns a value; change the
// two together.
ManualModeCaptions ResetCaptionsOf(ManualMode mode) {
    using T = ManualFormText;
    switch (mode) {
        case ManualMode::PowerW: return {T::WorkloadW, T::PowerW, false};
        case ManualMode::ForceN: return {T::BrakeForceN, T::ForceN, false};
        case ManualMode::UptakeTenthsLMin: return {T::O2UptakeLMIN, T::VO2LMIN, true};
        case ManualMode::UptakeMlKgMin: return {T::O2UptakeMLKGMIN, T::VO2MLKGMIN, true};
        case ManualMode::PowerKpm: return {T::WorkloadKPM, T::PowerKPM, true};
        case ManualMode::TargetHeartRate: break;
    }
    return {T::TargetHR, T::TargetHR, false};
}

int StartSetValue(ManualMode mode, int selectorValue, bool version3) {
    // Only a version-3 link raises the value: 10 W becomes 15 and 60 kpm/min becomes 90, while 15
    // W and the other modes pass unchanged.
    if (!version3) return selectorValue;
    if (mode == ManualMode::PowerW && selectorValue < 15) return 15;
    if (mode == ManualMode::PowerKpm && selectorValue < 90) return 90;
    return selectorValue;
}

std::optional<int> PowerBoxWatts(ManualMode mode, int setValue, double weightKg) {
    switch (mode) {
        case ManualMode::UptakeTenthsLMin: return static_cast<int>(WattsForUptakeTenths(setValue));
        case ManualMode::UptakeMlKgMin: return static_cast<int>(WattsForUptakePerKg(setValue, weightKg));
        // Whole division drops the rest: 100 kpm/min shows 16 W.
        case ManualMode::PowerKpm: return setValue / 6;
        // In PowerW the set value is already in watts; force and heart rate have no fixed
        // equivalent in watts.
        default: return std::nullopt;
    }
}

std::string SetValueText(ManualMode mode, int setValue) {
    // A set value of 25 reads 2.5, with the decimal separator of the format settings.
    if (mode == ManualMode::UptakeTenthsLMin) return Format::Fixed(setValue * 0.1, 1);
    return std::to_string(setValue);
}

std::string RunTimeAxisLabel(const std::string& chartLabel) {
    std::string digits;
    for (char c : chartLabel)
        if (c != ',' && c != '.' && c != ' ') digits += c;
    const auto value = Format::ParseInt(digits);
    if (!value) return "";
    // Label 1,200 is read as 1200 half seconds and gives minute 10; 180 gives 1, as the division
    // drops the rest.
    return std::to_string(*value / 120);
}

std::string DistanceText(float metres, int distanceUnitMetres) {
    const FormatSettings& fs = FormatSettings::Process();
    // The same settings write the number and find its separator below, so the two always match.
    const std::string fixed = Format::Fixed(static_cast<double>(metres) / distanceUnitMetres, 2, fs);
    // Group the whole part's digits in threes.
    const size_t decimals = fixed.find(fs.DecimalSeparator);
    // Without a decimal separator the whole text is the integer part, and the substr at the end
    // adds nothing.
    const size_t whole = decimals == std::string::npos ? fixed.size() : decimals;
    // A minus sign is copied first and not counted as a digit, so no separator can follow it
    // directly.
    const size_t firstDigit = !fixed.empty() && fixed[0] == '-' ? 1 : 0;
    std::string grouped = fixed.substr(0, firstDigit);
    for (size_t i = firstDigit; i < whole; ++i) {
        // A separator goes in where a multiple of three digits remains. In 12345.67 the whole part
        // has 5 digits, so at i = 2 three are left and the result is 12,345.67 with a comma as
        // separator.
        if (i > firstDigit && (whole - i) % 3 == 0) grouped += fs.ThousandSeparator;
        grouped += fixed[i];
    }
    return grouped + fixed.substr(whole);
}
