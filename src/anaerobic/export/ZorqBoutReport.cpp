/*
 * Lays out the repeated-sprint report from positions given in inches, which are converted to the
 * millimetres the report base works in. Build fills the text parameters first, since the drawing
 * helpers look them up by name as they run. The first page gets the head and the details at fixed
 * places; the result table then starts at the top of the analysis region and may run on to more
 * pages. The footer with the summary and the charts follows on the page where the table ended, or
 * on a new one when it does not fit.
 */
#include "anaerobic/export/ZorqBoutReport.h"

#include "anaerobic/analysis/ZorqNoValue.h"

#include "anaerobic/analysis/ZorqResultTable.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "base/FormatSettings.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"

namespace zorq_report {
namespace {

using report::Align;
using report::MmRect;
using report::Page;
using report::Report;

constexpr double kInch = 25.4;
// The analysis region: the table and, after it, the pictures.
constexpr double kRegionLeft = 0.3 * kInch;
// Just below the analysis heading of AddDetails, which ends at 2.9 + 0.25 = 3.15 inches. The
// region ends at 3.2 + 7.0 = 10.2 inches, and both the table and the footer keep to that limit.
constexpr double kRegionTop = 3.2 * kInch;
constexpr double kRegionBottom = kRegionTop + 7.0 * kInch;
constexpr double kContinueTop = 0.5 * kInch;
constexpr double kFooterHeight = 5.4 * kInch;
constexpr double kSummaryHeight = 3.1 * kInch;
constexpr report::Rgb kRowBlue = 0xD2EBFF;

MmRect In(double x, double y, double width, double height) {
    return {x * kInch, y * kInch, width * kInch, height * kInch};
}

// Sets the label parameters, which must be there before anything is drawn.
void SetTexts(Report& report, bool printSummary) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["Caption"] = t.GetText("BoutAnalyzeReport", "Caption");
    p["PersonInformationText"] = t.GetText("BoutAnalyzeReport", "PersonInformationText");
    p["FirstNameText"] = t.GetText("BoutAnalyzeReport", "FirstNameText");
    p["LastNameText"] = t.GetText("BoutAnalyzeReport", "LastNameText");
    p["SexText"] = t.GetText("BoutAnalyzeReport", "SexText");
    p["HeightText"] = t.GetText("BoutAnalyzeReport", "HeightText");
    p["WeightText"] = t.GetText("BoutAnalyzeReport", "WeightText");
    p["DOBText"] = t.GetText("BoutAnalyzeReport", "DOBText");
    p["TestInformationText"] = t.GetText("BoutAnalyzeReport", "TestInformationText");
    p["BoutDurationText"] = t.GetText("BoutAnalyzeReport", "BoutDurationText");
    p["PersonWeightText"] = t.GetText("BoutAnalyzeReport", "PersonWeightText");
    p["DateAndTimeText"] = t.GetText("BoutAnalyzeReport", "DateAndTimeText");
    p["SupervisorText"] = t.GetText("BoutAnalyzeReport", "SupervisorText");
    p["AnalysisText"] = t.GetText("BoutAnalyzeReport", "AnalysisText");
    p["BoutNumberText"] = t.GetText("BoutAnalyzeReport", "BoutNumberText");
    p["BrakeWeightText"] = t.GetText("BoutAnalyzeReport", "BrakeWeightText");
    p["PeakPowerText"] = t.GetText("BoutAnalyzeReport", "PeakPowerText");
    p["PeakPowerKgText"] = t.GetText("BoutAnalyzeReport", "PeakPowerKgText");
    p["AvgPowerText"] = t.GetText("BoutAnalyzeReport", "AvgPowerText");
    p["AvgPowerKgText"] = t.GetText("BoutAnalyzeReport", "AvgPowerKgText");
    p["MinPowerText"] = t.GetText("BoutAnalyzeReport", "MinPowerText");
    p["MinPowerKgText"] = t.GetText("BoutAnalyzeReport", "MinPowerKgText");
    p["PowerDropText"] = t.GetText("BoutAnalyzeReport", "PowerDropText");
    p["PowerDropKgText"] = t.GetText("BoutAnalyzeReport", "PowerDropKgText");
    p["PowerDropSText"] = t.GetText("BoutAnalyzeReport", "PowerDropSText");
    p["PowerDropPercentText"] = t.GetText("BoutAnalyzeReport", "PowerDropPercentText");
    // Spelled with a capital KG, unlike the matching key of the Wingate report; kColumns in
    // AddResults uses this same spelling.
    p["PowerDropSKGText"] = t.GetText("BoutAnalyzeReport", "PowerDropSKGText");
    p["TimeToPeakText"] = t.GetText("BoutAnalyzeReport", "TimeToPeakText");
    p["Company"] = t.GetText("BoutAnalyzeReport", "_Company") + Settings::Instance().GetUserName();
    p["Telephone"] = t.GetText("BoutAnalyzeReport", "_tel") + Settings::Instance().GetUserPhone();
    // The summary labels are set under the same flag that makes AddFooter read them, so the two
    // conditions must change together.
    if (!printSummary) return;
    p["SummaryText"] = t.GetText("BoutAnalyzeReport", "SummaryText");
    p["DecrementWorkText"] = t.GetText("BoutAnalyzeReport", "DecrementWorkText");
    p["DecrementPPText"] = t.GetText("BoutAnalyzeReport", "DecrementPPText");
    p["FatigueIndexText"] = t.GetText("BoutAnalyzeReport", "FatigueIndexText");
    p["PPFatigueIndexText"] = t.GetText("BoutAnalyzeReport", "PPFatigueIndexText");
}

// Adds the value parameters next to the labels. The stored pointer must be set, as it is
// dereferenced without a check.
void SetValues(Report& report, const Input& input) {
    const TextCtrl& t = TextCtrl::Instance();
    const CIxoPerson& person = input.stored->Person;
    const CIxoTesvalZorqTest& test = input.stored->Test;
    auto& p = report.Parameters();
    if (input.printSummary) {
        // The four indices are copied as given, in the order work decrement, peak power decrement,
        // fatigue index, peak power fatigue index. The export tables use another order, with the
        // fatigue indices first.
        p["DecrementWork"] = input.indices[0];
        p["DecrementPP"] = input.indices[1];
        p["FatigueIndex"] = input.indices[2];
        p["PPFatigueIndex"] = input.indices[3];
    }
    p["FirstName"] = person.FirstName;
    p["LastName"] = person.LastName;
    p["Sex"] = person.Sex == "M" ? t.GetText("BoutAnalyzeReport", "_Male")
                                 : t.GetText("BoutAnalyzeReport", "_Female");
    // Centimetres and whole kilograms in either units.
    p["Height"] = Format::PrecisionNumber(person.Height, 5, 0);
    p["Weight"] = Format::PrecisionNumber(person.Weight / 1000, 5, 0);
    p["DOB"] = Format::DateTimeWith(person.DateOfBirth, "dd.MM.yyyy");
    // The first bout's duration stands for the test. Without bouts the cell is blank, as front()
    // must not be called on an empty list.
    p["BoutDuration"] = test.BoutCount() ? std::to_string(test.Bouts().front().Duration) : std::string();
    // A stored weight of zero means none is known and prints the no-value mark. The check uses the
    // stored weight, but the number printed is the one the caller prepared for display.
    p["PersonWeight"] =
        test.PersonWeight == 0 ? kZorqNoValue : Format::PrecisionNumber(input.displayTestWeight, 5, 1);
    p["DateAndTime"] = Format::DateTimeWith(test.Created, "dd.MM.yyyy HH:mm:ss");
    p["Supervisor"] = test.Supervisor;
}

// Takes inches. The value starts 1.9 to the right of the label, so a pair at 0.6 ends at 3.85 and
// one at 4.7 ends at 7.95, and the two columns do not touch.
void AddPair(Page& page, const Report& report, double x, double y, const char* label, const char* value) {
    page.AddText(In(x, y, 1.85, 0.2), report.Parameter(label), 10);
    page.AddText(In(x + 1.9, y, 1.35, 0.2), report.Parameter(value), 10);
}

// Fixed lines between the rule of the report head at 1.2 inches and the start of the result table
// at 3.2. Another line here means moving kRegionTop as well.
void AddDetails(Page& page, const Report& report) {
    page.AddText(In(0.5, 1.3, 7.0, 0.25), report.Parameter("PersonInformationText"), 11, true);
    AddPair(page, report, 0.6, 1.6, "FirstNameText", "FirstName");
    AddPair(page, report, 0.6, 1.8, "LastNameText", "LastName");
    AddPair(page, report, 0.6, 2.0, "SexText", "Sex");
    AddPair(page, report, 4.7, 1.6, "HeightText", "Height");
    AddPair(page, report, 4.7, 1.8, "WeightText", "Weight");
    AddPair(page, report, 4.7, 2.0, "DOBText", "DOB");
    page.AddText(In(0.5, 2.2, 7.0, 0.25), report.Parameter("TestInformationText"), 11, true);
    AddPair(page, report, 0.6, 2.5, "BoutDurationText", "BoutDuration");
    AddPair(page, report, 0.6, 2.7, "PersonWeightText", "PersonWeight");
    AddPair(page, report, 4.7, 2.5, "DateAndTimeText", "DateAndTime");
    AddPair(page, report, 4.7, 2.7, "SupervisorText", "Supervisor");
    page.AddText(In(0.5, 2.9, 7.0, 0.25), report.Parameter("AnalysisText"), 11, true);
}

// Prints a selection of the result columns and returns the y at which the footer may start, in
// millimetres on the page where the table ended.
double AddResults(Report& report, const Input& input) {
    // Caption, result column and left edge (in inches within the region) of each printed column.
    static const struct {
        const char* caption;
        // Index into ZorqResultTable, which differs from the printed order: column 4, the time to
        // peak, is printed last, and 13 comes before 12.
        int column;
        double left;
        double width;
    } kColumns[] = {{"BoutNumberText", 0, 0.22, 0.55},  {"BrakeWeightText", 1, 0.8, 0.5},
                    {"PeakPowerText", 2, 1.3, 0.5},     {"PeakPowerKgText", 3, 1.8, 0.5},
                    {"AvgPowerText", 5, 2.3, 0.5},      {"AvgPowerKgText", 6, 2.8, 0.5},
                    {"MinPowerText", 7, 3.3, 0.5},      {"MinPowerKgText", 8, 3.8, 0.5},
                    {"PowerDropText", 9, 4.3, 0.5},     {"PowerDropKgText", 10, 4.8, 0.5},
                    {"PowerDropSText", 11, 5.3, 0.5},   {"PowerDropPercentText", 13, 5.8, 0.5},
                    {"PowerDropSKGText", 12, 6.3, 0.5}, {"TimeToPeakText", 4, 6.8, 0.6}};
    report::RepeatingTable table;
    for (const auto& column : kColumns)
        table.columns.push_back({kRegionLeft + column.left * kInch, column.width * kInch, Align::Center,
                                 report.Parameter(column.caption)});
    table.headerHeightMm = 0.5 * kInch;
    table.rowHeightMm = 0.2 * kInch;
    table.pointSize = 7;
    // The captions have to wrap because most columns are only half an inch wide.
    table.headerWraps = true;
    table.lineUnderHeader = false;
    table.pageBottomMm = kRegionBottom;
    table.continueTopMm = kContinueTop;
    // Behind each row a band across the table, light blue and white in turn.
    table.rowFill = [](Page& page, int row, const MmRect& rowBand) {
        // Only the height and position of the row are taken from rowBand. The band itself runs
        // from 0.4 to 8.0 inches, a little beyond the columns on both sides, and row 0 is blue,
        // row 1 white.
        page.AddRect({kRegionLeft + 0.1 * kInch, rowBand.y, 7.6 * kInch, rowBand.height}, true,
                     row % 2 == 0 ? kRowBlue : 0xFFFFFF);
    };
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < input.results->RowCount(); ++r) {
        std::vector<std::string> cells;
        // Cells are picked by walking kColumns again, so each stays under its own caption when the
        // list is reordered.
        for (const auto& column : kColumns) cells.push_back(input.results->Cell(r, column.column));
        rows.push_back(std::move(cells));
    }
    return report::AddRepeatingTable(report, kRegionTop, table, rows);
}

