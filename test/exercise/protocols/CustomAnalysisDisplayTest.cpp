/*
 * Checks the texts, lines and report made for the analysis of a custom protocol test. The first
 * tests call the display functions with small step and tag lists whose results can be worked out
 * by hand. The report tests build a whole report from a recorded test of 125 seconds and look at
 * its pages and parameters, in metric and in other units.
 */
#include <gtest/gtest.h>

#include <map>

#include "base/DateTime.h"
#include "exercise/protocols/CustomAnalysisDisplay.h"
#include "exercise/protocols/CustomAnalyzeReport.h"
#include "support/AnalyzeFixture.h"

namespace {

using custom_display::PhaseRow;

// The heart rate 100 + second / 2 for the seconds 0 to `last`.
std::function<std::optional<int>(int)> SamplesUpTo(int last) {
    // No value means that nothing was recorded at that second. That is not the same as a heart
    // rate of 0, which stands for a belt without a reading.
    return [last](int second) -> std::optional<int> {
        if (second < 0 || second > last) return std::nullopt;
        return 100 + second / 2;
    };
}

TEST(CustomAnalysisDisplay, PhasesEndAtTheSumOfTheirStepsAndShowTheHeartRateOfThatSecond) {
    // The steps end at 60, 60 + 60 = 120 and 120 + 90 = 210 seconds, where the heart rates are
    // 130, 160 and 205.
    const ProtocolSteps steps{{60, 100}, {60, 150}, {90, 200}};
    EXPECT_EQ(custom_display::PhaseRows(steps, SamplesUpTo(600)),
              (std::vector<PhaseRow>{{"60", "130"}, {"120", "160"}, {"210", "205"}}));
    // The samples end at 149, so the third phase has none at 210 and shows a hyphen.
    EXPECT_EQ(custom_display::PhaseRows(steps, SamplesUpTo(149)),
              (std::vector<PhaseRow>{{"60", "130"}, {"120", "160"}, {"210", "-"}}))
        << "a test stopped before the phase ended";
    // A recorded 0 is shown as a longer dash, so the reader can tell a lost belt from a test that
    // ended early.
    const auto beltLostAt120 = [](int second) -> std::optional<int> {
        return second == 120 ? 0 : SamplesUpTo(600)(second);
    };
    EXPECT_EQ(custom_display::PhaseRows(steps, beltLostAt120),
              (std::vector<PhaseRow>{{"60", "130"}, {"120", "–"}, {"210", "205"}}))
        << "a phase ending on a second the belt read nothing";
    EXPECT_EQ(custom_display::ProtocolSeconds(steps), 210);
    // The comma divides minutes from seconds and is no decimal sign: 210 seconds are 3 minutes 30.
    EXPECT_EQ(custom_display::MinutesDotSecondsText(210), "3,30");
    EXPECT_EQ(custom_display::MinutesDotSecondsText(1199), "19,59");

    // The phase ending at the newest second shows the newest heart rate.
    const auto rows = custom_display::PhaseRows({{300, 100}, {300, 120}}, SamplesUpTo(600));
    EXPECT_EQ(rows.back(), (PhaseRow{"600", "400"}));
    EXPECT_TRUE(custom_display::PhaseRows({}, SamplesUpTo(600)).empty());
}

TEST(CustomAnalysisDisplay, StairsHoldEachLevelToTheNextStepAndTheProtocolsEnd) {
    using Points = std::vector<std::pair<double, double>>;
    // Each step gives a point at its start and one at its end, and the last point is repeated, so
    // three steps make seven points. With 2 as the second argument the loads are divided by ten,
    // 15 becoming 1.5; with 0 they stay as they are.
    EXPECT_EQ(custom_display::ProtocolStairs({{60, 15}, {60, 20}, {30, 25}}, 2),
              (Points{{0, 1.5}, {60, 1.5}, {60, 2.0}, {120, 2.0}, {120, 2.5}, {150, 2.5}, {150, 2.5}}));
    EXPECT_EQ(custom_display::ProtocolStairs({{60, 50}, {60, 150}}, 0),
              (Points{{0, 50}, {60, 50}, {60, 150}, {120, 150}, {120, 150}}));
    EXPECT_TRUE(custom_display::ProtocolStairs({}, 0).empty());
}

TEST(CustomAnalysisDisplay, TagMarksPutEachWordOnALineAndCutAfterThirtyCharacters) {
    const auto tag = [](int seconds, std::string info) {
        TestTag t;
        t.Seconds = seconds;
        t.Info = std::move(info);
        return t;
    };
    const std::string thirty(30, 'x');
    // The fifth text has 31 characters but 33 bytes, as its last two letters take two bytes each.
    // It shows that the cut counts characters and does not split one. Two tags share second 20 to
    // show which of them is taken.
    const std::vector<TestTag> tags{tag(10, "first tag"), tag(20, "ab cd"), tag(30, thirty),
                                    tag(40, thirty + "y"), tag(50, std::string(29, 'x') + "\xC3\xA4\xC3\xA4"),
                                    tag(20, "second at 20")};
    struct Case {
        double x;
        std::string mark;
    };
    // At 20 the earlier tag in the list is used. A place with no tag exactly on it, such as 77 or
    // 20.5, gets the first tag's text.
    for (const Case& c : {Case{20, "ab\ncd"}, Case{30, thirty}, Case{40, thirty + "..."},
                          Case{50, std::string(29, 'x') + "\xC3\xA4..."}, Case{77, "first\ntag"},
                          Case{20.5, "first\ntag"}})
        EXPECT_EQ(custom_display::TagMarkText(tags, c.x), c.mark) << c.x;
    EXPECT_FALSE(custom_display::TagMarkText({}, 20));
}

// Sets up a recorded test of 125 seconds with its person, which single tests change before they
// call Build.
class CustomAnalyzeReportTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.FirstName = "Eva";
        person.LastName = "Lund";
        person.Height = 180;
        test = NewTest<CIxoCustom>(eva, "custom");
        test.Person = &person;
        test.Created = DateTime::EncodeDate(2024, 3, 5);
        test.PersonWeight = 75;
        test.Recorded = 1;
        // Filled from the newest second to the oldest. The heart rate rises by one every five
        // seconds, from 100 at the start to 100 + 125 / 5 = 125 at the end.
        for (int s = 125; s >= 0; --s) test.Data.push_back({s, 100 + s / 5, 100, 0, 60});
    }
    // The analysis is local and ends with this call, while callers read the report afterwards; the
    // report must therefore hold all it needs itself.
    report::Report Build(bool metric, int reportType) {
        CustomAnalyze analysis(&test, *m);
        return custom_report::BuildCustomReport({test, person, analysis, "Ramp 50", "125", metric, reportType});
    }
    static std::vector<std::string> PageNames(const report::Report& report) {
        std::vector<std::string> names;
        for (const report::Page& page : report.Pages()) names.push_back(page.name);
        return names;
    }
    CIxoCustom test;
};

