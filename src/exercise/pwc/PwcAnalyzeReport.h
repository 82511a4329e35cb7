#pragma once
// The printed PWC analysis "PWCAnalyze": the person and test block, the test
// parameters and results, the analysis chart, and with a report type other
// than 0 the test chart's page. The window grabs its charts into the pictures
// named here before it prints.
#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/pwc/PWCAnalyze.h"

namespace pwc_report {

constexpr char kFirstPage[] = "PWCAnalyze.FirstPage";
constexpr char kAnalyzeChart[] = "AnalyzeChart";

struct Input {
    const CIxoPWC& test;  // its weight in kilograms
    const CIxoPerson& person;  // the window's own copy
    const PWCAnalyze& analysis;
    bool metric = true;
    int reportType = 0;
};

report::Report BuildPwcReport(const Input& input);

}  // namespace pwc_report
