#pragma once
// The printed report of a repeated-sprint test: the person and test details,
// a row per bout with fourteen result columns (the texts the window shows),
// the fatigue indices and the four charts as pictures, once, after the
// table. The summary block (indices, summary and time-to-peak pictures) is
// printed for two or more bouts; without it the power and cadence pictures
// move up into its place.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Report.h"

class ZorqResultTable;
struct ZorqStoredTest;

namespace zorq_report {

// Pictures in the order the report places them.
enum Picture { kSummaryChart, kTimePPChart, kFullPowerChart, kFullRpmChart, kPictureCount };

struct Input {
    const ZorqStoredTest* stored = nullptr;
    const ZorqResultTable* results = nullptr;
    bool printSummary = false;
    // Work decrement, peak-power decrement, work and peak-power fatigue index, as shown.
    std::array<std::string, 4> indices;
    double displayTestWeight = 1;       // kg, or lb in imperial units
    std::string printedAt;              // the print date and time as the user reads them
    std::vector<std::uint8_t> logoPng;  // empty: no logo
    std::array<std::vector<std::uint8_t>, kPictureCount> charts;
};

report::Report Build(const Input& input);

// The head every anaerobic report shares: logo, the "Caption", "Company" and
// "Telephone" parameters, the print time and a line under them.
void AddReportHead(report::Page& page, const report::Report& report, const std::vector<std::uint8_t>& logoPng,
                   const std::string& printedAt);

// Millimetres of the picture boxes, for grabbing the charts at their aspect.
inline constexpr double kPictureWidthMm = 3.4 * 25.4;
inline constexpr double kPictureHeightMm = 2.15 * 25.4;

}  // namespace zorq_report
