#pragma once
// The printed PWC analysis: its parameters and the rows of its first page
// below the person and test block.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Report.h"
#include "data/IxoTests.h"
#include "exercise/pwc_manual/PWCAnalyze.h"

// The person as the window copied it when it opened.
struct PwcReportPerson {
    std::string firstName, lastName, streetAddress, postCode, town, country, phone, sex;
    int heightCm = 0;
    double dateOfBirth = 0;
};

// `record` is the window's copy, its test weight already in the window's units.
void SetPwcReportParams(report::Report& report, const PwcReportPerson& person, const CIxoPWC& record,
                        const PWCAnalyze& analyze, bool metric);

// Parameters, results and the analysis chart from `top` (mm) down; the
// report's parameters must be set.
void AddPwcResultRows(const report::Report& report, report::Page& page, double top,
                      std::vector<std::uint8_t> analyzeChartPng);
