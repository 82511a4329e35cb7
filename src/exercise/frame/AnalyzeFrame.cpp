/*
 * Turns test samples, body measures and Borg cells into the texts, curve points and time spans of
 * the analysis windows, and fills in report captions. The functions keep no state of their own;
 * the Borg texts and captions come from TextCtrl and Settings at the time of the call. Sample
 * lists arrive newest first: lookups by second do not depend on that order, while the curve
 * builder reverses the list and LastMinuteCooldown indexes from its front. A heart rate of 0 or
 * less counts as not read, so it becomes a dash, is left out of means and interpolation, and
 * leaves a cool-down band without a drop.
 */
#include "exercise/frame/AnalyzeFrame.h"

#include <algorithm>
#include <cmath>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "base/Trim.h"

#include <charconv>

namespace analyze_frame {

std::string FixedOrDash(double value, int decimals) {
    // NaN already fails the comparison with 0; isfinite is there for positive infinity, which a
    // division by zero can give.
    return value > 0 && std::isfinite(value) ? Format::Fixed(value, decimals) : std::string(kNoValue);
}

std::string HeartRateText(int bpm) {
    return IsReadHeartRate(bpm) ? std::to_string(bpm) : std::string(kNoValue);
}

std::string TrimAnsiString(std::string_view text) {
    return std::string(Trim(text, Blanks::SpaceAndControls));
}

MaxHrLines ComputeMaxHrLines(int maxHr, double axisMinimum, double axisMaximum) {
    const double labelX = (axisMaximum - axisMinimum) / 7;
    // Each line ends one unit short of the axis maximum. With maxHr 180 the two lines lie at 180
    // and 135, and both labels share labelX.
    auto line = [&](double y) { return LabelledLine{{0, y}, {axisMaximum - 1, y}, {labelX, y}}; };
    return {line(maxHr), line(0.75 * maxHr)};
}

std::string FeetAndInchesText(int heightCm) {
    // Feet are cut off, not rounded: 180 cm is 5.9 feet and gives 5.
    const int feet = static_cast<int>(heightCm * 0.03280839895013123);
    // Works in hundredths of a centimetre, where a foot is 3048 and an inch 254, so the remainder
    // is exact. For 180 cm, 18000 % 3048 = 2760, and 2760 / 254 gives 10. The remainder stays
    // below 3048, so the inches never reach 12.
    const int inches = ((heightCm * 100) % 3048) / 254;
    return std::to_string(feet) + "'" + std::to_string(inches) + "''";
}

int ShownPersonWeight(int grams, bool metric) {
    // The pounds factor is applied to the grams before the division by 1000, so only the final
    // result loses its fraction: 80000 g becomes 176211 and then 176. Dividing first would drop
    // part of a kilogram before the conversion.
    return metric ? grams / 1000 : static_cast<int>(static_cast<long long>(grams * kPoundsPerKg) / 1000);
}

// Cuts off the fraction in both units: 72.5 kg shows as 72, or as 159 pounds.
int ShownTestWeight(double kg, bool metric) { return static_cast<int>(metric ? kg : kg * kPoundsPerKg); }

// The result points into the caller's vector, so it is valid only until that vector changes or is
// destroyed. If a second occurs twice, the sample nearer the front is returned.
const TestParams::TestData* SampleOfSecond(const std::vector<TestParams::TestData>& newestFirst, int second) {
    const auto it = std::find_if(newestFirst.begin(), newestFirst.end(),
                                 [second](const TestParams::TestData& s) { return s.Second == second; });
    return it == newestFirst.end() ? nullptr : &*it;
}

// One pass finds either an exact reading or the closest readings on both sides, whatever the order
// of the list. Two neighbours are joined linearly; a single one gives its own rate unchanged.
std::optional<double> TagPointHeartRate(const std::vector<TestParams::TestData>& newestFirst, int second) {
    const TestParams::TestData* before = nullptr;
    const TestParams::TestData* after = nullptr;
    for (const TestParams::TestData& sample : newestFirst) {
        // This has to come before the test for an equal second: a sample without a reading at the
        // wanted second must not end the search with 0, but be bridged by its neighbours.
        if (!IsReadHeartRate(sample.HeartRate)) continue;
        if (sample.Second == second) return sample.HeartRate;
        if (sample.Second < second && (!before || sample.Second > before->Second)) before = &sample;
        if (sample.Second > second && (!after || sample.Second < after->Second)) after = &sample;
    }
    if (before && after) {
        // The neighbours lie strictly before and after the wanted second, so the divisor is above
        // 0. With 120 bpm at second 10 and 130 bpm at second 20, second 14 gives 0.4 and the
        // result 124. The casts keep the division out of integer arithmetic, which would cut 0.4
        // to 0.
        const double along = (static_cast<double>(second) - before->Second) /
                             (static_cast<double>(after->Second) - before->Second);
        return before->HeartRate + along * (static_cast<double>(after->HeartRate) - before->HeartRate);
    }
    if (before) return before->HeartRate;
    if (after) return after->HeartRate;
    return std::nullopt;
}

namespace {

// A fall from 160 to 110 gives 50, a rise from 110 to 115 gives -5. Callers therefore cannot use a
// negative number to mean "no drop"; the empty optional does that.
std::optional<int> SampleHeartRateDrop(const TestParams::TestData& from, const TestParams::TestData& to) {
    if (!IsReadHeartRate(from.HeartRate) || !IsReadHeartRate(to.HeartRate)) return std::nullopt;
    return from.HeartRate - to.HeartRate;
}

}  // namespace

std::optional<CooldownBand> CooldownAfter(const std::string& additionalInfo,
                                          const std::vector<TestParams::TestData>& newestFirst, int mainPhaseEnd) {
    if (additionalInfo.find(kCooldownMarker) == std::string::npos || newestFirst.empty()) return std::nullopt;
    // The newest sample is found by its second, not taken from the front. The list is known not to
    // be empty here, so the iterator can be dereferenced.
    const auto newest = std::max_element(newestFirst.begin(), newestFirst.end(),
                                         [](const auto& a, const auto& b) { return a.Second < b.Second; });
    const TestParams::TestData* atEnd = SampleOfSecond(newestFirst, mainPhaseEnd);
    // Needs a sample at exactly mainPhaseEnd; a neighbouring second is not used instead. The first
    // condition keeps the band's end after its start.
    if (newest->Second <= mainPhaseEnd || !atEnd) return std::nullopt;
    return CooldownBand{mainPhaseEnd, newest->Second, SampleHeartRateDrop(*atEnd, *newest)};
}

std::string CooldownDropText(const CooldownBand& band) {
    // Tests whether a drop exists, not its value, so a drop of 0 is shown as "0" and not as the
    // dash.
    return band.drop ? std::to_string(*band.drop) : std::string(kNoValue);
}

bool HasCooldown(const std::string& additionalInfo) {
    return additionalInfo.find(kCooldownMarker) != std::string::npos;
}

std::optional<CooldownBand> LastMinuteCooldown(const std::vector<TestParams::TestData>& newestFirst) {
    // Fewer samples than a minute would put k beyond the list.
    if (newestFirst.size() < 60) return std::nullopt;
    // With 150 samples the start is index 30. The remainder is at most 59, so the size check above
    // keeps the index inside the list. The step counts samples, not seconds, and relies on the
    // newest-first order.
    const TestParams::TestData& start = newestFirst[newestFirst.size() % 60];
    const TestParams::TestData& end = newestFirst[0];
    return CooldownBand{start.Second, end.Second, SampleHeartRateDrop(start, end)};
}

std::optional<Span> CooldownSpan(const std::vector<TestParams::TestData>& newestFirst) {
    if (newestFirst.empty()) return std::nullopt;
    double last = newestFirst[0].Second;
    for (const TestParams::TestData& sample : newestFirst) last = std::max(last, static_cast<double>(sample.Second));
    // The part of a minute beyond the last whole one: a newest second of 150 gives k = 30 and the
    // span 120 to 150.
    const int k = static_cast<int>(std::trunc(last)) % 60;
    return Span{last - k, last};
}

namespace {

// The language-key check wants every key written out.
std::string BorgExplanationText(unsigned value) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (value) {
        case 6: return t.GetText("BorgsScale", "Explanation6");
        case 7: return t.GetText("BorgsScale", "Explanation7");
        case 8: return t.GetText("BorgsScale", "Explanation8");
        case 9: return t.GetText("BorgsScale", "Explanation9");
        case 10: return t.GetText("BorgsScale", "Explanation10");
        case 11: return t.GetText("BorgsScale", "Explanation11");
        case 12: return t.GetText("BorgsScale", "Explanation12");
        case 13: return t.GetText("BorgsScale", "Explanation13");
        case 14: return t.GetText("BorgsScale", "Explanation14");
        case 15: return t.GetText("BorgsScale", "Explanation15");
        case 16: return t.GetText("BorgsScale", "Explanation16");
        case 17: return t.GetText("BorgsScale", "Explanation17");
        case 18: return t.GetText("BorgsScale", "Explanation18");
        case 19: return t.GetText("BorgsScale", "Explanation19");
        // LoadBorgExplanations passes 6 to 20, so this branch serves 20. It would also answer any
        // value outside that range, so a wider loop there needs new cases here.
        default: return t.GetText("BorgsScale", "Explanation20");
    }
}

}  // namespace

