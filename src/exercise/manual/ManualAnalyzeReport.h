#pragma once
// The printed analysis of a stored manual test, "ManualAnalyze": the person
// and test block, the test length and final heart rate, the protocol
// progression chart, and with a report type other than 0 the test chart's
// page. The window grabs its charts into the pictures named here.
#include <string>

#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/manual/ManualAnalyze.h"

namespace manual_report {

constexpr char kFirstPage[] = "ManualAnalyze.FirstPage";
constexpr char kAnalyzeChart[] = "AnalyzeChart";

struct Input {
    const CIxoManual& test;    // its weight in kilograms
    const CIxoPerson& person;  // the window's own copy
    const ManualAnalyze& analysis;
    std::string finalHr;  // as the window shows it
    bool metric = true;
    int reportType = 0;
    // The older window's report: the weight caption follows the window's
    // units rather than the settings, and there is never a test chart page.
    bool older = false;
};

report::Report BuildManualAnalyzeReport(const Input& input);

}  // namespace manual_report
