/*
 * Turns the mode, samples, workloads and tags of a manual test into finished strings and axis
 * limits, keeping no test data between calls. Samples come in newest first, and the functions that
 * list them walk backwards to put the oldest on top. The newer window's mode texts are fetched
 * from TextCtrl by key, the older window's from the numbered table in OldText. Functions that
 * choose by mode mostly return nullopt for an unknown one, which leaves the decision to the
 * caller.
 */
#include "exercise/manual/ManualAnalysisPages.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace manual_pages {
namespace {

// Measured before the dots are added: a text of 30 stays whole, one of 31 becomes 30 plus three
// dots.
constexpr size_t kLongestMark = 30;

// Guards the lookups in tables that have one entry per mode. A new mode needs an entry in each of
// them before this range may grow.
bool IsKnownMode(int mode) { return mode >= 0 && mode <= 5; }

}  // namespace

// The braces fill column header, axis title and series title in that order. Mode 0 has three
// different texts, mode 1 shares one between header and axis, and the modes from 2 on use a single
// text for all three.
std::optional<ModeTexts> NewWindowModeTexts(int manualMode) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (manualMode) {
        case 0:
            return ModeTexts{t.GetText("NewManualAnalyzeForm", "_WorkloadPowerW"),
                             t.GetText("NewManualAnalyzeForm", "_PowerW"),
                             t.GetText("NewManualAnalyzeForm", "_WorkloadWatt")};
        case 1:
            return ModeTexts{t.GetText("NewManualAnalyzeForm", "_WorkloadForceN"),
                             t.GetText("NewManualAnalyzeForm", "_WorkloadForceN"),
                             t.GetText("NewManualAnalyzeForm", "_BrakeForceN")};
        case 2: {
            const std::string text = t.GetText("NewManualAnalyzeForm", "_O2UptakeLMIN");
            return ModeTexts{text, text, text};
        }
        case 3: {
            const std::string text = t.GetText("NewManualAnalyzeForm", "_O2UptakeMLKGMIN");
            return ModeTexts{text, text, text};
        }
        case 4: {
            const std::string text = t.GetText("NewManualAnalyzeForm", "_WorkloadKpm");
            return ModeTexts{text, text, text};
        }
        case 5: {
            const std::string text = t.GetText("NewManualAnalyzeForm", "_TargetHR");
            return ModeTexts{text, text, text};
        }
        default:
            return std::nullopt;
    }
}

// Rows are modes, columns flywheels: 10 takes the second, 14 the third, and any other number the
// first. In mode 2 a flywheel of 14 gives 40 and one of 12 gives 20. Modes 0 and 5 do not depend
// on the flywheel.
std::optional<double> WorkloadAxisMaximum(int manualMode, int flywheel) {
    static const std::array<std::array<double, 3>, 6> kMaxima{{{1400, 1400, 1400},
                                                               {70, 100, 140},
                                                               {20, 30, 40},
                                                               {200, 300, 400},
                                                               {2100, 3100, 4200},
                                                               {220, 220, 220}}};
    if (!IsKnownMode(manualMode)) return std::nullopt;
    const int column = flywheel == 10 ? 1 : flywheel == 14 ? 2 : 0;
    return kMaxima[manualMode][column];
}

// Mode 2 keeps tenths in an integer, so 25 is shown as two and five tenths; the other modes print
// the number unchanged.
std::string WorkloadCell(int manualMode, int value) {
    if (manualMode == 2) return Format::Fixed(value * 0.1, 1);
    return std::to_string(value);
}

std::vector<SampleRow> SampleRows(const std::vector<TestParams::TestData>& newestFirst,
                                  const std::vector<std::int32_t>& workloads, int manualMode) {
    std::vector<SampleRow> rows;
    rows.reserve(newestFirst.size());
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        // The row count before the push is the position counted from the oldest sample, so
        // workloads must be in oldest-first order, opposite to the samples. With three samples and
        // two workloads the newest row gets an empty cell; surplus workloads are ignored.
        const size_t index = rows.size();
        rows.push_back({std::to_string(static_cast<std::uint32_t>(it->Second)),
                        analyze_frame::HeartRateText(it->HeartRate),
                        std::to_string(static_cast<std::uint32_t>(it->Rpm)),
                        std::to_string(static_cast<std::uint32_t>(it->Power)),
                        index < workloads.size() ? WorkloadCell(manualMode, workloads[index]) : std::string()});
    }
    return rows;
}

std::string TagOfSecond(const std::vector<TestTag>& tags, std::int32_t second) {
    std::string text;
    // A later tag of the same second overwrites an earlier one in the grid.
    for (const TestTag& tag : tags)
        if (tag.Seconds == second) text = tag.Info;
    return text;
}

std::string TestLengthText(float testLength) { return Format::Fixed(testLength, 2); }

// The integer division drops the last metres before scaling: 12347 becomes 1234 and then 12.34 km,
// and 9 m becomes 0.
std::string DistanceKmText(int metres) { return Format::Float((metres / 10) * 0.01); }

std::string TagMarkText(const std::vector<TestTag>& tags, double x) {
    if (tags.empty()) return "";
    // The comparison is exact, so x matches only when it is a whole second. Of several tags in one
    // second this takes the first, whereas TagOfSecond takes the last.
    const auto found =
        std::find_if(tags.begin(), tags.end(), [x](const TestTag& tag) { return static_cast<double>(tag.Seconds) == x; });
    std::string text = (found != tags.end() ? *found : tags.front()).Info;
    std::replace(text.begin(), text.end(), ' ', '\n');
    if (text.size() > kLongestMark) text = text.substr(0, kLongestMark) + "...";
    return text;
}

