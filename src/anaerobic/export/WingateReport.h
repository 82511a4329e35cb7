#pragma once
// The printed report of the Wingate analysis window: the person and the test,
// the indices, pictures of the power and cadence charts as the window draws
// them, and the rows of its 5-s table as they stand. A4, one page unless the
// table runs on.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anaerobic/analysis/WingateDisplay.h"
#include "base/Report.h"

class CIxoPerson;
class CIxoTesvalZorqAnalysis;
class CIxoTesvalZorqTest;

namespace wingate_report {

inline constexpr const char* kReportName = "WingateAnalyzeReport";
inline constexpr const char* kFirstPage = "WingateAnalyzeReport.FirstPage";
inline constexpr const char* kPowerPicture = "PowerChart";
inline constexpr const char* kRpmPicture = "RpmChart";
// The 32 label parameters in the order they are set: each the text of its
// own name in the report's section, every "%s" made "kg", or "lb" in pound
// units.
std::vector<std::pair<std::string, std::string>> ReportTexts(bool metricUnits);

struct Input {
    const CIxoTesvalZorqAnalysis* analysis = nullptr;  // of `test`
    const CIxoTesvalZorqTest* test = nullptr;
    const CIxoPerson* person = nullptr;
    bool metricUnits = true;
    wingate_display::Weights weights;  // as the window shows them
    std::vector<std::uint8_t> powerChartPng;
    std::vector<std::uint8_t> rpmChartPng;
    // The 5-s table's rows below its header: time, W, W per kg, rpm.
    std::vector<std::array<std::string, 4>> rows;
};

// Throws EAnalysisNotDone for an analysis that did not succeed.
report::Report Build(const Input& input);

}  // namespace wingate_report
