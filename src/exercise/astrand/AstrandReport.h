#pragma once
// The printed report of an Åstrand analysis: "AstrandAnalyze" for a recorded
// test, "AstrandManualAnalyze" for one entered by hand. The window grabs its
// charts into the pictures named here before it prints.
#include "base/Report.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/astrand/AstrandAnalyze.h"

namespace astrand_report {

constexpr char kFirstPage[] = "AstrandAnalyze.FirstPage";
constexpr char kAnalyzeChart[] = "AnalyzeChart";

struct Input {
    const CIxoAstrand& test;
    const CIxoPerson& person;  // the window's own copy
    const AstrandAnalyze& analysis;
    bool metric = true;
    int reportType = 0;  // 0 the first page only, otherwise with the test chart's page
};

report::Report BuildAstrandReport(const Input& input);

}  // namespace astrand_report
