/*
 * Builds the run window's one-page report at fixed places on the page. The captions come from the
 * language file and the readings arrive as finished texts, so nothing is calculated or converted
 * here except the print time. Parameters are filled before the page, which reads its captions back
 * from them.
 */
#include "exercise/manual/ManualRunReport.h"

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"

namespace {

constexpr double kMmPerInch = 25.4;

// Positions are written in inches while the report takes millimetres: 0.2 becomes 5.08.
report::MmRect Inches(double left, double top, double width, double height) {
    return {left * kMmPerInch, top * kMmPerInch, width * kMmPerInch, height * kMmPerInch};
}

}  // namespace

report::Report BuildManualRunReport(const ManualRunReportValues& values) {
    report::Report out("ManualReport");
    auto& p = out.Parameters();
    const TextCtrl& t = TextCtrl::Instance();
    p["Caption"] = t.GetText("ManualReport", "Caption");
    p["PrintedText"] = t.GetText("ManualReport", "PrintedText");
    p["DistanceText"] = t.GetText("ManualReport", "DistanceText");
    p["TimeText"] = t.GetText("ManualReport", "TimeText");
    p["KcalText"] = t.GetText("ManualReport", "KcalText");
    p["TestGraphText"] = t.GetText("ManualReport", "TestGraphText");
    p["Distance"] = values.distance;
    p["Time"] = values.time;
    p["Kcal"] = values.kcal;

    report::Page& page = out.AddPage();
    if (!values.logoPng.empty()) page.AddImage(Inches(0.2, 0.2, 0.97, 0.94), values.logoPng);
    page.AddText(Inches(1.884, 0.3, 4.5, 0.22), "Tesval R30E Analysis Software", 14, true, report::Align::Center);
    page.AddText(Inches(1.884, 0.5, 4.5, 0.22), p["Caption"], 14, true, report::Align::Center);
    page.AddText(Inches(0.3, 1.5, 3.2, 0.2), out.Parameter("TestInformationText"), 12, true);
    // Date and time come from the same day number, so they cannot disagree around midnight.
    const std::string printed = Format::Date(values.printedAt) + " " + Format::Time(values.printedAt);
    // Rows lie 0.2 in apart and are 0.18 in high, so they do not overlap; labels end at 0.4 + 1.1
    // = 1.5 in, where the values begin.
    const struct {
        double top;
        std::string label, value;
    } rows[] = {{1.8, p["PrintedText"], printed},
                {2.0, p["DistanceText"], values.distance},
                {2.2, p["TimeText"], values.time},
                {2.4, p["KcalText"], values.kcal}};
    for (const auto& row : rows) {
        page.AddText(Inches(0.4, row.top, 1.1, 0.18), row.label, 10);
        page.AddText(Inches(1.5, row.top, 2.0, 0.18), row.value, 10);
    }
    page.AddText(Inches(0.3, 2.8, 3.2, 0.2), p["TestGraphText"], 12, true);
    // Reaches from 3.1 to 8.3 in down the page, just below the heading that ends at 3.0 in.
    page.AddImage(Inches(0.3, 3.1, 7.7, 5.2), values.chartPng);
    return out;
}