// The map holds copies of the texts, so after a change of language it has to be loaded again.
std::map<unsigned, std::string> LoadBorgExplanations() {
    std::map<unsigned, std::string> explanations;
    for (unsigned value = 6; value <= 20; ++value) explanations[value] = BorgExplanationText(value);
    return explanations;
}

std::optional<std::string> BorgExplanationToFill(std::string_view valueCell, std::string_view explanationCell,
                                                 const std::map<unsigned, std::string>& explanations) {
    // An explanation that is already there is never replaced, so text typed by hand survives. The
    // cell is tested untrimmed, so even a single blank in it counts as filled.
    if (valueCell.empty() || !explanationCell.empty()) return std::nullopt;
    const std::string_view number = Trim(valueCell, Blanks::SpaceAndControls);
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole trimmed cell must be a number: " 12 " passes, while "12a", "+12", a blank cell or
    // a number too large for int leaves the explanation as it is.
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) return std::nullopt;
    // A negative value skips the lookup, because the cast to unsigned would turn it into a large
    // key. Like 25, it then gives an empty text and not nullopt.
    const auto found = value < 0 ? explanations.end() : explanations.find(static_cast<unsigned>(value));
    return found == explanations.end() ? std::string() : found->second;
}

// Sets the caption half of the block; analyze_report::SetPersonAndTestParams sets the values.
// AddPersonAndTestBlock looks these up by the same key strings, so a renamed key must change there
// too.
void SetReportHeaderParams(report::Report& report) {
    auto& p = report.Parameters();
    const TextCtrl& t = TextCtrl::Instance();
    p["FileLink"] = kReportLogo;
    p["TesvalCaption"] = t.GetText("BaseAnalyze", "TesvalCaption");
    p["FirstNameText"] = t.GetText("BaseAnalyze", "FirstNameText");
    p["LastNameText"] = t.GetText("BaseAnalyze", "LastNameText");
    p["StreetAddressText"] = t.GetText("BaseAnalyze", "StreetAddressText");
    p["PostCodeText"] = t.GetText("BaseAnalyze", "PostCodeText");
    p["TownText"] = t.GetText("BaseAnalyze", "TownText");
    p["CountryText"] = t.GetText("BaseAnalyze", "CountryText");
    p["PhoneText"] = t.GetText("BaseAnalyze", "PhoneText");
    p["SexText"] = t.GetText("BaseAnalyze", "SexText");
    p["HeightText"] = t.GetText("BaseAnalyze", "HeightText");
    p["DateText"] = t.GetText("BaseAnalyze", "DateText");
    p["TestTypeText"] = t.GetText("BaseAnalyze", "TestTypeText");
    p["TestDateText"] = t.GetText("BaseAnalyze", "TestDateText");
    p["SupervisorText"] = t.GetText("BaseAnalyze", "SupervisorText");
    p["AdditionalInfoText"] = t.GetText("BaseAnalyze", "AdditionalInfoText");
    p["TestInformationText"] = t.GetText("BaseAnalyze", "TestInformationText");
    p["PersonInformationText"] = t.GetText("BaseAnalyze", "PersonInformationText");
    const Settings& settings = Settings::Instance();
    // The unit comes from the settings here, but from the `metric` argument in
    // SetPersonAndTestParams. The two must agree, or the weight stands beside the wrong unit.
    p["WeightText"] =
        settings.GetSI() == 1 ? t.GetText("BaseAnalyze", "WeightSI") : t.GetText("BaseAnalyze", "WeightUS");
    p["CompanyPhoneNumber"] = t.GetText("BaseAnalyze", "_tel") + " " + settings.GetUserPhone();
    p["CompanyName"] = settings.GetUserName();
}

