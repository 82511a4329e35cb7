#pragma once
// The printed custom analysis "CustomAnalyze": the person and test block, the
// test's length and final heart rate, the protocol progression chart, and for
// a recorded test with a report type other than 0 the test chart's page. The
// window grabs its charts into the pictures named here before it prints.
#include <string>

#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/protocols/CustomAnalyze.h"

namespace custom_report {

constexpr char kFirstPage[] = "CustomAnalyze.FirstPage";
constexpr char kAnalyzeChart[] = "AnalyzeChart";

struct Input {
    const CIxoCustom& test;       // its weight in kilograms
    const CIxoPerson& person;     // the window's own copy
    const CustomAnalyze& analysis;
    std::string protocolName;     // the window's copy of the protocol
    std::string finalHeartRate;   // as the window shows it
    bool metric = true;
    int reportType = 0;
};

report::Report BuildCustomReport(const Input& input);

}  // namespace custom_report
