#include <gtest/gtest.h>

#include <string>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "exercise/manual/ManualRunReport.h"
#include "exercise/manual/ManualRunRules.h"
#include "exercise/manual/RideTotals.h"

namespace {

struct RangeCase {
    ManualMode mode;
    int flywheel;
    unsigned maximum;
    int axisMaximum;
    unsigned smallStep;
};

}  // namespace

TEST(ManualRunRules, RangesFollowTheFlywheelForEveryMode) {
    using M = ManualMode;
    const RangeCase cases[] = {
        {M::PowerW, 7, 700, 800, 5},           {M::PowerW, 10, 1000, 1500, 5},      {M::PowerW, 14, 1400, 1500, 5},
        {M::ForceN, 7, 70, 80, 1},             {M::ForceN, 10, 105, 120, 1},        {M::ForceN, 14, 140, 150, 1},
        {M::UptakeTenthsLMin, 7, 20, 20, 1},   {M::UptakeTenthsLMin, 10, 30, 30, 1}, {M::UptakeTenthsLMin, 14, 40, 40, 1},
        {M::UptakeMlKgMin, 7, 200, 200, 1},    {M::UptakeMlKgMin, 10, 300, 300, 1}, {M::UptakeMlKgMin, 14, 400, 400, 1},
        {M::PowerKpm, 7, 2100, 2100, 50},      {M::PowerKpm, 10, 3150, 3200, 50},   {M::PowerKpm, 14, 4200, 4200, 50},
        {M::TargetHeartRate, 7, 225, 200, 1},  {M::TargetHeartRate, 10, 225, 200, 1}, {M::TargetHeartRate, 14, 225, 200, 1},
        // Any other flywheel setting takes the first column.
        {M::PowerW, 12, 700, 800, 5},
    };
    for (const RangeCase& c : cases) {
        const ManualWorkloadRange range = WorkloadRangeOf(c.mode, c.flywheel, false);
        const std::string at = std::to_string(static_cast<int>(c.mode)) + " @" + std::to_string(c.flywheel);
        EXPECT_EQ(range.minimum, 0u) << at;
        EXPECT_EQ(range.maximum, c.maximum) << at;
        EXPECT_EQ(range.axisMaximum, c.axisMaximum) << at;
        EXPECT_EQ(range.smallStep, c.smallStep) << at;
        EXPECT_EQ(range.tenths, c.mode == M::UptakeTenthsLMin) << at;
    }
    EXPECT_EQ(WorkloadRangeOf(M::PowerW, 10, true).minimum, 15u);
    EXPECT_EQ(WorkloadRangeOf(M::PowerKpm, 10, true).minimum, 100u);
    EXPECT_EQ(WorkloadRangeOf(M::TargetHeartRate, 10, true).minimum, 0u);
    for (M mode : {M::ForceN, M::UptakeTenthsLMin, M::UptakeMlKgMin}) EXPECT_TRUE(IsRefusedOnVersion3(mode));
    for (M mode : {M::PowerW, M::PowerKpm, M::TargetHeartRate}) EXPECT_FALSE(IsRefusedOnVersion3(mode));
}

TEST(ManualRunRules, AStartOnAVersion3LinkRaisesPowerButNotTheSelectorRange) {
    EXPECT_EQ(StartSetValue(ManualMode::PowerW, 0, true), 15);
    EXPECT_EQ(StartSetValue(ManualMode::PowerW, 20, true), 20);
    EXPECT_EQ(StartSetValue(ManualMode::PowerKpm, 50, true), 90);
    EXPECT_EQ(StartSetValue(ManualMode::PowerW, 5, false), 5);
    EXPECT_EQ(StartSetValue(ManualMode::TargetHeartRate, 5, true), 5);
}