// Places the summary, if wanted, and the charts below the table. top is in millimetres on the
// report's last page.
void AddFooter(Report& report, const Input& input, double top) {
    const double height = input.printSummary ? kFooterHeight : kFooterHeight - kSummaryHeight;
    // The block is never split. With the summary it stays on the page if the table ended at 10.2 -
    // 5.4 = 4.8 inches or higher, without it at 7.9. On a new page it starts at 0.5 inches, where
    // either height fits, so one page is enough.
    if (top + height > kRegionBottom) {
        report.AddPage();
        top = kContinueTop;
    }
    // Fetched only after the possible AddPage, so that it is the page the footer belongs on.
    Page& page = report.Pages().back();
    // Offsets and sizes are inches within the footer, while top is already in millimetres and is
    // not scaled.
    const auto at = [&](double x, double y, double width, double heightIn) {
        return MmRect{kRegionLeft + x * kInch, top + y * kInch, width * kInch, heightIn * kInch};
    };
    double chartsTop = 3.2;
    if (input.printSummary) {
        page.AddText(at(0.2, 0.1, 7.0, 0.25), report.Parameter("SummaryText"), 11, true);
        page.AddText(at(0.3, 0.4, 2.35, 0.2), report.Parameter("DecrementWorkText"), 9);
        page.AddText(at(0.3, 0.6, 2.35, 0.2), report.Parameter("DecrementPPText"), 9);
        page.AddText(at(2.7, 0.4, 0.9, 0.2), report.Parameter("DecrementWork"), 9);
        page.AddText(at(2.7, 0.6, 0.9, 0.2), report.Parameter("DecrementPP"), 9);
        page.AddText(at(3.7, 0.4, 2.35, 0.2), report.Parameter("FatigueIndexText"), 9);
        page.AddText(at(3.7, 0.6, 2.35, 0.2), report.Parameter("PPFatigueIndexText"), 9);
        page.AddText(at(6.1, 0.4, 0.9, 0.2), report.Parameter("FatigueIndex"), 9);
        page.AddText(at(6.1, 0.6, 0.9, 0.2), report.Parameter("PPFatigueIndex"), 9);
        // The summary and time charts are read only in this branch; the full power and rpm charts
        // below are needed in either case.
        page.AddImage(at(0.3, 0.9, 3.4, 2.15), input.charts[kSummaryChart]).name = "SummaryChart";
        page.AddImage(at(4.2, 0.9, 3.4, 2.15), input.charts[kTimePPChart]).name = "TimePPChart";
    } else {
        // Moves the two remaining charts up into the space of the summary, to 3.2 - 3.0 = 0.2
        // inches below top.
        chartsTop -= 3.0;
    }
    page.AddImage(at(0.3, chartsTop, 3.4, 2.15), input.charts[kFullPowerChart]).name = "FullPowerChart";
    page.AddImage(at(4.2, chartsTop, 3.4, 2.15), input.charts[kFullRpmChart]).name = "FullRpmChart";
}

}  // namespace