std::vector<ChartPoint> HeartRateGroupAverages(const std::vector<ChartPoint>& heartRates) {
    constexpr size_t size = kHeartRateAverageGroup;
    std::vector<ChartPoint> averages;
    // Only full groups are visited: 25 points give two groups, and the last five points are left
    // out.
    for (size_t start = 0; start + size <= heartRates.size(); start += size) {
        double sum = 0;
        int read = 0;
        for (size_t i = start; i < start + size; ++i) {
            if (heartRates[i].y <= 0) continue;
            sum += heartRates[i].y;
            ++read;
        }
        // Also keeps the division below from dividing by zero when the whole group went unread.
        if (read < kLeastReadInHeartRateGroup) continue;
        // Takes the centre from the first and last x, so the points must come in order of x:
        // seconds 0 to 9 give 4.5. Unread points still count for the centre, though not for the
        // mean.
        averages.push_back({(heartRates[start].x + heartRates[start + size - 1].x) / 2, sum / read});
    }
    return averages;
}

namespace {

std::vector<ChartPoint> SampleHeartRatePoints(const std::vector<TestParams::TestData>& newestFirst,
                                              bool readOnly) {
    std::vector<ChartPoint> points;
    points.reserve(newestFirst.size());
    // Walks the newest-first list backwards so that x rises along the curve.
    for (auto sample = newestFirst.rbegin(); sample != newestFirst.rend(); ++sample)
        if (!readOnly || IsReadHeartRate(sample->HeartRate))
            points.push_back({static_cast<double>(sample->Second), static_cast<double>(sample->HeartRate)});
    return points;
}

}  // namespace