TEST(ManualRunRules, PowerBoxShowsTheWattsAskedOfTheErgometer) {
    EXPECT_EQ(PowerBoxWatts(ManualMode::UptakeTenthsLMin, 20, 0), 140);
    EXPECT_EQ(PowerBoxWatts(ManualMode::UptakeMlKgMin, 30, 70), 147);
    EXPECT_EQ(PowerBoxWatts(ManualMode::PowerKpm, 600, 0), 100);
    EXPECT_EQ(PowerBoxWatts(ManualMode::PowerKpm, 605, 0), 100);
    EXPECT_FALSE(PowerBoxWatts(ManualMode::PowerW, 100, 0).has_value());
    EXPECT_FALSE(ResetCaptionsOf(ManualMode::PowerW).powerBoxShown);
    EXPECT_TRUE(ResetCaptionsOf(ManualMode::PowerKpm).powerBoxShown);
    EXPECT_EQ(SetValueText(ManualMode::UptakeTenthsLMin, 25), "2,5");
    EXPECT_EQ(SetValueText(ManualMode::PowerW, 25), "25");
}

TEST(ManualRunRules, TimeAxisLabelsAreMinutesOfHalfSecondPoints) {
    const std::pair<std::string, std::string> cases[] = {
        {"0", "0"}, {"120", "1"}, {"240", "2"}, {"1 080", "9"}, {"1.080", "9"}, {"1,080", "9"}, {"abc", ""}, {"", ""}};
    for (const auto& [label, shown] : cases) EXPECT_EQ(RunTimeAxisLabel(label), shown) << label;
}

TEST(ManualRunRules, ATickAtSixtyRpmRidesThreeMetresAndShowsTwentyOneKmh) {
    float distance = 0, kcal = 0;
    AddRideShare(distance, kcal, 60, 100, 120);
    EXPECT_FLOAT_EQ(distance, 3.0f);
    EXPECT_FLOAT_EQ(kcal, static_cast<float>(100 * 0.014331 * 5 / 120));
    EXPECT_EQ(SpeedOf(60, 1000), 21);
    EXPECT_EQ(SpeedOf(60, 1609), 13);
    EXPECT_EQ(DistanceText(3, 1000), "0,00");
    EXPECT_EQ(DistanceText(12345, 1000), "12,35");
    EXPECT_EQ(DistanceText(1234567, 1000), "1 234,57");
    EXPECT_EQ(DistanceText(1609, 1609), "1,00");
}

TEST(ManualRunReport, OnePageWithTheLabelTextsAndTheGraphAtItsPlace) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    ManualRunReportValues values{"0.00", "00:00", "0.00", DateTime::EncodeDate(2026, 3, 5), {1, 2, 3}, {}};
    const report::Report report = BuildManualRunReport(values);
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(report.Parameter("Distance"), "0.00");
    EXPECT_EQ(report.Parameter("Time"), "00:00");
    EXPECT_EQ(report.Parameter("Kcal"), "0.00");
    EXPECT_EQ(report.Parameter("Caption"), TextCtrl::Instance().GetText("ManualReport", "Caption"));
    const report::Page& page = report.Pages()[0];
    const auto images = page.ItemsOf<report::ImageItem>();
    ASSERT_EQ(images.size(), 1u);  // no logo given
    EXPECT_NEAR(images[0]->box.x, 7.62, 1e-9);
    EXPECT_NEAR(images[0]->box.y, 78.74, 1e-9);
    EXPECT_NEAR(images[0]->box.width, 195.58, 1e-9);
    EXPECT_NEAR(images[0]->box.height, 132.08, 1e-9);
    std::vector<std::string> texts;
    for (const auto* text : page.ItemsOf<report::TextItem>()) texts.push_back(text->text);
    for (const char* key : {"PrintedText", "DistanceText", "TimeText", "KcalText", "TestGraphText"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), report.Parameter(key)), texts.end()) << key;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "5.3.2026 00:00:00"), texts.end());

    values.logoPng = {9};
    EXPECT_EQ(BuildManualRunReport(values).Pages()[0].ItemsOf<report::ImageItem>().size(), 2u);
}
