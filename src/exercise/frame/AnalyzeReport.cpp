/*
 * Lays out the pages that analysis reports share, in millimetres, from the report's named text
 * parameters. The layout functions look the parameters up as they run, so the Set functions here
 * and analyze_frame::SetReportHeaderParams have to be called first. Functions that add a block
 * take the y to start at and return the y below it, which lets a caller chain them down the page.
 * Pictures are added empty under a fixed name; FindReportComponent finds them again so that they
 * can be filled.
 */
#include "exercise/frame/AnalyzeReport.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace analyze_report {
namespace {

// The width between the two margins: 210 mm of A4 less twice 18 mm leaves 174 mm.
constexpr double kWidthMm = report::Report::kA4WidthMm - 2 * kMarginMm;
constexpr double kRowMm = 5.5;
constexpr double kLabelMm = 45;

// The rule lies on the lower edge of the 7 mm text box, and 2 mm of space follow it before the
// returned y.
double Heading(report::Page& page, const std::string& text, double y) {
    page.AddText({kMarginMm, y, kWidthMm, 7}, text, 12, true);
    page.AddLine(kMarginMm, y + 7, kMarginMm + kWidthMm, y + 7, 0.3);
    return y + 9;
}

// Two label-and-value columns side by side.
double Pairs(report::Page& page, const report::Report& report,
             const std::vector<std::pair<const char*, const char*>>& left,
             const std::vector<std::pair<const char*, const char*>>& right, double y) {
    // Each column is 87 mm wide: 45 mm for the label, 40 mm for the value and a 2 mm gap that
    // keeps a left value off the right label.
    const double column = kWidthMm / 2;
    // Both strings of a row are parameter names, not texts to print; the texts are looked up in
    // the report.
    const auto write = [&](const std::vector<std::pair<const char*, const char*>>& rows, double x) {
        double at = y;
        for (const auto& [label, value] : rows) {
            page.AddText({x, at, kLabelMm, kRowMm}, report.Parameter(label), 9, true);
            page.AddText({x + kLabelMm, at, column - kLabelMm - 2, kRowMm}, report.Parameter(value), 9);
            at += kRowMm;
        }
        return at;
    };
    // The longer column decides where the page goes on. Six rows on the left against five on the
    // right give y + 33.
    return std::max(write(left, kMarginMm), write(right, kMarginMm + column));
}

}  // namespace

// From the default top of 18 the person heading stands at 40 and its rows end at 82; the test
// heading stands at 85 and its rows end at 105. The additional info follows, and the function
// returns 124.5. A changed height or row count moves everything below it.
double AddPersonAndTestBlock(report::Page& page, const report::Report& report, double top) {
    // The three company lines stop 40 mm short of the right margin, which leaves room for the 36
    // mm logo and a 4 mm gap.
    page.AddText({kMarginMm, top, kWidthMm - 40, 8}, report.Parameter("TesvalCaption"), 14, true);
    page.AddText({kMarginMm, top + 8, kWidthMm - 40, 5}, report.Parameter("CompanyName"), 9);
    page.AddText({kMarginMm, top + 13, kWidthMm - 40, 5}, report.Parameter("CompanyPhoneNumber"), 9);
    // Only the place and the name are set here; the picture itself is put in later by way of the
    // name.
    page.AddImage({kMarginMm + kWidthMm - 36, top, 36, 18}, {}).name = kLogoImage;
    double y = Heading(page, report.Parameter("PersonInformationText"), top + 22);
    y = Pairs(page, report,
              {{"FirstNameText", "FirstName"},
               {"LastNameText", "LastName"},
               {"StreetAddressText", "StreetAddress"},
               {"PostCodeText", "PostCode"},
               {"TownText", "Town"},
               {"CountryText", "Country"}},
              {{"PhoneText", "Phone"},
               {"SexText", "Sex"},
               {"HeightText", "Height"},
               {"WeightText", "Weight"},
               {"DateText", "DateOfBirth"}},
              y);
    y = Heading(page, report.Parameter("TestInformationText"), y + 3);
    y = Pairs(page, report, {{"TestTypeText", "TestType"}, {"TestDateText", "TestDate"}},
              {{"SupervisorText", "Supervisor"}}, y);
    page.AddText({kMarginMm, y, kLabelMm, kRowMm}, report.Parameter("AdditionalInfoText"), 9, true);
    // The one wrapped value of the block. It gets a fixed three rows, and the returned y counts on
    // that height however long the text is.
    page.AddText({kMarginMm + kLabelMm, y, kWidthMm - kLabelMm, 3 * kRowMm}, report.Parameter("AdditionalInfo"), 9)
        .wrap = true;
    return y + 3 * kRowMm + 3;
}

