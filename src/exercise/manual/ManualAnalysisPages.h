#pragma once
// What the two analysis windows of a stored manual test write into their
// pages, without Qt: the workload texts and axes per mode, the sample rows,
// the protocol parameters, tag marks, axis labels, clipboard texts and the
// older window's fixed texts and workload axis.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"
#include "data/TestTag.h"

namespace manual_pages {

// Per ManualMode, texts of the "NewManualAnalyzeForm" section.
struct ModeTexts {
    std::string column4Header;
    std::string axisTitle;    // the constructor's
    std::string seriesTitle;  // the workload series' and, after a fill, the axis'
};
// None for a mode outside 0..5: such a test changes none of them.
std::optional<ModeTexts> NewWindowModeTexts(int manualMode);
// The right axis maximum of the protocol-progression chart; none outside 0..5.
std::optional<double> WorkloadAxisMaximum(int manualMode, int flywheel);

// Column 4 of the sample grid: tenths of l/min with one decimal in mode 2.
std::string WorkloadCell(int manualMode, int value);

// One grid row per sample, oldest first: second, heart rate ("–" where none
// was read), rpm, power and the workload of that row ("" where the workload
// list ends early).
using SampleRow = std::array<std::string, 5>;
std::vector<SampleRow> SampleRows(const std::vector<TestParams::TestData>& newestFirst,
                                  const std::vector<std::int32_t>& workloads, int manualMode);

// The tag the grid shows in the row of the sample of `second`; "" when none.
std::string TagOfSecond(const std::vector<TestTag>& tags, std::int32_t second);

// Minutes plus seconds / 100 with two decimals ("2,05").
std::string TestLengthText(float testLength);
// Kilometres truncated to 10 m, shortest form ("12,34", "5", "0").
std::string DistanceKmText(int metres);

// A tag mark: the tag of exactly that second, else the first; blanks become
// line breaks, and more than 30 characters are cut to 30 and "...".
std::string TagMarkText(const std::vector<TestTag>& tags, double x);

// The end of the test graph's time axis in seconds: the number of samples,
// or the newest sample's second where the test skipped seconds and that lies
// further, so no sample falls beyond the axis.
double TestChartEnd(const std::vector<TestParams::TestData>& samples);

// Time axis labels in seconds: a whole minute shows its number, anything else nothing.
std::string MinuteLabel(double seconds);

// Sample lines of the clipboard, oldest first, each a tab, second, heart
// rate ("–" where none was read), power, rpm and the tag of the sample's
// second, tab separated, ended by CR LF.
std::string ClipboardSampleLines(const std::vector<TestParams::TestData>& newestFirst,
                                 const std::vector<TestTag>& tags);

// ---- the older window ----
// Its built-in string table: the number's text, "" for an unknown number.
std::string OldText(int number);
// Column-4 header, series title by mode; none outside 0..5.
std::optional<std::string> OldColumn4Header(int manualMode);
std::optional<std::string> OldSeriesTitle(int manualMode);
// The workload axis: -0.2 M .. 1.2 M of the largest value M (0 when none is
// above 0), in l/min for mode 2; a 0..0 range is widened to 0..1.
struct AxisRange {
    double minimum = 0;
    double maximum = 0;
};
AxisRange OldWorkloadAxis(const std::vector<std::int32_t>& workloads, int manualMode);
// "Manual Analysis - first last date".
std::string OldCaption(const std::string& firstName, const std::string& lastName, const std::string& dateText);
// The five head lines of its clipboard text.
std::string OldClipboardHead(const std::string& firstName, const std::string& lastName, const std::string& dateText);

}  // namespace manual_pages
