#pragma once
// What every analysis window shares and a headless test can drive: the text
// of a tag cell, the maximal-heart-rate lines of the test chart and the person
// and test block of the reports.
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

// The report's logo, relative to the program folder.
constexpr char kReportLogo[] = "Images\\Tesval Logo.bmp";

// The person and test block every analysis report carries: captions from the
// language file, the weight unit of the settings, the user's name and phone.
void SetReportHeaderParams(report::Report& report);

}  // namespace analyze_frame