// Draws the logo, caption, company, telephone and print time above a rule. The Caption, Company
// and Telephone parameters must be set in the report beforehand.
void AddReportHead(report::Page& page, const report::Report& report, const std::vector<std::uint8_t>& logoPng,
                   const std::string& printedAt) {
    // Without a logo its place stays blank; the texts keep their left edge at 1.2 inches.
    if (!logoPng.empty()) page.AddImage(In(0.2, 0.2, 0.94, 0.94), logoPng);
    page.AddText(In(1.2, 0.3, 6.6, 0.28), report.Parameter("Caption"), 14, true);
    page.AddText(In(1.2, 0.6, 4.0, 0.2), report.Parameter("Company"), 10);
    page.AddText(In(1.2, 0.8, 4.0, 0.2), report.Parameter("Telephone"), 10);
    page.AddText(In(5.2, 0.8, 2.8, 0.2), printedAt, 10, false, Align::Right);
    // AddLine takes millimetres, so the inches are converted here by hand. The rule is 7.8 inches
    // long.
    page.AddLine(0.234 * kInch, 1.2 * kInch, (0.234 + 7.8) * kInch, 1.2 * kInch);
}

// The order matters: parameters before drawing, and the table before the footer, which needs the y
// where the table ended. The first page is not touched again after AddResults, which may add
// pages.
report::Report Build(const Input& input) {
    Report report("BoutAnalyzeReport");
    report.SetFontFamily("Arial");
    SetTexts(report, input.printSummary);
    SetValues(report, input);
    Page& first = report.AddPage();
    AddReportHead(first, report, input.logoPng, input.printedAt);
    AddDetails(first, report);
    const double below = AddResults(report, input);
    AddFooter(report, input, below);
    return report;
}

}  // namespace zorq_report
