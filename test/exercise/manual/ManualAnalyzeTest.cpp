#include <gtest/gtest.h>

#include "exercise/manual/ManualAnalysisPages.h"
#include "exercise/manual/ManualAnalyze.h"
#include "support/AnalyzeFixture.h"

using namespace manual_pages;
using Samples = std::vector<TestParams::TestData>;

namespace {

class ManualAnalyzeTest : public AnalyzeFixture {
protected:
    // Samples newest first, as the manual test is stored: seconds last .. 0.
    static Samples Stored(int lastSecond, int heartRate = 100) {
        Samples samples;
        for (int s = lastSecond; s >= 0; --s) samples.push_back({s, heartRate + s % 7, 100, 0, 60});
        return samples;
    }
    void AddTag(double created, const char* table, int second, const char* info) {
        TestTag tag;
        tag.TestCreated = created;
        tag.TableName = table;
        tag.Seconds = second;
        tag.Info = info;
        m->AddTag(tag);
    }
};

TestTag Tag(int second, const std::string& info) {
    TestTag tag;
    tag.Seconds = second;
    tag.Info = info;
    return tag;
}

}  // namespace

TEST_F(ManualAnalyzeTest, TestLengthIsMinutesAndSecondsOfTheNewestSample) {
    const std::pair<int, float> cases[] = {{59, 0.59f}, {60, 1.00f}, {61, 1.01f}, {125, 2.05f}, {605, 10.05f}};
    for (const auto& [seconds, length] : cases) {
        CIxoManual test(eva);
        test.Data = Stored(seconds);
        const ManualAnalyze a(test, *m);
        EXPECT_EQ(a.TestLength, length) << seconds;
        EXPECT_EQ(a.FinalHR, test.Data.front().HeartRate) << seconds;
    }
    CIxoManual empty(eva);
    const ManualAnalyze none(empty, *m);
    EXPECT_EQ(none.TestLength, 0.0f);
    EXPECT_EQ(none.FinalHR, std::nullopt);
    EXPECT_TRUE(none.Data.empty() && none.WorkloadInfo.empty() && none.Tags.empty() && none.Signals.empty());
}

// A belt that lost contact in the last seconds read 0 there: the final heart
// rate is the last one read, unless that lies before the test's last 15 s.
TEST_F(ManualAnalyzeTest, TheFinalHeartRateIsTheLastOneReadAndOtherwiseADashWithItsReason) {
    struct Case {
        int lost;  // newest seconds that read 0
        std::optional<int> finalHr;
        ResultGap reason;
    };
    for (const Case& c : {Case{0, 139, ResultGap::None}, Case{3, 139, ResultGap::None},
                          Case{15, std::nullopt, ResultGap::NoFinalHeartRate}}) {
        CIxoManual test(eva);
        test.Data = Stored(300, 139);
        for (auto& sample : test.Data) sample.HeartRate = sample.Second > 300 - c.lost ? 0 : 139;
        const ManualAnalyze a(test, *m);
        EXPECT_EQ(a.FinalHR, c.finalHr) << c.lost;
        EXPECT_EQ(a.NoValueReason, c.reason) << c.lost;
        EXPECT_EQ(a.TestLength, 5.00f) << c.lost;
    }
}

TEST_F(ManualAnalyzeTest, ListsAreCopiesAndTagsAreThoseOfTheManualTableOnly) {
    CIxoManual test = NewTest<CIxoManual>(eva, "manual");
    test.Data = Stored(3);
    test.WorkloadInfo = {50, 50, 75, 75};
    test.BorgScale = {11};
    ASSERT_TRUE(m->AddManualTest(&test, false));
    AddTag(test.Created, "TesvalR60ManualTests", 2, "mine");
    AddTag(test.Created, "TesvalR60PWCTests", 1, "another test's");
    auto copy = std::make_unique<CIxoManual>(test);
    const ManualAnalyze a(*copy, *m);
    copy.reset();
    EXPECT_EQ(a.Data, test.Data);
    EXPECT_EQ(a.WorkloadInfo, test.WorkloadInfo);
    EXPECT_EQ(a.BorgScale, test.BorgScale);
    ASSERT_EQ(a.Tags.size(), 1u);
    EXPECT_EQ(a.Tags[0].Info, "mine");
}

TEST(ManualPages, SampleRowsListEverySampleOldestFirstWithTheModesWorkload) {
    const Samples samples{{2, 130, 150, 0, 62}, {1, 120, 140, 0, 61}, {0, 110, 0, 0, 60}};
    const auto rows = SampleRows(samples, {20, 25}, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (SampleRow{"0", "110", "60", "0", "2,0"}));
    EXPECT_EQ(rows[1], (SampleRow{"1", "120", "61", "140", "2,5"}));
    // The workload list ends early: the sample is still listed.
    EXPECT_EQ(rows[2], (SampleRow{"2", "130", "62", "150", ""}));
    EXPECT_EQ(SampleRows(samples, {25, 25, 25}, 0)[0][4], "25");
    EXPECT_EQ(SampleRows(samples, {25, 25, 25}, 9)[0][4], "25");
}