TEST_F(CustomAnalyzeReportTest, TheGraphPageFollowsOnlyForARecordedTestWithAReportTypeOtherThanZero) {
    EXPECT_EQ(PageNames(Build(true, 0)), std::vector<std::string>{"CustomAnalyze.FirstPage"});
    EXPECT_EQ(PageNames(Build(true, 1)), (std::vector<std::string>{"CustomAnalyze.FirstPage", "TestGraphPage"}));
    test.Recorded = 0;
    EXPECT_EQ(PageNames(Build(true, 1)), std::vector<std::string>{"CustomAnalyze.FirstPage"});
    // Kept in a variable, because FindPage returns a pointer to a page inside the report.
    report::Report report = Build(true, 1);
    ASSERT_NE(report.FindPage("CustomAnalyze.FirstPage"), nullptr);
    EXPECT_NE(report.FindPage("CustomAnalyze.FirstPage")->FindImage("AnalyzeChart"), nullptr)
        << "the protocol chart is printed for every test";
}

TEST_F(CustomAnalyzeReportTest, ParametersNameTheProtocolTheTestLengthAndTheShownValues) {
    const report::Report metric = Build(true, 0);
    EXPECT_EQ(metric.Name(), "CustomAnalyze");
    EXPECT_EQ(metric.Parameter("TestType"), "Ramp 50");
    // 125 seconds are 2 minutes and 5 seconds, with the seconds filled up to two digits.
    EXPECT_EQ(metric.Parameter("TimeOfTest"), "2,05");
    EXPECT_EQ(metric.Parameter("FinalHR"), "125");
    EXPECT_EQ(metric.Parameter("Weight"), "75");
    EXPECT_EQ(metric.Parameter("Height"), "180");
    EXPECT_EQ(metric.Parameter("TimeOfTestText"), TextCtrl::Instance().GetText("BaseAnalyze", "TimeOfTestText"));
    EXPECT_EQ(metric.Parameter("FinalHRText"), TextCtrl::Instance().GetText("BaseAnalyze", "FinalHRText"));
    EXPECT_FALSE(metric.Parameter("TesvalCaption").empty());

    const report::Report pounds = Build(false, 0);
    // 75 kg divided by 0.454, printed with its decimals and not rounded to whole pounds.
    EXPECT_EQ(pounds.Parameter("Weight"), "165,198237885463");
    // 180 cm are 70.87 inches; the fraction is cut, and 70 inches make 5 feet and 10 inches.
    EXPECT_EQ(pounds.Parameter("Height"), "5'10''");
    EXPECT_EQ(test.PersonWeight, 75) << "the record keeps kilograms";
}

}  // namespace
