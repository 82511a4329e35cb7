#pragma once
// The printed WHO analysis: "WHOAnalyze" for a recorded test, with the
// analysis chart on its first page and, with a report type other than 0, the
// test chart's page; "WHOManualAnalyze" for a test entered by hand. The window
// grabs its charts into the pictures named here before it prints.
#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/who_ymca/WhoAnalyze.h"

namespace who_report {

constexpr char kFirstPage[] = "WHOAnalyze.FirstPage";
constexpr char kManualFirstPage[] = "WHOManualAnalyze.Page1";

struct Input {
    const CIxoWHO& test;       // the window's copy, its weight in kilograms
    const CIxoPerson& person;  // the window's own copy
    const WhoAnalyze& analysis;
    bool metric = true;
    int reportType = 0;
};

report::Report BuildWhoReport(const Input& input);

}  // namespace who_report
