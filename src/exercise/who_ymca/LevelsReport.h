#pragma once
// What the printed analyses of the level tests (WHO's three levels, YMCA's
// stages) share: the captions and values of the results and the levels, and
// the first page that lays them out under the person and test block (the
// results as "label = value" rows, a table of the levels, the analysis chart).
// Each kind sets its own workload caption, whose unit differs, and any value
// of its own before it lays out the page.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/Report.h"

class BaseAnalyze;

namespace levels_report {

// The analysis chart's picture on a recorded test's first page.
constexpr char kAnalyzeChart[] = "AnalyzeChart";


struct LevelValues {
    std::array<double, 3> workloads{};  // in the kind's unit, printed in the general float format
    std::array<int, 3> heartRates{};
};

// True when the analysis has no oxygen uptake in l/min.
bool OutOfTable(const BaseAnalyze& analysis);

// "MaxHR", "MaximalO2lmin", "MaximalO2mlkgmin", "Classification",
// "WorkloadLevelOne" to "WorkloadLevelThree", "HeartRateLevelOne" to
// "HeartRateLevelThree" and the result note (ResultNote: why a value is
// missing, or the norm note of a class). As in the window, a value the
// analysis has not, the class without an uptake per kilogram, and a level
// without a heart rate read "–".
void SetResultAndLevelParams(report::Report& report, int maxHeartRate, const BaseAnalyze& analysis,
                             const LevelValues& levels);

struct FirstPageLayout {
    std::string pageName;
    // Label and value parameters of the result rows, top to bottom.
    std::vector<std::pair<std::string, std::string>> resultRows;
    // The caption parameter of the levels table's workload row.
    std::string workloadCaption;
    // A recorded test's page carries the analysis chart (kAnalyzeChart, empty
    // until the window grabs it).
    bool withChart = false;
};

// Appends the first page, laid out from the report's parameters; the result
// note goes under the result rows.
report::Page& AddLevelsFirstPage(report::Report& report, const FirstPageLayout& layout);

}  // namespace levels_report