double AddParameterRow(report::Page& page, const report::Report& report, const std::string& labelParameter,
                       const std::string& valueParameter, double y) {
    page.AddText({kMarginMm, y, 80, kRowMm + 0.5}, report.Parameter(labelParameter), 10);
    page.AddText({kMarginMm + 80, y, kWidthMm - 80, kRowMm + 0.5}, report.Parameter(valueParameter), 10, true);
    // Must match the row height used in the two boxes above, 6 mm, or successive rows overlap or
    // drift apart.
    return y + kRowMm + 0.5;
}

double AddResultNote(report::Page& page, const report::Report& report, double y) {
    const std::string note = report.Parameter(kResultNote);
    // Without a note no space is taken, so what follows moves up directly below the results.
    if (note.empty()) return y;
    constexpr double heightMm = 2 * kRowMm;
    // The box is two rows high whatever the length of the note, so a present note moves y by 12
    // mm: 1 mm of space and 11 mm of text.
    page.AddText({kMarginMm, y + 1, kWidthMm, heightMm}, note, 9).wrap = true;
    return y + 1 + heightMm;
}

report::Page& AddTestGraphPage(report::Report& report) {
    report::Page& page = report.AddPage();
    page.name = kTestGraphPage;
    // The texts are read while the page is being added, so the person and test values must already
    // be set.
    const std::string name = report.Parameter("FirstName") + " " + report.Parameter("LastName");
    page.AddText({kMarginMm, kMarginMm, kWidthMm, 8}, name, 12, true);
    page.AddText({kMarginMm, kMarginMm + 8, kWidthMm, 6},
                 report.Parameter("TestType") + "  " + report.Parameter("TestDate"), 10);
    const double top = kMarginMm + 18;
    // The picture is 174 by 130.5 mm, a ratio of 4 to 3; a chart bitmap of another shape does not
    // match this frame.
    page.AddImage({kMarginMm, top, kWidthMm, kWidthMm * 0.75}, {}).name = kTestGraphBitmap;
    return page;
}

ReportComponent FindReportComponent(report::Report& report, const std::string& name, report::Page* parent) {
    // With a parent, only that page's images are searched, with no fallback to the rest of the
    // report. This is the way to reach one image when several pages carry the same name.
    if (parent) return {nullptr, parent->FindImage(name)};
    // A page wins over an image of the same name. After that, the first page in report order
    // holding such an image decides.
    if (report::Page* page = report.FindPage(name)) return {page, nullptr};
    for (report::Page& page : report.Pages())
        if (report::ImageItem* image = page.FindImage(name)) return {nullptr, image};
    return {};
}

void SetLevelCaptionParams(report::Report& report) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["MaxHRText"] = t.GetText("BaseAnalyze", "MaxHRText");
    p["MaximalO2UptakeLMINText"] = t.GetText("BaseAnalyze", "MaximalO2UptakeLMINText");
    p["MaximalO2UptakeMLKGMINText"] = t.GetText("BaseAnalyze", "MaximalO2UptakeMLKGMINText");
    p["TestClassificationText"] = t.GetText("BaseAnalyze", "TestClassificationText");
    // This key and the level keys below hold captions, so a level count or a measured value needs
    // a parameter name of its own.
    p["NumberOfLevels"] = t.GetText("BaseAnalyze", "NumberOfLevels");
    p["FirstLevel"] = t.GetText("BaseAnalyze", "FirstLevel");
    p["SecondLevel"] = t.GetText("BaseAnalyze", "SecondLevel");
    p["ThirdLevel"] = t.GetText("BaseAnalyze", "ThirdLevel");
    p["HRText"] = t.GetText("BaseAnalyze", "HRText");
}

// Sets the value half of the block and overwrites what an earlier call left under the same keys.
void SetPersonAndTestParams(report::Report& report, const CIxoPerson& person, const CIxoBaseTest& test,
                            bool metric, const std::string& testType) {
    auto& p = report.Parameters();
    p["FirstName"] = person.FirstName;
    p["LastName"] = person.LastName;
    p["StreetAddress"] = person.StreetAddress;
    p["PostCode"] = person.PostCode;
    p["Town"] = person.Town;
    p["Country"] = person.Country;
    p["Phone"] = person.Phone;
    p["Sex"] = person.Sex == "M" ? "Male" : "Female";
    p["Height"] = metric ? std::to_string(person.Height) : analyze_frame::FeetAndInchesText(person.Height);
    // The weight is the one stored with the test, not the person's present one, so a later change
    // to the person leaves it alone. In pounds, 80 kg becomes about 176.2; unlike ShownTestWeight,
    // nothing is cut to whole units before formatting.
    p["Weight"] = Format::Float(metric ? test.PersonWeight : test.PersonWeight * analyze_frame::kPoundsPerKg);
    p["DateOfBirth"] = Format::DateTimeWith(person.DateOfBirth, "d.M.yyyy");
    p["TestType"] = testType;
    p["TestDate"] = Format::DateTimeWith(test.Created, "d.M.yyyy");
    p["Supervisor"] = test.Supervisor;
    p["AdditionalInfo"] = test.AdditionalInfo;
}

}  // namespace analyze_report
