#pragma once
// The printed report of a bout comparison on A4: the shared anaerobic report
// head, two explanation lines and a row per compared test whose header band
// repeats on every page. The explanation names the per-weight unit of the
// user's units setting. The multi-bout layout prints the fatigue indices in
// the power columns and leaves out the time-to-peak column.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "anaerobic/compare/BoutComparisonData.h"
#include "base/Report.h"

namespace bout_comparison_report {

struct Input {
    const std::vector<BoutComparisonData>* rows = nullptr;
    bool singleBout = true;
    std::string printedAt;              // the print date and time as the user reads them
    std::vector<std::uint8_t> logoPng;  // empty: no logo
};

// TestNumber, TestSubject, Date, BW, TD, PP, AP, MP, PD, tPP of a row, numbered `index` + 1.
std::array<std::string, 10> RowFields(const BoutComparisonData& row, int index, bool singleBout);

report::Report Build(const Input& input);

}  // namespace bout_comparison_report
