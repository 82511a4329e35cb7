#pragma once
// What every analysis window shares and a headless test can drive: the text
// of a tag cell, the maximal-heart-rate lines of the test chart and the person
// and test block of the reports.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ChartPoint.h"
#include "base/Report.h"
#include "data/TestParams.h"

namespace analyze_frame {

// A result the test cannot give (no body weight to divide by): a dash, not 0.
constexpr char kNoValue[] = "\u2013";
// A computed result as shown: fixed with `decimals` digits, the dash for a
// value of 0 or less (or not a number), which stands for none.
std::string FixedOrDash(double value, int decimals = 2);
// Whether a heart rate was read: the ergometer sends 0 for a second the chest
// belt read nothing, which no window shows as a number nor draws on a curve.
constexpr bool IsReadHeartRate(int bpm) { return bpm > 0; }
// A heart rate as shown, stored or live: the dash for one not read.
std::string HeartRateText(int bpm);

// A tag text without leading and trailing blanks and control characters.
std::string TrimAnsiString(std::string_view text);

using ChartPoint = ::ChartPoint;
struct LabelledLine {
    ChartPoint from, to;
    ChartPoint label;
};
struct MaxHrLines {
    LabelledLine maxHr;
    LabelledLine seventyFivePercent;
};
// The lines run across the time axis as it is set up now, their labels a
// seventh of the way along it.
MaxHrLines ComputeMaxHrLines(int maxHr, double axisMinimum, double axisMaximum);

// The "Average Heart Rate" curve over a heart-rate series (y in bpm): one point
// per consecutive group of 10 points, the mean of the group's read rates (above
// 0) at the centre of its x. A chest belt without contact reads 0; averaged in,
// seven such seconds among a stage at 150 bpm drew the curve near 75 bpm. A
// group with fewer than 5 read rates says too little and gives no point, as
// does an incomplete last group.
constexpr int kHeartRateAverageGroup = 10;
constexpr int kLeastReadInHeartRateGroup = 5;
std::vector<ChartPoint> HeartRateGroupAverages(const std::vector<ChartPoint>& heartRates);
// The samples' "Heart Rate" curve, oldest first at x = second, without the
// seconds that read no heart rate: drawn at 0 they plunged the line to the
// axis; left out, the line joins the readings around the gap.
std::vector<ChartPoint> ReadHeartRatePoints(const std::vector<TestParams::TestData>& newestFirst);
// The "Average Heart Rate" curve of the samples: HeartRateGroupAverages over
// every second, read or not, so that a group is ten seconds of the test
// whatever the belt read in them.
std::vector<ChartPoint> AverageHeartRatePoints(const std::vector<TestParams::TestData>& newestFirst);

// An analysis chart's time axis in whole minutes: 120 -> "2", 150 -> "2".
std::string AnalyzeChartAxisLabel(double seconds);
// The test chart's time axis: whole minutes at multiples of 60 s, else "".
std::string TestChartAxisLabel(double seconds);
// The same from the label as the chart writes it ("1,200", "90"): every ","
// and "." dropped, whole minutes at multiples of 60 s, "" elsewhere or when
// the rest is no number.
std::string TestChartAxisLabelText(std::string_view label);

// Borg value 6 to 20 -> its explanation in the language file.
std::map<unsigned, std::string> LoadBorgExplanations();
// What a Borg grid row's explanation cell becomes: filled from the value cell
// when that holds a number and the explanation is still empty (a value without
// an explanation gives ""); nullopt leaves the cell as it is.
std::optional<std::string> BorgExplanationToFill(std::string_view valueCell, std::string_view explanationCell,
                                                 const std::map<unsigned, std::string>& explanations);

// Units of the person and test block in pound units: the stored grams,
// kilograms and centimetres are converted for showing only.
constexpr double kPoundsPerKg = 2.2026431718061673;  // 1 / 0.454
// 180 cm -> "5'10''" (whole feet, then the whole inches left).
std::string FeetAndInchesText(int heightCm);
// The person's weight: whole kilograms, or whole pounds.
int ShownPersonWeight(int grams, bool metric);
// The weight recorded with a test: whole kilograms, or whole pounds.
int ShownTestWeight(double kg, bool metric);

// Samples are found by their second, never by position: a stored test
// begins with the all-zero sample of second 0, a hand-entered one may begin later.
// The sample taken at `second`, or null.
const TestParams::TestData* SampleOfSecond(const std::vector<TestParams::TestData>& newestFirst, int second);
// Where a tag point at `second` sits on the heart-rate axis: on the "Heart
// Rate" curve as ReadHeartRatePoints draws it, so a second the belt read
// nothing or that has no sample (a tag stamped by the tag window's own clock)
// lies on the line joining the readings around it, or level with the nearest
// reading when only one side has one, before the first or after the newest
// sample too. None without any reading in the test.
std::optional<double> TagPointHeartRate(const std::vector<TestParams::TestData>& newestFirst, int second);

// What a run writes into AdditionalInfo when its cool-down was on (case-sensitive).
constexpr char kCooldownMarker[] = "Cool Down on.";
struct CooldownBand {
    int start = 0;  // where the cool-down is measured from
    int end = 0;    // the newest second
    // Heart rate at start minus heart rate at end, signed; none when either
    // second read no heart rate, whose 0 would make a drop of a whole heart rate.
    std::optional<int> drop;
};
// The drop as a window shows it: the number, or "–" without one.
std::string CooldownDropText(const CooldownBand& band);
// The cool-down that followed a main phase ending at `mainPhaseEnd`: only when
// AdditionalInfo carries the marker, the newest sample lies beyond the end and
// a sample was taken at the end. A test stopped before its cool-down has none,
// although the marker is written whenever the setting is on.
std::optional<CooldownBand> CooldownAfter(const std::string& additionalInfo,
                                          const std::vector<TestParams::TestData>& newestFirst, int mainPhaseEnd);

// The cool-down that the Åstrand and incremental windows show over the
// test's last started minute, when AdditionalInfo carries the marker.
bool HasCooldown(const std::string& additionalInfo);
// Of the n newest-first samples, the band from the one (n mod 60) samples
// before the newest to the newest; none with fewer than 60 samples.
std::optional<CooldownBand> LastMinuteCooldown(const std::vector<TestParams::TestData>& newestFirst);
struct Span {
    double from = 0;
    double to = 0;
};
// The cool-down part of the time axis: from the newest second back to its
// last whole minute; none without samples.
std::optional<Span> CooldownSpan(const std::vector<TestParams::TestData>& newestFirst);

// The report's logo, relative to the program folder.
constexpr char kReportLogo[] = "Images\\Tesval Logo.bmp";

// The person and test block every analysis report carries: captions from the
// language file, the weight unit of the settings, the user's name and phone.
void SetReportHeaderParams(report::Report& report);

}  // namespace analyze_frame
