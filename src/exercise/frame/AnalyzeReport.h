#pragma once
// The pages every analysis report shares, laid out from the report's
// parameters: the person and test block at the top of a first page, and the
// page that shows the test chart. The windows fill the parameters
// (analyze_frame::SetReportHeaderParams and their own) before they lay out.
#include <string>

#include "base/Report.h"

class CIxoBaseTest;
class CIxoPerson;

namespace analyze_report {

constexpr char kTestGraphPage[] = "TestGraphPage";
constexpr char kTestGraphBitmap[] = "TestGraphBitmap";
// The logo picture of a first page, which the window fills from kReportLogo.
constexpr char kLogoImage[] = "Logo";

constexpr double kMarginMm = 18;

// The person's and the test's values of that block: the person as the window
// copied it, the test weight in pounds when not metric.
void SetPersonAndTestParams(report::Report& report, const CIxoPerson& person, const CIxoBaseTest& test,
                            bool metric, const std::string& testType);

// Company line, logo place and the person and test block, from `top`;
// returns the y below it.
double AddPersonAndTestBlock(report::Page& page, const report::Report& report, double top = kMarginMm);

// Appends the test chart's page: the person's name, the test type and an
// empty picture named kTestGraphBitmap.
report::Page& AddTestGraphPage(report::Report& report);

// Adds a row of label and value parameters ("<label>" and "<value>") at `y`
// and returns the y below it: the result lines of a kind's first page.
double AddParameterRow(report::Page& page, const report::Report& report, const std::string& labelParameter,
                       const std::string& valueParameter, double y);

// The parameter of the line under a first page's results: why a result is
// missing, or what its class rests on (the window's ResultNoteLabel).
constexpr char kResultNote[] = "ResultNote";
// Adds that line at `y` when the parameter holds one, wrapped over the width;
// returns the y below it (`y` itself without a note).
double AddResultNote(report::Page& page, const report::Report& report, double y);

// A page named `name`, or inside `parent` an image of that name; null when there is none.
struct ReportComponent {
    report::Page* page = nullptr;
    report::ImageItem* image = nullptr;
    explicit operator bool() const { return page || image; }
};
ReportComponent FindReportComponent(report::Report& report, const std::string& name, report::Page* parent = nullptr);

// The captions of a report with a level table: "MaxHRText", the oxygen-uptake
// and classification captions, "NumberOfLevels", "FirstLevel" to "ThirdLevel"
// and "HRText", from the language file.
void SetLevelCaptionParams(report::Report& report);

}  // namespace analyze_report
