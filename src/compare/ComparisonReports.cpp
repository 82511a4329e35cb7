/*
 * Lays out the printed reports of a comparison: one for a person, one for a group and one for a
 * container. Each Build function starts from NewReport, which sets the texts, units and norm note
 * and adds the first page, then stores its own figures as report parameters. The section functions
 * read those parameters back, so they must be set before the sections are drawn. Sections are
 * placed from the top down; the results table and the lines on left-out tests come last because
 * they may run on to further pages.
 */
#include "compare/ComparisonReports.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "compare/ComparisonView.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/frame/ClassColorValues.h"

namespace comparison_report {

namespace {

// The layout is given partly in inches, but pages take millimetres. An A4 sheet is 297 mm high, so
// with a margin of 12.7 mm the table and the lines below it have to end by 284.3 mm.
constexpr double kInch = 25.4;
constexpr double kLeft = 0.5 * kInch;
constexpr double kPageBottom = 297 - 0.5 * kInch;
constexpr double kRowHeight = 0.2 * kInch;

using report::Align;
using report::Page;
using report::Report;

struct ResultFigures {
    std::optional<std::pair<double, double>> best;  // absolute, relative
    // Each average is not a number when no row has that figure; empty when none has either.
    std::optional<std::pair<double, double>> average;
};

// The mean of the figures of `rows` that are numbers; not a number without one.
double MeanOfShown(const std::vector<double>& figures, const std::vector<int>& rows) {
    double sum = 0;
    int counted = 0;
    for (int i : rows) {
        if (!ComparisonModel::HasValue(figures[i])) continue;
        sum += figures[i];
        ++counted;
    }
    return counted > 0 ? sum / counted : std::numeric_limits<double>::quiet_NaN();
}

// Over the rows `rows`: the best is the first largest relative result among
// rows that have one; each average is taken over the rows that have its figure,
// so a row without a per-kg value still counts for the absolute average.
ResultFigures FiguresOf(const ComparisonModel& model, const std::vector<int>& rows) {
    ResultFigures figures;
    for (int i : rows) {
        const double r = model.RelativeResults[i];
        if (ComparisonModel::HasValue(r) && (!figures.best || r > figures.best->second))
            figures.best = {model.Results[i], r};
    }
    // The two averages may cover different rows: with 3.0 l/min at weight 0 and 2.0 l/min at 40
    // ml/kg/min they are 2.5 and 40.
    const std::pair average(MeanOfShown(model.Results, rows), MeanOfShown(model.RelativeResults, rows));
    if (ComparisonModel::HasValue(average.first) || ComparisonModel::HasValue(average.second))
        figures.average = average;
    return figures;
}

std::vector<int> AllRows(const ComparisonModel& model) {
    std::vector<int> rows(static_cast<size_t>(model.RowCount()));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    return rows;
}

// The best reaches the report through single precision, as the printed figures always did.
std::pair<double, double> Narrowed(const std::pair<double, double>& p) {
    // Only the best is narrowed; averages stay in double precision. A double 0.1, for example,
    // comes back as about 0.1000000015.
    return {static_cast<float>(p.first), static_cast<float>(p.second)};
}

std::string PairText(const std::optional<std::pair<double, double>>& p, const std::string& unit1,
                     const std::string& unit2) {
    // 0.0 / 0.0 is NaN, so a missing pair prints as ResultText shows a value that is not a number,
    // without units.
    return p ? ResultPairText(p->first, p->second, unit1, unit2) : comparison_view::ResultText(0.0 / 0.0);
}

void SetUnits(Report& report, const ComparisonModel& model) {
    // Headers 3 and 4 belong to the absolute and the relative result and serve as their units.
    // They must be stored before any PairText call, which is given them from the parameters.
    const auto headers = comparison_view::GridHeaders(model.Type());
    report.Parameters()["Unit1"] = headers[3];
    report.Parameters()["Unit2"] = headers[4];
}

void SetPersonFigures(Report& report, const ResultFigures& figures) {
    auto& p = report.Parameters();
    p["PersonBestResult"] = PairText(figures.best ? std::optional(Narrowed(*figures.best)) : std::nullopt,
                                     p["Unit1"], p["Unit2"]);
    p["PersonAverage"] = PairText(figures.average, p["Unit1"], p["Unit2"]);
}

double AddPair(Page& page, double top, const std::string& label, const std::string& value) {
    page.AddText({kLeft + 2, top, 55, 5.5}, label, 10, true);
    page.AddText({kLeft + 58, top, 125, 5.5}, value, 10);
    return top + 6;
}

// The information section every comparison page starts with (0.5 to 2.7 in).
double AddInformationSection(Page& page, const Report& report, const Picture& picture) {
    const double top = 0.5 * kInch;
    const double width = 7.3 * kInch;
    page.AddText({kLeft, top, width - 60, 9}, report.Parameter("Caption"), 16, true);
    page.AddText({kLeft + width - 60, top, 60, 5}, Format::DateTime(picture.printedAt), 9, false, Align::Right);
    page.AddText({kLeft + width - 90, top + 5, 90, 5}, report.Parameter("CompanyName"), 9, false, Align::Right);
    page.AddText({kLeft + width - 90, top + 10, 90, 5}, report.Parameter("CompanyPhone"), 9, false, Align::Right);
    page.AddLine(kLeft, top + 16, kLeft + width, top + 16);
    double y = top + 19;
    page.AddText({kLeft, y, width, 6}, report.Parameter("PersonInformationText"), 11, true);
    y += 8;
    y = AddPair(page, y, report.Parameter("PersonNameText"), report.Parameter("PersonName"));
    y = AddPair(page, y, report.Parameter("BestResultText"), report.Parameter("PersonBestResult"));
    AddPair(page, y, report.Parameter("AverageResultText"), report.Parameter("PersonAverage"));
    // A fixed height, not y, so what follows starts at the same place in every report: the last
    // pair ends at 57.2 mm, well above these 68.58 mm.
    return 2.7 * kInch;
}

double AddGroupSection(Page& page, const Report& report, double top) {
    page.AddText({kLeft, top, 7.3 * kInch, 6}, report.Parameter("GroupInformationText"), 11, true);
    double y = top + 8;
    y = AddPair(page, y, report.Parameter("GroupNameText"), report.Parameter("GroupName"));
    y = AddPair(page, y, report.Parameter("GroupBestText"), report.Parameter("GroupBestResult"));
    y = AddPair(page, y, report.Parameter("GroupAverageText"), report.Parameter("GroupAverage"));
    return y + 2;
}

// The chart picture, 2.8 in high, and beside it the class colours unless `legend` is off.
double AddChart(Page& page, const Report& report, const Picture& picture, double top, bool legend) {
    const double height = 2.8 * kInch;
    // With the legend the picture ends 5.0 in from the page edge, 0.1 in before the colour boxes,
    // which are placed from the page edge and not from kLeft.
    page.AddImage({kLeft, top, (legend ? 4.5 : 7.3) * kInch, height}, picture.chartPng);
    if (legend) {
        // The colour values are indexed by class number, and class 0 stands after 1 to 7. The
        // entries name parameters, not texts, so the static table can serve every report while the
        // words come from each report's own parameters.
        static const std::array<std::pair<const char*, report::Rgb>, 10> kEntries = {{
            {"VeryPoorText", kClassColorValues[1]},
            {"PoorText", kClassColorValues[2]},
            {"FairText", kClassColorValues[3]},
            {"AverageText", kClassColorValues[4]},
            {"GoodText", kClassColorValues[5]},
            {"VeryGoodText", kClassColorValues[6]},
            {"ExcellentText", kClassColorValues[7]},
            {"CantText", kClassColorValues[0]},
            {"SelectedText", 0xFF0000},
            {"AverageLineText", 0x00FF00},
        }};
        const double left = 5.1 * kInch;
        for (size_t i = 0; i < kEntries.size(); ++i) {
            const double y = top + 0.1 * kInch + i * 0.2 * kInch;
            page.AddRect({left, y, 0.3 * kInch, 0.1 * kInch}, true, kEntries[i].second);
            page.AddText({left + 0.4 * kInch, y - 1, 2.4 * kInch, 0.15 * kInch}, report.Parameter(kEntries[i].first),
                         9);
        }
        // Under the classes: a class from a stand-in norm row says so.
        if (const std::string note = report.Parameter(kNormNote); !note.empty())
            page.AddText({left, top + (0.1 + kEntries.size() * 0.2) * kInch, 2.2 * kInch, 0.75 * kInch}, note,
                         7)
                .wrap = true;
    }
    // The result is 3.0 in, more than the picture's 2.8, because the note beside it takes the
    // space from 2.1 to 2.85 in below the top.
    return top + std::max(height, 3.0 * kInch);
}

struct Column {
    double left;   // inches from the page's left margin
    double width;  // inches
    Align align;
    std::string header;
};

// The results table from `top`; its header row is repeated on every new page.
// Returns the y below its last row, on the report's last page.
double AddResultsTable(Report& report, double top, const std::string& heading, const std::vector<Column>& columns,
                     const std::vector<std::vector<std::string>>& rows) {
    report.Pages().back().AddText({kLeft + 0.1 * kInch, top, 7 * kInch, 6}, heading, 11, true);
    report::RepeatingTable table;
    // Column positions count from kLeft; the table gets them in millimetres from the page edge:
    // 0.2 in becomes 12.7 + 5.08 = 17.78 mm.
    for (const Column& column : columns)
        table.columns.push_back({kLeft + column.left * kInch, column.width * kInch, column.align, column.header});
    table.headerHeightMm = kRowHeight;
    table.rowHeightMm = kRowHeight;
    table.pageBottomMm = kPageBottom;
    table.continueTopMm = 0.5 * kInch;
    return report::AddRepeatingTable(report, top + 0.3 * kInch, table, rows);
}

// Under the table: how many tests of the selection have no row, and why.
void AddLeftOutLines(Report& report, double top, const ComparisonModel& model) {
    constexpr double kLineHeight = 10;  // room for a reason that wraps once at 8 pt
    double y = top + 3;
    for (const std::string& line : comparison_view::LeftOutLines(model)) {
        // A line's box is not split between pages: at y = 270 it ends at 280 and fits, at y = 275
        // it would end at 285, past 284.3, and goes to a new page at 12.7.
        if (y + kLineHeight > kPageBottom) {
            report.AddPage();
            y = 0.5 * kInch;
        }
        report.Pages().back().AddText({kLeft + 0.1 * kInch, y, 7.2 * kInch, kLineHeight}, line, 8).wrap = true;
        y += kLineHeight;
    }
}

std::vector<Column> DateAndResultColumns(const Report& report) {
    // Each column starts where the one before ends (0.2 + 0.7 = 0.9), and the order must match the
    // cells of DateAndResultRows: number, date, absolute, relative.
    return {{0.2, 0.7, Align::Center, report.Parameter("TestNumberText")},
            {0.9, 1.6, Align::Center, report.Parameter("DateTimeText")},
            {2.5, 1.5, Align::Center, report.Parameter("Unit1")},
            {4.0, 1.7, Align::Center, report.Parameter("Unit2")}};
}

std::vector<std::vector<std::string>> DateAndResultRows(const ComparisonModel& model) {
    std::vector<std::vector<std::string>> rows;
    // Numbers follow the model's present order from 1, as in the grid, so a sort before printing
    // changes which test has which number.
    for (int i = 0; i < model.RowCount(); ++i)
        rows.push_back({std::to_string(i + 1), RowDate(model.Dates[i]),
                        comparison_view::GroupedResultText(model.Results[i]),
                        comparison_view::GroupedResultText(model.RelativeResults[i])});
    return rows;
}

Report NewReport(const char* name, const ComparisonModel& model) {
    Report report(name);
    SetReportTexts(report);
    SetUnits(report, model);
    report.Parameters()[kNormNote] = comparison_view::NormNote(model);
    // The Build functions draw on Pages().back(), which needs this page to exist.
    report.AddPage();
    return report;
}

}  // namespace

// The sections, the legend and the column headers take their words from these parameters, so a new
// text drawn there needs a line here under the same name. The texts are fetched at every call, not
// kept between reports.
void SetReportTexts(Report& report) {
    auto& p = report.Parameters();
    p["FileLink"] = analyze_frame::kReportLogo;
    const TextCtrl& t = TextCtrl::Instance();
    p["Caption"] = t.GetText("BaseCompare", "Caption");
    p["PersonInformationText"] = t.GetText("BaseCompare", "PersonInformationText");
    p["BestResultText"] = t.GetText("BaseCompare", "BestResultText");
    p["AverageResultText"] = t.GetText("BaseCompare", "AverageResultText");
    p["PersonNameText"] = t.GetText("BaseCompare", "PersonNameText");
    p["ResultsText"] = t.GetText("BaseCompare", "ResultsText");
    p["TestNumberText"] = t.GetText("BaseCompare", "TestNumberText");
    p["DateTimeText"] = t.GetText("BaseCompare", "DateTimeText");
    p["VeryPoorText"] = t.GetText("BaseCompare", "VeryPoorText");
    p["PoorText"] = t.GetText("BaseCompare", "PoorText");
    p["FairText"] = t.GetText("BaseCompare", "FairText");
    p["AverageText"] = t.GetText("BaseCompare", "AverageText");
    p["GoodText"] = t.GetText("BaseCompare", "GoodText");
    p["VeryGoodText"] = t.GetText("BaseCompare", "VeryGoodText");
    p["ExcellentText"] = t.GetText("BaseCompare", "ExcellentText");
    p["CantText"] = t.GetText("BaseCompare", "CantText");
    p["SelectedText"] = t.GetText("BaseCompare", "SelectedText");
    p["AverageLineText"] = t.GetText("BaseCompare", "AverageLineText");
    p["GroupInformationText"] = t.GetText("BaseCompare", "GroupInformationText");
    p["GroupNameText"] = t.GetText("BaseCompare", "GroupNameText");
    p["GroupBestText"] = t.GetText("BaseCompare", "GroupBestText");
    p["GroupAverageText"] = t.GetText("BaseCompare", "GroupAverageText");
    p["GroupResultsText"] = t.GetText("BaseCompare", "GroupResultsText");
    p["GroupPersonNameText"] = t.GetText("BaseCompare", "GroupPersonNameText");
    p["CompareResultsText"] = t.GetText("BaseCompare", "CompareResultsText");
}

bool VectorsAgree(const ComparisonModel& model) {
    // Checks the columns the result rows print. Those rows are read without bounds checks up to
    // RowCount, the length of Results, and the columns are public, so outside code could leave one
    // shorter.
    const size_t n = model.Names.size();
    return model.Dates.size() == n && model.Results.size() == n && model.RelativeResults.size() == n;
}

std::string RowDate(double date) { return Format::DateTimeWith(date, "dd.MM.yyyy HH:mm:ss"); }

std::string ResultPairText(double absolute, double relative, const std::string& unit1, const std::string& unit2) {
    // Each half is formatted on its own, so a pair whose relative figure is not a number still
    // shows its absolute one.
    return comparison_view::ResultText(absolute) + " " + unit1 + " - " + comparison_view::ResultText(relative) + " " +
           unit2;
}

Report BuildPersonCompare(const ComparisonModel& model, const Picture& picture) {
    Report report = NewReport("PersonCompare", model);
    auto& p = report.Parameters();
    const Settings& settings = Settings::Instance();
    p["CompanyName"] = settings.GetUserName();
    p["CompanyPhone"] = "tel. " + settings.GetUserPhone();
    // The first row names the person, so all rows are taken to be that person's. A model without
    // rows throws std::out_of_range here.
    p["PersonName"] = model.Names.at(0);
    SetPersonFigures(report, FiguresOf(model, AllRows(model)));

    Page& page = report.Pages().back();
    double y = AddInformationSection(page, report, picture);
    // A PWC comparison has no classes to explain: its chart takes the whole width.
    AddChart(page, report, picture, y, !model.IsPwc());
    // 5.6 in is just below the chart section's lowest content: the section starts at 2.7 in, and
    // its note ends 2.85 in further down, at 5.55 in.
    const double end =
        AddResultsTable(report, 5.6 * kInch, p["ResultsText"], DateAndResultColumns(report), DateAndResultRows(model));
    AddLeftOutLines(report, end, model);
    return report;
}

Report BuildGroupCompare(const ComparisonModel& model, int selectedIndex, bool showNames,
                         const std::string& groupName, const Picture& picture) {
    Report report = NewReport("GroupCompare", model);
    auto& p = report.Parameters();
    // ClampRow counts rows from 1 as the grid does, hence +1 before and -1 after. Without rows,
    // at() below throws whatever comes out.
    const int selected = comparison_view::ClampRow(selectedIndex + 1, model.RowCount()) - 1;
    const std::string& person = model.Names.at(static_cast<size_t>(selected));

    const ResultFigures group = FiguresOf(model, AllRows(model));
    // The person's best is the largest relative result, and of equal ones the larger absolute result.
    std::vector<std::pair<double, double>> pairs;  // relative, absolute
    std::vector<int> personRows;
    for (int i = 0; i < model.RowCount(); ++i) {
        if (model.Names[i] != person) continue;
        personRows.push_back(i);
        // NaN has no place in an ordering, so letting it in would break the sort below.
        if (ComparisonModel::HasValue(model.RelativeResults[i]))
            pairs.emplace_back(model.RelativeResults[i], model.Results[i]);
    }
    // Pairs order by relative, then absolute result. From (40, 2.8), (40, 3.0) and (38, 3.2) the
    // last is (40, 3.0), so the best is 3.0 absolute at 40 relative.
    std::sort(pairs.begin(), pairs.end());
    // FiguresOf is used here for the average; its best is the first of equal ones and is replaced
    // by the pair chosen above, swapped back to absolute first.
    ResultFigures personFigures = FiguresOf(model, personRows);
    personFigures.best.reset();
    if (!pairs.empty()) personFigures.best = std::pair(pairs.back().second, pairs.back().first);

    p["GroupBestResult"] =
        PairText(group.best ? std::optional(Narrowed(*group.best)) : std::nullopt, p["Unit1"], p["Unit2"]);
    p["GroupAverage"] = PairText(group.average, p["Unit1"], p["Unit2"]);
    SetPersonFigures(report, personFigures);
    p["PersonName"] = person;
    p["GroupName"] = groupName;

    Page& page = report.Pages().back();
    double y = AddInformationSection(page, report, picture);
    // The group section moves the chart from 68.58 to 96.58 mm, and the table follows the chart's
    // end, so its place is taken from y, not fixed as in the other two reports.
    y = AddGroupSection(page, report, y);
    y = AddChart(page, report, picture, y, true);
    // The cells pushed below must keep this order, which differs from DateAndResultColumns: the
    // date comes last.
    const std::vector<Column> columns = {{0.2, 0.7, Align::Center, p["TestNumberText"]},
                                         {0.9, 2.4, Align::Left, p["GroupPersonNameText"]},
                                         {3.3, 1.3, Align::Center, p["Unit1"]},
                                         {4.6, 1.3, Align::Center, p["Unit2"]},
                                         {5.9, 1.6, Align::Center, p["DateTimeText"]}};
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < model.RowCount(); ++i)
        rows.push_back({std::to_string(i + 1), showNames ? model.Names[i] : std::string(),
                        comparison_view::GroupedResultText(model.Results[i]),
                        comparison_view::GroupedResultText(model.RelativeResults[i]), RowDate(model.Dates[i])});
    AddLeftOutLines(report, AddResultsTable(report, y + 2, p["GroupResultsText"], columns, rows), model);
    return report;
}

Report BuildContainerCompare(const ComparisonModel& model, int selectedIndex, const Picture& picture) {
    Report report = NewReport("ContainerCompare", model);
    auto& p = report.Parameters();
    const int selected = comparison_view::ClampRow(selectedIndex + 1, model.RowCount()) - 1;
    // Only the name follows the selected row; the figures below cover all rows of the comparison.
    p["PersonName"] = model.Names.at(static_cast<size_t>(selected));
    SetPersonFigures(report, FiguresOf(model, AllRows(model)));

    Page& page = report.Pages().back();
    const double y = AddInformationSection(page, report, picture);
    AddChart(page, report, picture, y, true);
    const double end = AddResultsTable(report, 5.6 * kInch, p["CompareResultsText"], DateAndResultColumns(report),
                                       DateAndResultRows(model));
    AddLeftOutLines(report, end, model);
    return report;
}

}  // namespace comparison_report
