#pragma once
// The printed YMCA analysis: "YmcaAnalyze" for a recorded test, with the
// analysis chart on its first page and, with a report type other than 0, the
// test chart's page; "YmcaManualAnalyze" for a test entered by hand. The
// window grabs its charts into the pictures named here before it prints.
#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/who_ymca/YmcaAnalyze.h"

namespace ymca_report {

constexpr char kFirstPage[] = "YmcaAnalyze.FirstPage";
constexpr char kManualFirstPage[] = "YmcaManualAnalyze.Page1";

struct Input {
    const CIxoYMCA& test;      // the window's copy (its first stage set), its weight in kilograms
    const CIxoPerson& person;  // the window's own copy
    const YmcaAnalyze& analysis;
    bool metric = true;
    int reportType = 0;
};

report::Report BuildYmcaReport(const Input& input);

}  // namespace ymca_report
