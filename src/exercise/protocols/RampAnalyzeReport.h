#pragma once
// The printed incremental analysis "RampAnalyze": the person and test block,
// the results, the three stages and the analysis chart on the first page, and
// for a recorded test with a report type other than 0 the test chart's page.
// Everything comes from what the window shows; the charts come as pictures.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"

namespace ramp_report {

constexpr char kReportName[] = "RampAnalyze";
constexpr char kFirstPage[] = "RampAnalyze.FirstPage";
constexpr char kAnalyzeChart[] = "RampAnalyzeChart";
// The analysis chart's place on the first page; grab it in this proportion.
constexpr double kAnalyzeChartWidthMm = 174;
constexpr double kAnalyzeChartHeightMm = 95;

struct Input {
    const CIxoRamp& test;      // the window's copy: weight in kilograms, stages, Recorded
    const CIxoPerson& person;  // the window's own copy
    std::optional<std::string> protocolName{};  // none for a test without a protocol
    double vo2lmin = 0;
    double vo2mlkgmin = 0;
    std::string classText{};
    std::string resultNote{};  // the window's line under the results; empty for none
    bool metric = true;
    int reportType = 0;  // 0 the first page only
    std::vector<std::uint8_t> analyzeChartPng{};  // on a white background
    // May stay empty: the test chart's page then keeps an empty picture named
    // analyze_report::kTestGraphBitmap for the window to fill.
    std::vector<std::uint8_t> testChartPng{};
};

report::Report BuildRampReport(const Input& input);

}  // namespace ramp_report
