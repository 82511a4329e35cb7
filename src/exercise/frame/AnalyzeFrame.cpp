#include "exercise/frame/AnalyzeFrame.h"

#include "app/Settings.h"
#include "app/TextCtrl.h"
#include "base/Trim.h"

namespace analyze_frame {

std::string TrimAnsiString(std::string_view text) {
    return std::string(Trim(text, Blanks::SpaceAndControls));
}

MaxHrLines ComputeMaxHrLines(int maxHr, double axisMinimum, double axisMaximum) {
    const double labelX = (axisMaximum - axisMinimum) / 7;
    auto line = [&](double y) { return LabelledLine{{0, y}, {axisMaximum - 1, y}, {labelX, y}}; };
    return {line(maxHr), line(0.75 * maxHr)};
}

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
    p["WeightText"] =
        settings.GetSI() == 1 ? t.GetText("BaseAnalyze", "WeightSI") : t.GetText("BaseAnalyze", "WeightUS");
    p["CompanyPhoneNumber"] = t.GetText("BaseAnalyze", "_tel") + " " + settings.GetUserPhone();
    p["CompanyName"] = settings.GetUserName();
}

}  // namespace analyze_frame