std::vector<ChartPoint> ReadHeartRatePoints(const std::vector<TestParams::TestData>& newestFirst) {
    return SampleHeartRatePoints(newestFirst, true);
}

std::vector<ChartPoint> AverageHeartRatePoints(const std::vector<TestParams::TestData>& newestFirst) {
    return HeartRateGroupAverages(SampleHeartRatePoints(newestFirst, false));
}

std::string AnalyzeChartAxisLabel(double seconds) {
    return std::to_string(static_cast<long long>(std::trunc(seconds)) / 60);
}

std::string TestChartAxisLabel(double seconds) {
    // Labels between whole seconds stay empty; without this check 60.5 would be cut to 60 and
    // labelled "1".
    if (seconds != std::trunc(seconds)) return "";
    const long long s = static_cast<long long>(seconds);
    return s % 60 == 0 ? std::to_string(s / 60) : "";
}

std::string TestChartAxisLabelText(std::string_view label) {
    std::string digits;
    for (const char c : label)
        if (c != ',' && c != '.') digits += c;
    // "1,200" becomes 1200 and gives "20"; "90" gives "". The label must stand for whole seconds,
    // since a decimal part would be joined on: "60.0" would read as 600.
    const auto seconds = Format::ParseInt(digits);
    if (!seconds || *seconds % 60 != 0) return "";
    return std::to_string(*seconds / 60);
}

}  // namespace analyze_frame
