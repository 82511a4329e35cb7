/*
 * Runs WhoAnalyze and YmcaAnalyze on records with known numbers and checks the age, maximal
 * workload, oxygen uptake, class and the reason given when a value is missing. Both extend a line
 * through the stage heart rates to the maximal heart rate; the YMCA analysis then reads the uptake
 * from a table at that workload. Most cases work on records built in memory. The stored tests at
 * the end save both kinds of test first, because tags and signals are loaded from the database
 * while an analysis is constructed.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "base/DateTime.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ClassifyText.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/TestClassification.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/YmcaAnalyze.h"
#include "support/AnalyzeFixture.h"

namespace {

class WhoYmcaAnalyzeTest : public AnalyzeFixture {
protected:

    CIxoWHO Who(float p1, float p2, float p3, int r1, int r2, int r3, int maxHr = 190, double weight = 75) {
        return ThreeStages<CIxoWHO>(p1, p2, p3, r1, r2, r3, maxHr, weight);
    }
    // Workload1 is left unset on purpose: YmcaAnalyze writes it from the person's sex. The default
    // weight of 70 makes 3.50 l/min exactly 50 ml/kg/min.
    CIxoYMCA Ymca(float w2, int r1, int r2, int maxHr = 190, double weight = 70) {
        CIxoYMCA test(&person);
        test.Created = DateTime::EncodeDate(2020, 6, 20) + 0.4;
        test.MaxHeartRate = maxHr;
        test.PersonWeight = weight;
        test.Workload2 = w2;
        test.Rate1 = r1, test.Rate2 = r2;
        return test;
    }

    // The class agrees with the norm tables and is shown by its name.
    void ExpectClassOf(const BaseAnalyze& a, int age, const std::string& sex, double vo2, const char* what) {
        TTestClassification classification;
        classification.SetPerson(age, sex);
        EXPECT_EQ(a.ClassNumber, classification.Classify(vo2)) << what;
        ASSERT_GE(a.ClassNumber, 0) << what;
        ASSERT_LT(a.ClassNumber, 8) << what;
        EXPECT_EQ(a.ClassText, kClassNames[a.ClassNumber]) << what;
    }
    // Without a value there is no class, where the class of -1 would read "very poor".
    void ExpectNoClass(const BaseAnalyze& a, const char* what) {
        EXPECT_EQ(a.ClassNumber, 0) << what;
        EXPECT_EQ(a.ClassText, kClassNames[0]) << what;
    }
};

TEST_F(WhoYmcaAnalyzeTest, WhoExtrapolatesTheLevelsToTheMaximalHeartRate) {
    struct Case {
        const char* what;
        CIxoWHO test;
        std::optional<int> maxWorkload;
        double vo2mlkgmin, vo2lmin;  // 0: none
        ResultGap reason = ResultGap::None;
    };
    // In the first case the levels rise by 20 bpm for 30 W, so the 50 bpm from 140 to 190 add 75 W
    // to 120 and give 195. The second case must give the same, since its powers are cut to 60, 90
    // and 120; with the fractions kept the line would end at 196.47 W. Where both the line and the
    // body weight are missing, the reason names the line. A missing weight alone keeps the maximal
    // workload and drops both uptake values and the class.
    const Case cases[] = {
        {"60/90/120 W at 100/120/140", Who(60, 90, 120, 100, 120, 140), 195, 35.34, 2.65},
        {"workloads enter as whole watts", Who(60.9f, 90.5f, 120.99f, 100, 120, 140), 195, 35.34, 2.65},
        {"equal heart rates give no line", Who(60, 90, 120, 120, 120, 120), std::nullopt, 0, 0,
         ResultGap::HeartRateNotRising},
        // Without the check this gives -214 W and a line drawn back to -194 W.
        {"a falling heart rate reaches no maximum", Who(60, 85, 105, 130, 126, 122), std::nullopt, 0, 0,
         ResultGap::HeartRateNotRising},
        // Without the check this shows 380 W and 66.13 ml/kg/min.
        {"stopped in level 2: no heart rate for levels 2 and 3", Who(100, 140, 0, 120, 0, 0), std::nullopt, 0,
         0, ResultGap::LevelWithoutHeartRate},
        {"level 3 not reached", Who(60, 90, 120, 100, 120, 0), std::nullopt, 0, 0,
         ResultGap::LevelWithoutHeartRate},
        {"no body weight", Who(60, 90, 120, 100, 120, 140, 190, 0), 195, 0, 0, ResultGap::NoBodyWeight},
        {"no body weight and no line", Who(60, 90, 120, 120, 120, 120, 190, 0), std::nullopt, 0, 0,
         ResultGap::HeartRateNotRising},
        // The three-level formula adds nothing to the third level along equal
        // workloads, or from a third level at the maximal heart rate, and gives no uptake.
        {"equal workloads", Who(100, 100, 100, 100, 120, 140), 100, 0, 0, ResultGap::NoUptake},
        {"third level at the maximal heart rate", Who(60, 90, 120, 100, 120, 190), 120, 0, 0,
         ResultGap::NoUptake},
    };
    for (const auto& c : cases) {
        // The analysis takes a pointer to a record it may change, so each case hands over a copy.
        CIxoWHO copy = c.test;
        WhoAnalyze a(&copy, *m);
        EXPECT_EQ(a.Age, 40) << c.what;
        EXPECT_EQ(a.MaxWorkload, c.maxWorkload) << c.what;
        // The reason is compared in valid cases too, where it has to be None.
        EXPECT_EQ(a.NoValueReason, c.reason) << c.what;
        EXPECT_NEAR(a.VO2mlkgmin, c.vo2mlkgmin, 0.005) << c.what;
        EXPECT_NEAR(a.VO2lmin, c.vo2lmin, 0.005) << c.what;
        if (c.vo2mlkgmin > 0) {
            ExpectClassOf(a, 40, "M", a.VO2mlkgmin, c.what);
        } else {
            ExpectNoClass(a, c.what);
        }
    }
}

// The norm rows of ages below 20 and above 65 repeat the nearest published
// row: a class read from them says that no published norm was used.
TEST_F(WhoYmcaAnalyzeTest, AClassFromAStandInNormRowCarriesTheNote) {
    const std::string note = TextCtrl::Instance().GetText("Classify", "_NoPublishedNorm");
    ASSERT_FALSE(note.empty());
    struct Case {
        int age;
        bool standIn;
    };
    // The ages stand on both sides of each limit: 19 and 20 below, 65 and 66 above.
    for (const Case c : {Case{12, true}, Case{19, true}, Case{20, false}, Case{40, false}, Case{65, false},
                         Case{66, true}, Case{75, true}, Case{85, true}}) {
        // A birthday on the first of January has passed on any day of the test's year, so the age
        // is the plain difference of the years.
        person.DateOfBirth = DateTime::EncodeDate(2020 - c.age, 1, 1);
        CIxoWHO test = Who(60, 90, 120, 100, 120, 140);
        const WhoAnalyze a(&test, *m);
        ASSERT_EQ(a.Age, c.age);
        // The note appears only beside a class, so a missing class would make the next check pass
        // or fail for the wrong reason.
        ASSERT_GT(a.ClassNumber, 0) << c.age;
        EXPECT_EQ(NormNote(a), c.standIn ? note : "") << c.age;
    }

    // The published mean of men of 75, 25 ml/kg/min, classed from the copied
    // row of 60-65 as "Fair": shown, but with the note.
    person.DateOfBirth = DateTime::EncodeDate(1945, 1, 1);
    // The levels give 2650.6 ml/min whatever the weight, so dividing by 25 yields the weight,
    // about 106 kg, at which the value per kilogram is 25.
    CIxoWHO mean = Who(60, 90, 120, 100, 120, 140, 190, 2650.6 / 25);
    const WhoAnalyze a(&mean, *m);
    EXPECT_NEAR(a.VO2mlkgmin, 25, 0.01);
    EXPECT_EQ(a.ClassText, kClassNames[3]);
    EXPECT_EQ(NormNote(a), note);

    // No class, no note.
    CIxoWHO none = Who(60, 90, 120, 120, 120, 120);
    EXPECT_EQ(NormNote(WhoAnalyze(&none, *m)), "");
}

TEST_F(WhoYmcaAnalyzeTest, YmcaReadsTheTableAtTheExtrapolatedWorkload) {
    struct Case {
        const char* what;
        CIxoYMCA test;
        std::optional<int> maxWorkload;
        double vo2lmin, vo2mlkgmin;  // 0: none
        ResultGap reason = ResultGap::None;
    };
    // Stages 2 and 3 lie on the same line as the first case: 40 bpm above 150, at 15 kpm/min per
    // beat, lead from 900 to 1500. A rate of 50 in stage 1 is far off that line and would move the
    // result if it were used.
    CIxoYMCA stages23 = Ymca(600, 50, 130);
    stages23.Passed3 = true;
    stages23.Workload3 = 900;
    stages23.Rate3 = 150;
    CIxoYMCA stages23OtherRate1 = stages23;
    stages23OtherRate1.Rate1 = 150;
    // An older record: stage 3 marked as passed without its heart rate.
    CIxoYMCA passedWithoutRate3 = Ymca(750, 100, 140);
    // A missing rate read as 0 would draw a falling line from 750 at 140 to 1050 at 0, which meets
    // 190 at 642.86 kpm/min, a workload the table does have. The missing rate must therefore be
    // caught before the line is drawn.
    passedWithoutRate3.Passed3 = true;
    passedWithoutRate3.Workload3 = 1050;
    // The line through 300 at 110 and 600 at 130 reaches 190 at 1500 kpm/min;
    // in single precision at 1499.9999, which truncates to 1499.
    const Case cases[] = {
        {"man, 300 at 110 and 600 at 130", Ymca(600, 110, 130), 1499, 3.50, 50.00},
        {"stages 2 and 3 with Passed3", stages23, 1499, 3.50, 50.00},
        {"Rate1 does not enter with Passed3", stages23OtherRate1, 1499, 3.50, 50.00},
        {"truncated, not rounded", Ymca(600, 110, 131), 1442, 0, 0},
        {"300 is out of the table", Ymca(600, 110, 130, 110), 299, 0, 0, ResultGap::OutOfTable},
        {"2100 is out of the table", Ymca(600, 110, 130, 230), 2100, 0, 0, ResultGap::OutOfTable},
        {"equal heart rates give no line", Ymca(600, 120, 120), std::nullopt, 0, 0,
         ResultGap::HeartRateNotRising},
        {"a falling heart rate reaches no maximum", Ymca(600, 130, 120), std::nullopt, 0, 0,
         ResultGap::HeartRateNotRising},
        // The table gives l/min whatever the weight: only the value per kilogram and the class need it.
        {"no body weight", Ymca(600, 110, 130, 190, 0), 1499, 3.50, 0, ResultGap::NoBodyWeight},
        // Without the check this shows 1.59 l/min as valid.
        {"Passed3 without a stage 3 heart rate", passedWithoutRate3, std::nullopt, 0, 0,
         ResultGap::StageWithoutHeartRate},
        {"stage 2 not reached", Ymca(0, 110, 0), std::nullopt, 0, 0, ResultGap::StageWithoutHeartRate},
    };
    // With 131 bpm in stage 2 the line reaches 190 at 600 + 59 x 300 / 21 = 1442.857, shown as
    // 1442. A maximum of 110 leads back to 300, shown as 299 after the same single precision loss,
    // and one of 230 leads to 2100. Those two keep their maximal workload although the table gives
    // no uptake for them.
    for (const auto& c : cases) {
        CIxoYMCA copy = c.test;
        YmcaAnalyze a(&copy, *m);
        EXPECT_EQ(a.Age, 40) << c.what;
        EXPECT_EQ(a.MaxWorkload, c.maxWorkload) << c.what;
        EXPECT_EQ(a.NoValueReason, c.reason) << c.what;
        // The zeros in this case's row are not its expected values; they are worked out here. The
        // table is read between its rows at the unrounded 1442.857, not at the 1442 that is shown.
        if (c.maxWorkload == 1442) {
            // Between 1350 (3.2) and 1650 (3.8) l/min.
            EXPECT_NEAR(a.VO2lmin, 3.2 + (1442.857 - 1350) * 0.6 / 300, 0.001) << c.what;
            EXPECT_NEAR(a.VO2mlkgmin, a.VO2lmin * 1000 / 70, 1e-9) << c.what;
        } else {
            EXPECT_NEAR(a.VO2lmin, c.vo2lmin, 0.005) << c.what;
            EXPECT_NEAR(a.VO2mlkgmin, c.vo2mlkgmin, 0.005) << c.what;
        }
        if (a.VO2mlkgmin > 0)
            ExpectClassOf(a, 40, "M", a.VO2mlkgmin, c.what);
        else
            ExpectNoClass(a, c.what);
    }
}

TEST_F(WhoYmcaAnalyzeTest, YmcaFirstStageIsFixedBySexInTheWindowsCopy) {
    // Only an exact "M" gets the man's first stage of 300; a small "m" is treated like "F" and
    // gets 150.
    for (const char* sex : {"M", "F", "m"}) {
        person.Sex = sex;
        CIxoYMCA copy = Ymca(450, 110, 130);
        copy.Workload1 = 999;
        YmcaAnalyze a(&copy, *m);
        // The value 999 set above must be gone: the analysis writes the fixed workload into the
        // record it was given.
        EXPECT_EQ(copy.Workload1, std::string(sex) == "M" ? 300.0f : 150.0f) << sex;
    }
    // A woman's line starts at 150: 150 at 110, 450 at 140 reaches 190 at 950.
    person.Sex = "F";
    CIxoYMCA woman = Ymca(450, 110, 140);
    YmcaAnalyze a(&woman, *m);
    EXPECT_EQ(a.MaxWorkload, 950);
    // The workload lies 950 - 300 = 650 above the row with 0.9 l/min, and 1.5 / 750 l/min for each
    // kpm/min brings it to 2.2.
    EXPECT_NEAR(a.VO2lmin, 0.9 + 650 * 1.5 / 750, 1e-5);
    ExpectClassOf(a, 40, "F", a.VO2mlkgmin, "woman");
}

TEST_F(WhoYmcaAnalyzeTest, AgeCountsWholeYearsToTheDayOfTheTest) {
    struct Case {
        int year, month, day, age;
    };
    // The cases are the day before the 40th birthday, the birthday itself and the day after. The
    // last one shows that an age above 100 is neither capped nor wrapped.
    const Case cases[] = {{2020, 6, 14, 39}, {2020, 6, 15, 40}, {2020, 6, 16, 40}, {2081, 6, 15, 101}};
    for (const auto& c : cases) {
        CIxoWHO who = Who(60, 90, 120, 100, 120, 140);
        // Half a day is added so that the time of day is seen not to count.
        who.Created = DateTime::EncodeDate(c.year, c.month, c.day) + 0.5;
        EXPECT_EQ(WhoAnalyze(&who, *m).Age, c.age) << c.year << "-" << c.month << "-" << c.day;
        CIxoYMCA ymca = Ymca(600, 110, 130);
        ymca.Created = who.Created;
        EXPECT_EQ(YmcaAnalyze(&ymca, *m).Age, c.age) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(WhoYmcaAnalyzeTest, CopiesSamplesAndBorgRatingsInTheRecordsOrder) {
    CIxoWHO test = Who(60, 90, 120, 100, 120, 140);
    // The samples run from the newest to the oldest, and the analysis must neither sort nor
    // reverse them.
    test.Data = {{3, 120, 100, 0, 60}, {2, 118, 100, 0, 61}, {1, 90, 100, 0, 59}};
    test.BorgScale = {9, 11, 13};
    test.WorkloadInfo = {1, 2};
    WhoAnalyze a(&test, *m);
    EXPECT_EQ(a.Data, test.Data);
    EXPECT_EQ(a.BorgScale, test.BorgScale);
    // The record has workload entries, yet the analysis leaves its own list empty.
    EXPECT_TRUE(a.WorkloadInfo.empty());
}

// Saves one test of each kind for the same person before each case. A failed ASSERT in SetUp keeps
// the test body from running on records that were never stored.
class WhoYmcaStoredTest : public WhoYmcaAnalyzeTest {
protected:
    void SetUp() override {
        WhoYmcaAnalyzeTest::SetUp();
        who = NewTest<CIxoWHO>(eva, "who");
        ASSERT_TRUE(m->AddWHOTest(&who, true));
        ymca = NewTest<CIxoYMCA>(eva, "ymca");
        ASSERT_TRUE(m->AddYMCATest(&ymca, true));
        // The two kinds share a Created time: only the table tells them apart.
        ymca.Created = who.Created;
    }
    CIxoWHO who;
    CIxoYMCA ymca;
};

TEST_F(WhoYmcaStoredTest, TagsAndSignalsAreThoseOfTheTestsOwnTable) {
    // Both kinds get tags and signals under the same time, so a query that left out the table name
    // would mix the two lists.
    AddTag(who, "TesvalR60WHOTests", 10, "who 1");
    AddTag(who, "TesvalR60WHOTests", 20, "who 2");
    AddTag(ymca, "TesvalR60YMCATests", 30, "ymca");
    AddSignal(who, "TesvalR60WHOTests", "who signal");
    AddSignal(ymca, "TesvalR60YMCATests", "ymca signal");

    WhoAnalyze whoAnalyze(&who, *m);
    EXPECT_EQ(Infos(whoAnalyze.Tags), (std::vector<std::string>{"who 1", "who 2"}));
    EXPECT_EQ(Names(whoAnalyze.Signals), std::vector<std::string>{"who signal"});
    YmcaAnalyze ymcaAnalyze(&ymca, *m);
    EXPECT_EQ(Infos(ymcaAnalyze.Tags), std::vector<std::string>{"ymca"});
    EXPECT_EQ(Names(ymcaAnalyze.Signals), std::vector<std::string>{"ymca signal"});
    // A failed query would show its message here, so an empty list means that the lists above came
    // from queries that worked.
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(WhoYmcaStoredTest, ReloadingSignalsGivesExactlyTheStoredOnes) {
    WhoAnalyze a(&who, *m);
    EXPECT_TRUE(a.Tags.empty());
    EXPECT_TRUE(a.Signals.empty());
    AddSignal(who, "TesvalR60WHOTests", "first");
    ASSERT_TRUE(a.LoadSignals());
    EXPECT_EQ(Names(a.Signals), std::vector<std::string>{"first"});
    // The second load has to replace the list: adding to it would give "first" twice.
    AddSignal(who, "TesvalR60WHOTests", "second");
    ASSERT_TRUE(a.LoadSignals());
    EXPECT_EQ(Names(a.Signals), (std::vector<std::string>{"first", "second"}));
}

TEST_F(WhoYmcaStoredTest, AFailedQueryIsShownOnceAndTheResultsStillCome) {
    AddSignal(ymca, "TesvalR60YMCATests", "kept");
    // Only the tag table goes, so the loading of the signals and the calculation after it can be
    // seen to carry on.
    ASSERT_EQ(Exec("DROP TABLE TesvalR60TestTags"), SQLITE_OK);
    ymca.MaxHeartRate = 190;
    ymca.PersonWeight = 70;
    ymca.Workload2 = 600;
    ymca.Rate1 = 110, ymca.Rate2 = 130;
    // The sex decides the first stage. With 300 at 110 and 600 at 130 the line reaches 190 at 1500
    // kpm/min, where the table gives 3.5 l/min.
    eva->Sex = "M";
    YmcaAnalyze a(&ymca, *m);
    // The list is compared as a whole, so a second message for the same failure would show up.
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"no such table: TesvalR60TestTags"});
    EXPECT_TRUE(a.Tags.empty());
    EXPECT_EQ(Names(a.Signals), std::vector<std::string>{"kept"});
    EXPECT_NEAR(a.VO2lmin, 3.5, 1e-5);
}

}  // namespace