TEST(ManualPages, ProtocolParametersAreFormattedAsTheWindowShowsThem) {
    EXPECT_EQ(TestLengthText(0.59f), "0,59");
    EXPECT_EQ(TestLengthText(60.0f), "60,00");
    EXPECT_EQ(TestLengthText(2.05f), "2,05");
    EXPECT_EQ(DistanceKmText(9), "0");
    EXPECT_EQ(DistanceKmText(12345), "12,34");
    EXPECT_EQ(DistanceKmText(5000), "5");
}

TEST(ManualPages, TagMarksAreCutAtThirtyCharactersAndBrokenAtBlanks) {
    const std::string thirty(30, 'x');
    EXPECT_EQ(TagMarkText({Tag(5, thirty + "y")}, 5), thirty + "...");
    EXPECT_EQ(TagMarkText({Tag(5, thirty)}, 5), thirty);
    EXPECT_EQ(TagMarkText({Tag(5, "two words")}, 5), "two\nwords");
    EXPECT_EQ(TagMarkText({Tag(1, "first"), Tag(5, "fifth")}, 5), "fifth");
    EXPECT_EQ(TagMarkText({Tag(1, "first"), Tag(5, "fifth")}, 7), "first");
}

TEST(ManualPages, AxisLabelsShowWholeMinutesOnly) {
    EXPECT_EQ(MinuteLabel(0), "0");
    EXPECT_EQ(MinuteLabel(120), "2");
    EXPECT_EQ(MinuteLabel(1080), "18");
    EXPECT_EQ(MinuteLabel(90), "");
    EXPECT_EQ(MinuteLabel(60.5), "");
}

TEST(ManualPages, ClipboardHasALinePerSampleWithItsTag) {
    const Samples samples{{2, 130, 150, 0, 62}, {1, 120, 140, 0, 61}, {0, 110, 0, 0, 60}};
    EXPECT_EQ(ClipboardSampleLines(samples, {Tag(1, "up")}),
              "\t0\t110\t0\t60\t\r\n\t1\t120\t140\t61\tup\r\n\t2\t130\t150\t62\t\r\n");
    EXPECT_EQ(ClipboardSampleLines({}, {}), "");
}

TEST(ManualPages, ModeTablesOfTheNewWindow) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    const std::pair<int, std::vector<double>> maxima[] = {{0, {1400, 1400, 1400}}, {1, {70, 100, 140}},
                                                          {2, {20, 30, 40}},       {3, {200, 300, 400}},
                                                          {4, {2100, 3100, 4200}}, {5, {220, 220, 220}}};
    for (const auto& [mode, values] : maxima) {
        EXPECT_EQ(WorkloadAxisMaximum(mode, 7), values[0]) << mode;
        EXPECT_EQ(WorkloadAxisMaximum(mode, 10), values[1]) << mode;
        EXPECT_EQ(WorkloadAxisMaximum(mode, 14), values[2]) << mode;
        EXPECT_TRUE(NewWindowModeTexts(mode).has_value()) << mode;
    }
    EXPECT_FALSE(WorkloadAxisMaximum(9, 10).has_value());
    EXPECT_FALSE(NewWindowModeTexts(9).has_value());
    EXPECT_EQ(NewWindowModeTexts(0)->column4Header, TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_WorkloadPowerW"));
    EXPECT_EQ(NewWindowModeTexts(0)->axisTitle, TextCtrl::Instance().GetText("NewManualAnalyzeForm", "_PowerW"));
}

TEST(ManualPages, OlderWindowTextsAndWorkloadAxis) {
    EXPECT_EQ(OldColumn4Header(0), "Workload, Power [W]");
    EXPECT_EQ(OldSeriesTitle(0), "Workload (watt)");
    EXPECT_EQ(OldSeriesTitle(5), "Target Heart Rate (bpm)");
    EXPECT_FALSE(OldColumn4Header(6).has_value());
    EXPECT_EQ(OldText(9020), "Power [w]");
    EXPECT_EQ(OldText(1), "");

    const AxisRange power = OldWorkloadAxis({0, 100, 150, 150}, 0);
    EXPECT_DOUBLE_EQ(power.minimum, -30);
    EXPECT_DOUBLE_EQ(power.maximum, 180);
    const AxisRange uptake = OldWorkloadAxis({0, 5, 10, 25}, 2);
    EXPECT_DOUBLE_EQ(uptake.minimum, -0.5);
    EXPECT_DOUBLE_EQ(uptake.maximum, 3.0);
    for (const std::vector<std::int32_t>& flat : {std::vector<std::int32_t>{0, 0}, std::vector<std::int32_t>{},
                                                  std::vector<std::int32_t>{-5, -1}}) {
        const AxisRange range = OldWorkloadAxis(flat, 0);
        EXPECT_EQ(range.minimum, 0);
        EXPECT_EQ(range.maximum, 1);
    }

    EXPECT_EQ(OldCaption("Ada", "Berg", "5.3.2015 14:07:09"), "Manual Analysis - Ada Berg 5.3.2015 14:07:09");
    const std::string head = OldClipboardHead("Ada", "Berg", "5.3.2015 14:07:09");
    EXPECT_EQ(head,
              "Manual test done by Ada Berg\nTest date 5.3.2015 14:07:09\nTest Results:\n"
              "\tTime\tHeart Rate\tPower\tSpeed\tTag\n\t[s]\t[bpm]\t[watts]\t[rpm]\n");
}
