/*
 * Fills a report with named text parameters and then lays them out on an A4 page in millimetres.
 * Build stores the labels, lets SetValues add the person, test and index values, and only then
 * draws, because the layout helpers look up each text by parameter name as they place it. The
 * helpers work downwards: each block takes the y where it starts and hands back the y where the
 * next one may begin. Below the two chart pictures the 5-s rows go into a repeating table that can
 * run on to further pages.
 */
#include "anaerobic/export/WingateReport.h"

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/WingateDisplay.h"
#include "anaerobic/analysis/ZorqNoValue.h"
#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "data/IxoPerson.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace wingate_report {
namespace {

using report::Align;
using report::MmRect;
using report::Page;
using report::Report;

// With kWidth this centres the content on A4: 15 + 180 = 195 mm, which leaves 15 mm of the 210 mm
// at the right.
constexpr double kLeft = 15;
constexpr double kWidth = 180;
constexpr double kLineHeight = 5.5;
constexpr double kLabelWidth = 45;
constexpr double kValueWidth = 40;
constexpr double kPictureWidth = 88;
constexpr double kPictureHeight = 56;
// The repeating table breaks here, 15 mm above the lower edge of a 297 mm page, and goes on at
// kContinueTop.
constexpr double kPageBottom = 282;
constexpr double kContinueTop = 15;

std::string Num(double value, int precision, int decimals) {
    return Format::PrecisionNumber(value, precision, decimals);
}

// Turns the input into ready-formatted text parameters. The person, test and analysis pointers
// must be set, as they are dereferenced without a check. Values keyed "X" belong to labels keyed
// "XText" from ReportTexts, and the layout code relies on both spellings.
void SetValues(Report& report, const Input& input) {
    const TextCtrl& t = TextCtrl::Instance();
    const CIxoPerson& person = *input.person;
    const CIxoTesvalZorqTest& test = *input.test;
    auto& p = report.Parameters();
    p["FirstName"] = person.FirstName;
    p["LastName"] = person.LastName;
    // Any value other than "M", an empty one included, prints the female text.
    p["Sex"] = person.Sex == "M" ? t.GetText("WingateAnalyzeReport", "_Male")
                                 : t.GetText("WingateAnalyzeReport", "_Female");
    p["Height"] = wingate_display::HeightText(person.Height, input.metricUnits, 5);
    // The weight from the person's profile, while PersonWeight below is the one that belongs to
    // the test; the two can differ.
    p["Weight"] = Num(input.weights.profile, 5, 0);
    p["DOB"] = Format::DateTimeWith(person.DateOfBirth, "dd.MM.yyyy");
    p["TestDuration"] = std::to_string(test.TestDuration);
    p["BrakeWeight"] = Num(wingate_display::DisplayBrakeWeight(test.BrakeWeight, input.metricUnits), 7, 2);
    p["PersonWeight"] = wingate_display::TestWeightText(input.weights, 7);
    p["DateAndTime"] = Format::DateTimeUnlessMidnight(test.Created);
    p["Supervisor"] = test.Supervisor;
    const wingate_display::Indices i = wingate_display::ReadIndices(*input.analysis);
    // Divides by the test weight only when it is known and otherwise prints the no-value mark. A
    // peak of 700 with a test weight of 70 gives 10 per unit of weight.
    const auto perKg = [&input](float value, int decimals) {
        return input.weights.testKnown ? Num(value / input.weights.test, 7, decimals) : kZorqNoValue;
    };
    p["PeakPower"] = Num(i.peak, 7, 2);
    p["PeakPowerKg"] = perKg(i.peak, 2);
    p["AvgPower"] = Num(i.mean, 7, 2);
    p["AvgPowerKg"] = perKg(i.mean, 2);
    p["MinPower"] = Num(i.minimum, 7, 2);
    p["MinPowerKg"] = perKg(i.minimum, 2);
    p["PowerDrop"] = Num(i.drop, 7, 2);
    p["PowerDropKg"] = perKg(i.drop, 2);
    p["PowerDropS"] = Num(i.dropRate, 7, 2);
    // Three decimals instead of two, because a drop per second and per unit of weight is a small
    // number.
    p["PowerDropSKg"] = perKg(i.dropRate, 3);
    p["PowerDropPercent"] = Num(i.dropPercent, 7, 2);
    // AnalysisText already holds the plain heading from ReportTexts. When the analysis has a
    // stretch, the text describing it takes that place, and AddIndices prints whichever of the two
    // is there.
    if (const std::optional<ZorqStretch> stretch = input.analysis->GetStretch())
        p["AnalysisText"] =
            wingate_display::StretchText(t.GetText("WingateAnalyzeReport", "_AnalysisOfStretch"), *stretch);
}

// Label and value side by side; returns the y of the next line.
double AddPair(Page& page, const Report& report, double x, double y, const char* label, const char* value) {
    page.AddText({x, y, kLabelWidth, kLineHeight}, report.Parameter(label), 9);
    // A null value prints the label alone, as for AdditionalInfoText.
    if (value) page.AddText({x + kLabelWidth, y, kValueWidth, kLineHeight}, report.Parameter(value), 9);
    return y + kLineHeight;
}

// The name is a parameter key, not the text itself. The returned y leaves half a millimetre below
// the 7 mm heading.
double AddHeading(Page& page, const Report& report, double y, const char* name) {
    page.AddText({kLeft, y, kWidth, 7}, report.Parameter(name), 11, true);
    return y + 7.5;
}

// Two blocks of three lines in two columns, the right one starting at 15 + 90 = 105 mm. Both pairs
// of a line share one y, so their return values are ignored and y moves on once per line. Starting
// at 32, the person lines stand at 39.5, 45 and 50.5, the second heading at 58, and the result is
// 84.
double AddPersonAndTest(Page& page, const Report& report, double y) {
    y = AddHeading(page, report, y, "PersonInformationText");
    const double right = kLeft + kWidth / 2;
    AddPair(page, report, kLeft, y, "FirstNameText", "FirstName");
    AddPair(page, report, right, y, "HeightText", "Height");
    y += kLineHeight;
    AddPair(page, report, kLeft, y, "LastNameText", "LastName");
    AddPair(page, report, right, y, "WeightText", "Weight");
    y += kLineHeight;
    AddPair(page, report, kLeft, y, "SexText", "Sex");
    AddPair(page, report, right, y, "DOBText", "DOB");
    y += kLineHeight + 2;
    y = AddHeading(page, report, y, "TestInformationText");
    AddPair(page, report, kLeft, y, "TestDurationText", "TestDuration");
    AddPair(page, report, right, y, "DateAndTimeText", "DateAndTime");
    y += kLineHeight;
    AddPair(page, report, kLeft, y, "BrakeWeightText", "BrakeWeight");
    AddPair(page, report, right, y, "SupervisorText", "Supervisor");
    y += kLineHeight;
    AddPair(page, report, kLeft, y, "PersonWeightText", "PersonWeight");
    AddPair(page, report, right, y, "AdditionalInfoText", nullptr);
    return y + kLineHeight + 2;
}

// Five lines with the absolute value on the left and the value per weight on the right, then the
// percentage, which has no counterpart per weight. From y = 84 the lines start at 91.5, the
// percentage stands at 119 and the result is 126.5.
double AddIndices(Page& page, const Report& report, double y) {
    y = AddHeading(page, report, y, "AnalysisText");
    const double right = kLeft + kWidth / 2;
    // Parameter keys in the order left label, left value, right label, right value. Each value key
    // must be one that SetValues writes.
    static const char* const kPairs[][4] = {
        {"PeakPowerText", "PeakPower", "PeakPowerKgText", "PeakPowerKg"},
        {"AvgPowerText", "AvgPower", "AvgPowerKgText", "AvgPowerKg"},
        {"MinPowerText", "MinPower", "MinPowerKgText", "MinPowerKg"},
        {"PowerDropText", "PowerDrop", "PowerDropKgText", "PowerDropKg"},
        {"PowerDropSText", "PowerDropS", "PowerDropSKgText", "PowerDropSKg"},
    };
    for (const auto& pair : kPairs) {
        AddPair(page, report, kLeft, y, pair[0], pair[1]);
        AddPair(page, report, right, y, pair[2], pair[3]);
        y += kLineHeight;
    }
    return AddPair(page, report, kLeft, y, "PowerDropPercentText", "PowerDropPercent") + 2;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReportTexts(bool metricUnits) {
    const TextCtrl& t = TextCtrl::Instance();
    std::vector<std::pair<std::string, std::string>> texts = {
        {"Caption", t.GetText("WingateAnalyzeReport", "Caption")},
        {"AnaerobicText", t.GetText("WingateAnalyzeReport", "AnaerobicText")},
        {"PersonInformationText", t.GetText("WingateAnalyzeReport", "PersonInformationText")},
        {"FirstNameText", t.GetText("WingateAnalyzeReport", "FirstNameText")},
        {"LastNameText", t.GetText("WingateAnalyzeReport", "LastNameText")},
        {"SexText", t.GetText("WingateAnalyzeReport", "SexText")},
        {"HeightText", t.GetText("WingateAnalyzeReport", "HeightText")},
        {"WeightText", t.GetText("WingateAnalyzeReport", "WeightText")},
        {"DOBText", t.GetText("WingateAnalyzeReport", "DOBText")},
        {"TestInformationText", t.GetText("WingateAnalyzeReport", "TestInformationText")},
        {"TestDurationText", t.GetText("WingateAnalyzeReport", "TestDurationText")},
        {"BrakeWeightText", t.GetText("WingateAnalyzeReport", "BrakeWeightText")},
        {"PersonWeightText", t.GetText("WingateAnalyzeReport", "PersonWeightText")},
        {"DateAndTimeText", t.GetText("WingateAnalyzeReport", "DateAndTimeText")},
        {"SupervisorText", t.GetText("WingateAnalyzeReport", "SupervisorText")},
        {"AdditionalInfoText", t.GetText("WingateAnalyzeReport", "AdditionalInfoText")},
        {"AnalysisText", t.GetText("WingateAnalyzeReport", "AnalysisText")},
        {"PeakPowerText", t.GetText("WingateAnalyzeReport", "PeakPowerText")},
        {"PeakPowerKgText", t.GetText("WingateAnalyzeReport", "PeakPowerKgText")},
        {"AvgPowerText", t.GetText("WingateAnalyzeReport", "AvgPowerText")},
        {"AvgPowerKgText", t.GetText("WingateAnalyzeReport", "AvgPowerKgText")},
        {"MinPowerText", t.GetText("WingateAnalyzeReport", "MinPowerText")},
        {"MinPowerKgText", t.GetText("WingateAnalyzeReport", "MinPowerKgText")},
        {"PowerDropText", t.GetText("WingateAnalyzeReport", "PowerDropText")},
        {"PowerDropKgText", t.GetText("WingateAnalyzeReport", "PowerDropKgText")},
        {"PowerDropSText", t.GetText("WingateAnalyzeReport", "PowerDropSText")},
        {"PowerDropSKgText", t.GetText("WingateAnalyzeReport", "PowerDropSKgText")},
        {"PowerDropPercentText", t.GetText("WingateAnalyzeReport", "PowerDropPercentText")},
        {"TimeText", t.GetText("WingateAnalyzeReport", "TimeText")},
        {"WText", t.GetText("WingateAnalyzeReport", "WText")},
        {"WKgText", t.GetText("WingateAnalyzeReport", "WKgText")},
        {"RpmText", t.GetText("WingateAnalyzeReport", "RpmText")},
    };
    const std::string unit = metricUnits ? "kg" : "lb";
    // The search resumes behind the inserted unit, so a text with several placeholders gets all of
    // them filled and the inserted part is not scanned again. In "W/%s" the mark is found at 2 and
    // the next search starts at 4.
    for (auto& [name, text] : texts)
        for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + unit.size()))
            text.replace(at, 2, unit);
    return texts;
}

