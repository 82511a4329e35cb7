#pragma once
// The printed comparisons as report models: "PersonCompare", "GroupCompare"
// and "ContainerCompare". Parameters carry the texts and figures, the pages
// lay them out on A4 with the chart picture the window grabbed.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Report.h"
#include "compare/ComparisonModel.h"

namespace comparison_report {

// The parameter of the note under the class legend (comparison_view::NormNote).
constexpr char kNormNote[] = "NormNote";

struct Picture {
    std::vector<std::uint8_t> chartPng;  // the chart on white
    double printedAt = 0;                // day number of the printing
};

// "FileLink" and the shared texts of section "BaseCompare", each under its key's name.
void SetReportTexts(report::Report& report);

// Every per-row vector as long as the names (the reports read them side by side).
bool VectorsAgree(const ComparisonModel& model);

// The comparison of one person's tests. Needs at least one row.
report::Report BuildPersonCompare(const ComparisonModel& model, const Picture& picture);
// selectedIndex: the grid's selected row, 0-based; its name picks the person figures.
report::Report BuildGroupCompare(const ComparisonModel& model, int selectedIndex, bool showNames,
                                 const std::string& groupName, const Picture& picture);
report::Report BuildContainerCompare(const ComparisonModel& model, int selectedIndex, const Picture& picture);

// The date of a report row: "dd.mm.yyyy hh:nn:ss".
std::string RowDate(double date);
// "<absolute> <unit1> - <relative> <unit2>" with two decimals; "–" for a figure that is not a number.
std::string ResultPairText(double absolute, double relative, const std::string& unit1, const std::string& unit2);

}  // namespace comparison_report