// Three samples at seconds 0, 1 and 2 end at 3, while three at 1, 2 and 5 end at 5. Without
// samples the end is 0.
double TestChartEnd(const std::vector<TestParams::TestData>& samples) {
    double end = static_cast<double>(samples.size());
    for (const TestParams::TestData& sample : samples)
        end = std::max(end, static_cast<double>(sample.Second));
    return end;
}

std::string MinuteLabel(double seconds) {
    const double whole = std::round(seconds);
    // Allows for rounding errors in computed axis positions: 119.9999999 counts as 120 and gives
    // "2", while 90 is whole but no full minute and stays blank.
    if (std::abs(seconds - whole) > 1e-6) return "";
    const auto value = static_cast<long long>(whole);
    return value % 60 == 0 ? std::to_string(value / 60) : "";
}

// Power comes before rpm here, the reverse of SampleRows. The order matches the column titles in
// OldClipboardHead, so the two must change together.
std::string ClipboardSampleLines(const std::vector<TestParams::TestData>& newestFirst,
                                 const std::vector<TestTag>& tags) {
    std::string text;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        text += "\t" + std::to_string(static_cast<std::uint32_t>(it->Second)) + "\t" +
                analyze_frame::HeartRateText(it->HeartRate) + "\t" +
                std::to_string(static_cast<std::uint32_t>(it->Power)) + "\t" +
                std::to_string(static_cast<std::uint32_t>(it->Rpm)) + "\t" + TagOfSecond(tags, it->Second) +
                "\r\n";
    }
    return text;
}

// The functions below ask for texts by these numbers, so an entry taken out leaves a blank in
// their result instead of an error.
std::string OldText(int number) {
    static const std::map<int, std::string> kTexts{
        {5001, "Cannot find default printer. \nReport printing aborted."},
        {9008, "Time"},
        {9014, "Heart Rate"},
        {9020, "Power [w]"},
        {9026, "Workload, Power [W]"},
        {9027, "Workload, Force [N]"},
        {9028, "Workload (watt)"},
        {9030, "O2 Uptake [l/min]"},
        {9032, "O2 Uptake [ml/kg/min]"},
        {9047, "Brake Force (N)"},
        {9048, "O2 Uptake (l/min)"},
        {9049, "O2 Uptake (ml/kg/min)"},
        {9055, "Weight [kg]"},
        {9056, "Weight in the Test [kg]:"},
        {9057, "Weight [lbs]"},
        {9058, "Weight in the Test [lbs]:"},
        {9059, "Workload [kpm/min]"},
        {9060, "Workload (kpm/min)"},
        {9064, "Target HR [bpm]"},
        {9065, "Target Heart Rate (bpm)"},
        {9083, "Tag"},
        {9129, "Analysis"},
        {9130, "test done by"},
        {9131, "Test date"},
        {9132, "Test Results"},
        {9136, "Speed"},
        {9137, "Power"},
        {9195, "Manual"},
    };
    const auto found = kTexts.find(number);
    return found != kTexts.end() ? found->second : std::string();
}

std::optional<std::string> OldColumn4Header(int manualMode) {
    // The position is the mode: mode 3 picks 9032, "O2 Uptake [ml/kg/min]". The list in
    // OldSeriesTitle runs in the same order.
    static constexpr int kNumbers[] = {9026, 9027, 9030, 9032, 9059, 9064};
    if (!IsKnownMode(manualMode)) return std::nullopt;
    return OldText(kNumbers[manualMode]);
}

std::optional<std::string> OldSeriesTitle(int manualMode) {
    static constexpr int kNumbers[] = {9028, 9047, 9048, 9049, 9060, 9065};
    if (!IsKnownMode(manualMode)) return std::nullopt;
    return OldText(kNumbers[manualMode]);
}

// Starting from 0 means that negative workloads do not count and an empty list gives 0. A largest
// value of 150 gives -30 to 180. In mode 2 a largest value of 30 gives -6 to 36 first and, after
// the change from tenths, -0.6 to 3.6.
AxisRange OldWorkloadAxis(const std::vector<std::int32_t>& workloads, int manualMode) {
    std::int32_t largest = 0;
    for (std::int32_t value : workloads) largest = std::max(largest, value);
    AxisRange range{0 - 0.2 * largest, largest + 0.2 * largest};
    if (manualMode == 2) {
        if (range.maximum != 0) range.maximum *= 0.1;
        if (range.minimum != 0) range.minimum *= 0.1;
    }
    // An axis of no extent shows nothing readable.
    if (range.minimum == range.maximum) range = {0, 1};
    return range;
}

std::string OldCaption(const std::string& firstName, const std::string& lastName, const std::string& dateText) {
    return OldText(9195) + " " + OldText(9129) + " - " + firstName + " " + lastName + " " + dateText;
}

// Both column lines start with a tab, as the sample lines do, so titles, units and values fall
// into the same columns. The units line ends after rpm because tags have none.
std::string OldClipboardHead(const std::string& firstName, const std::string& lastName, const std::string& dateText) {
    return OldText(9195) + " " + OldText(9130) + " " + firstName + " " + lastName + "\n" + OldText(9131) + " " +
           dateText + "\n" + OldText(9132) + ":\n" + "\t" + OldText(9008) + "\t" + OldText(9014) + "\t" +
           OldText(9137) + "\t" + OldText(9136) + "\t" + OldText(9083) + "\n" + "\t[s]\t[bpm]\t[watts]\t[rpm]\n";
}

}  // namespace manual_pages
