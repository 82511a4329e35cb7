#include "exercise/pwc_manual/PwcAnalyzeReport.h"

#include "app/TextCtrl.h"
#include "base/FormatSettings.h"
#include "exercise/pwc_manual/PwcAnalysisDisplay.h"

namespace {

constexpr double kMmPerInch = 25.4;

double In(double inches) { return inches * kMmPerInch; }

}  // namespace

void SetPwcReportParams(report::Report& report, const PwcReportPerson& person, const CIxoPWC& record,
                        const PWCAnalyze& analyze, bool metric) {
    const TextCtrl& t = TextCtrl::Instance();
    auto& p = report.Parameters();
    p["InitialWorkloadWattText"] = t.GetText("BaseAnalyze", "InitialWorkloadWattText");
    p["WorkloadIncreaseText"] = t.GetText("BaseAnalyze", "WorkloadIncreaseText");
    p["HRLimitText"] = t.GetText("BaseAnalyze", "HRLimitText");
    p["TimePeriodText"] = t.GetText("BaseAnalyze", "TimePeriodText");
    p["ResultsText"] = t.GetText("BaseAnalyze", "ResultsText");
    p["PWC100WattText"] = t.GetText("BaseAnalyze", "PWC100WattText");
    p["PWC100kgText"] = t.GetText("BaseAnalyze", "PWC100kgText");

    p["FirstName"] = person.firstName;
    p["LastName"] = person.lastName;
    p["StreetAddress"] = person.streetAddress;
    p["PostCode"] = person.postCode;
    p["Town"] = person.town;
    p["Country"] = person.country;
    p["Phone"] = person.phone;
    p["Sex"] = person.sex == "M" ? "Male" : "Female";
    p["Height"] = pwc_display::HeightText(person.heightCm, metric);
    p["Weight"] = Format::Float(record.PersonWeight);
    p["DateOfBirth"] = Format::DateTimeWith(person.dateOfBirth, "d.M.yyyy");
    p["TestType"] = "PWC";
    p["TestDate"] = Format::DateTimeWith(record.Created, "d.M.yyyy");
    p["Supervisor"] = record.Supervisor;
    p["AdditionalInfo"] = record.AdditionalInfo;
    p["InitialWorkload"] = Format::Float(record.StartWatt);
    p["WorkloadIncrease"] = Format::Float(record.IncreaseWatt);
    p["HRLimit"] = Format::Float(record.HRLimit);
    p["TimePeriod"] = std::to_string(record.TimePeriod);
    p["ResultsWatt"] = Format::Float(analyze.PWC);
    p["ResultsWattKg"] = analyze.HasPWCKg ? Format::Float(analyze.PWCKg) : std::string();
}

void AddPwcResultRows(const report::Report& report, report::Page& page, double top,
                      std::vector<std::uint8_t> analyzeChartPng) {
    const double rowHeight = In(0.2);
    auto row = [&](double y, const char* label, const char* value, double labelLeft = 0.6,
                   double labelWidth = 1.9) {
        page.AddText({In(labelLeft), y, In(labelWidth), rowHeight}, report.Parameter(label), 10, true);
        if (!value) return;
        page.AddText({In(2.5), y, In(0.2), rowHeight}, "=");
        page.AddText({In(2.7), y, In(2.2), rowHeight}, report.Parameter(value));
    };
    row(top, "InitialWorkloadWattText", "InitialWorkload");
    row(top + In(0.2), "WorkloadIncreaseText", "WorkloadIncrease");
    row(top + In(0.4), "HRLimitText", "HRLimit");
    row(top + In(0.6), "TimePeriodText", "TimePeriod");
    row(top + In(0.9), "ResultsText", nullptr);
    row(top + In(1.1), "PWC100WattText", "ResultsWatt", 0.7, 1.8);
    row(top + In(1.3), "PWC100kgText", "ResultsWattKg", 0.7, 1.8);
    page.AddImage({In(0.3), top + In(1.5), In(7.7), In(5.05)}, std::move(analyzeChartPng));
}