// Parameters first, then drawing from top to bottom, with the table last because it alone can add
// pages. The page reference is not used once the table has been added.
report::Report Build(const Input& input) {
    Report report(kReportName);
    report.SetFontFamily("Arial");
    // Labels go in before SetValues. The other way round, the plain AnalysisText heading would
    // overwrite the stretch text.
    for (auto& [name, text] : ReportTexts(input.metricUnits)) report.Parameters()[name] = std::move(text);
    SetValues(report, input);

    Page& page = report.AddPage();
    page.name = kFirstPage;
    page.AddText({kLeft, 12, kWidth, 9}, report.Parameter("Caption"), 15, true);
    page.AddText({kLeft, 21, kWidth, 7}, report.Parameter("AnaerobicText"), 11);
    page.AddLine(kLeft, 29, kLeft + kWidth, 29);
    double y = AddPersonAndTest(page, report, 32);
    y = AddIndices(page, report, y);
    // The pictures share one y: the left one covers 15 to 103 mm and the right one 107 to 195 mm,
    // which leaves a gap of 4 mm.
    page.AddImage({kLeft, y, kPictureWidth, kPictureHeight}, input.powerChartPng).name = kPowerPicture;
    page.AddImage({kLeft + kWidth - kPictureWidth, y, kPictureWidth, kPictureHeight}, input.rpmChartPng)
        .name = kRpmPicture;
    y += kPictureHeight + 4;

    report::RepeatingTable table;
    // The order must match the cells of Input::rows: time, W, W per kg, rpm. The four columns of
    // 30 mm reach from 15 to 135 mm.
    const char* headers[] = {"TimeText", "WText", "WKgText", "RpmText"};
    for (int c = 0; c < 4; ++c)
        table.columns.push_back({kLeft + c * 30.0, 30, Align::Center, report.Parameter(headers[c])});
    table.rowHeightMm = 4.5;
    table.pageBottomMm = kPageBottom;
    table.continueTopMm = kContinueTop;
    std::vector<std::vector<std::string>> rows;
    rows.reserve(input.rows.size());
    // Only the container changes, from fixed arrays to vectors; the cell texts are printed as they
    // came.
    for (const auto& row : input.rows) rows.push_back({row.begin(), row.end()});
    report::AddRepeatingTable(report, y, table, rows);
    return report;
}

}  // namespace wingate_report
