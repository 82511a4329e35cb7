#pragma once
// What every analysis window shares and a headless test can drive: the text
// of a tag cell, the maximal-heart-rate lines of the test chart and the person
// and test block of the reports.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/Report.h"

namespace analyze_frame {

// A tag text without leading and trailing blanks and control characters.
std::string TrimAnsiString(std::string_view text);

struct ChartPoint {
    double x = 0;
    double y = 0;
};
struct LabelledLine {
    ChartPoint from, to;
    ChartPoint label;
};
struct MaxHrLines {
    LabelledLine maxHr;
    LabelledLine seventyFivePercent;
};
// The lines run across the time axis as it is set up now, their labels a
// seventh of the way along it.
MaxHrLines ComputeMaxHrLines(int maxHr, double axisMinimum, double axisMaximum);

// Borg value 6 to 20 -> its explanation in the language file.
std::map<unsigned, std::string> LoadBorgExplanations();
// What a Borg grid row's explanation cell becomes: filled from the value cell
// when that holds a number and the explanation is still empty (a value without
// an explanation gives ""); nullopt leaves the cell as it is.
std::optional<std::string> BorgExplanationToFill(std::string_view valueCell, std::string_view explanationCell,
                                                 const std::map<unsigned, std::string>& explanations);

// Units of the person and test block in pound units: the stored grams,
// kilograms and centimetres are converted for showing only.
constexpr double kPoundsPerKg = 2.2026431718061673;  // 1 / 0.454
// 180 cm -> "5'10''" (whole feet, then the whole inches left).
std::string FeetAndInchesText(int heightCm);
// The person's weight: whole kilograms, or whole pounds.
int ShownPersonWeight(int grams, bool metric);
// The weight recorded with a test: whole kilograms, or whole pounds.
int ShownTestWeight(double kg, bool metric);

// The report's logo, relative to the program folder.
constexpr char kReportLogo[] = "Images\\Tesval Logo.bmp";

// The person and test block every analysis report carries: captions from the
// language file, the weight unit of the settings, the user's name and phone.
void SetReportHeaderParams(report::Report& report);

}  // namespace analyze_frame
