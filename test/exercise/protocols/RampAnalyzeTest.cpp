#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "exercise/frame/TestClassification.h"
#include "exercise/protocols/RampAnalyze.h"
#include "support/AnalyzeFixture.h"

namespace {

class RampAnalyzeTest : public AnalyzeFixture {
protected:
    CIxoRamp Ramp(float p1, float p2, float p3, int r1, int r2, int r3, int maxHr = 190, double weight = 75) {
        return ThreeStages<CIxoRamp>(p1, p2, p3, r1, r2, r3, maxHr, weight);
    }
    static int NormClass(int age, const std::string& sex, double vo2) {
        TTestClassification classification;
        classification.SetPerson(age, sex);
        return classification.Classify(vo2);
    }
};

TEST_F(RampAnalyzeTest, ExtrapolatesTheStagesToTheMaximalHeartRate) {
    struct Case {
        const char* what;
        CIxoRamp test;
        std::optional<int> wmax;
        double vo2mlkgmin, vo2lmin;  // 0: no value
        bool classified;
        IncrementalGap gap = IncrementalGap::None;
        std::optional<int> leftOut = std::nullopt;  // the stage two others' value left out
    };
    const Case cases[] = {
        {"100/150/200 W at 120/140/160", Ramp(100, 150, 200, 120, 140, 160), 275, 48.6533, 3.649, true},
        {"workloads enter as whole watts", Ramp(100.9f, 150.5f, 200.99f, 120, 140, 160), 275, 48.6533, 3.649,
         true},
        {"no body weight", Ramp(100, 150, 200, 120, 140, 160, 190, 0), 275, 0, 0, false},
        // Only completed stages count: no zero stage is a point of the line.
        {"one step", Ramp(0, 0, 100, 0, 0, 120), std::nullopt, 0, 0, false, IncrementalGap::TooFewStages},
        // Two stages give Wmax and the uptake along the line through them, but
        // no class: the norms classify the three-level formula's value.
        {"two steps: the line through them", Ramp(0, 75, 100, 0, 110, 120, 180), 250, 44.4933, 3.337, false,
         IncrementalGap::None, 1},
        {"stage 3 without heart rate", Ramp(100, 150, 200, 120, 140, 0), 275, 48.6533, 3.649, false,
         IncrementalGap::None, 3},
        // 200 W + (190 - 170) bpm x 100 W / 50 bpm
        {"stage 2 without heart rate", Ramp(100, 150, 200, 120, 0, 170), 240, (240 * 12.48 + 217) / 75,
         (240 * 12.48 + 217) / 1000, false, IncrementalGap::None, 2},
        // The last stage reached the maximal heart rate: that workload was done.
        {"maximal heart rate equal to the third stage's", Ramp(100, 150, 200, 120, 140, 160, 160), 200,
         36.1733, 2.713, true},
        {"last heart rate above the maximum", Ramp(200, 225, 250, 172, 179, 186, 180), 250, 44.4933, 3.337,
         true},
        {"two steps, the last above the maximum", Ramp(0, 200, 250, 0, 170, 186, 180), 250, 44.4933, 3.337,
         false, IncrementalGap::None, 1},
        // A line that does not rise never reaches the maximal heart rate.
        {"falling heart rate", Ramp(150, 175, 200, 150, 148, 140), std::nullopt, 0, 0, false,
         IncrementalGap::HeartRateNotRising},
        {"falling heart rate, two steps", Ramp(0, 175, 200, 0, 150, 140), std::nullopt, 0, 0, false,
         IncrementalGap::HeartRateNotRising, 1},
        {"third heart rate at the mean of the first two", Ramp(100, 150, 200, 120, 140, 130), std::nullopt, 0,
         0, false, IncrementalGap::HeartRateNotRising},
        {"flat heart rate, two steps", Ramp(0, 175, 200, 0, 150, 150), std::nullopt, 0, 0, false,
         IncrementalGap::HeartRateNotRising, 1},
        {"falling heart rate above the maximum", Ramp(150, 175, 200, 195, 193, 191), std::nullopt, 0, 0,
         false, IncrementalGap::HeartRateNotRising},
        // The three-level formula adds nothing along equal workloads: Wmax is
        // the last stage's, no uptake, and three stages classify the formula's -1.
        {"equal workloads", Ramp(150, 150, 150, 120, 140, 160), 150, 0, 0, true,
         IncrementalGap::WorkloadNotRising},
        {"equal workloads, two steps", Ramp(0, 150, 150, 0, 140, 160), 150, 0, 0, false,
         IncrementalGap::WorkloadNotRising, 1},
        {"equal workloads up to the maximum", Ramp(150, 150, 150, 150, 170, 195), 150,
         (150 * 12.48 + 217) / 75, (150 * 12.48 + 217) / 1000, true},
    };
    for (const auto& c : cases) {
        CIxoRamp copy = c.test;
        RampAnalyze a(&copy, *m);
        EXPECT_EQ(a.Record, &copy) << c.what;
        EXPECT_EQ(a.Age, 40) << c.what;
        EXPECT_EQ(a.Wmax, c.wmax) << c.what;
        EXPECT_EQ(a.Gap, c.gap) << c.what;
        EXPECT_EQ(a.LeftOutStage, c.leftOut) << c.what;
        EXPECT_NEAR(a.VO2mlkgmin, c.vo2mlkgmin, 0.005) << c.what;
        EXPECT_NEAR(a.VO2lmin, c.vo2lmin, 0.0005) << c.what;
        const double classifiedUptake = c.gap == IncrementalGap::WorkloadNotRising ? -1 : a.VO2mlkgmin;
        const int expectedClass = c.classified ? NormClass(40, "M", classifiedUptake) : 0;
        if (c.classified) {
            EXPECT_GT(expectedClass, 0) << c.what;
        }
        EXPECT_EQ(a.ClassNumber, expectedClass) << c.what;
        EXPECT_EQ(a.ClassText, kClassNames[static_cast<size_t>(expectedClass)]) << c.what;
    }
}

TEST_F(RampAnalyzeTest, AWomanIsClassifiedByHerOwnNorms) {
    person.Sex = "F";
    CIxoRamp test = Ramp(100, 150, 200, 120, 140, 160);
    RampAnalyze a(&test, *m);
    EXPECT_EQ(a.ClassNumber, NormClass(40, "F", a.VO2mlkgmin));
    EXPECT_NE(a.ClassNumber, NormClass(40, "M", a.VO2mlkgmin)) << "the tables differ at this value";
}

TEST_F(RampAnalyzeTest, AgeCountsWholeYearsToTheDayOfTheTest) {
    person.DateOfBirth = DateTime::EncodeDate(1980, 5, 10);
    struct Case {
        int year, month, day, age;
    };
    for (const Case& c : {Case{2020, 5, 9, 39}, Case{2020, 5, 10, 40}, Case{1980, 5, 10, 0}, Case{1980, 5, 11, 0}}) {
        CIxoRamp test = Ramp(100, 150, 200, 120, 140, 160);
        test.Created = DateTime::EncodeDate(c.year, c.month, c.day) + 0.75;
        EXPECT_EQ(RampAnalyze(&test, *m).Age, c.age) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(RampAnalyzeTest, TestLengthIsTheNewestSecondInMinutes) {
    CIxoRamp test = Ramp(100, 150, 200, 120, 140, 160);
    test.Data = {{725, 170, 250, 0, 80}, {724, 169, 250, 0, 81}, {0, 80, 50, 0, 60}};
    test.BorgScale = {9, 13, 17};
    RampAnalyze a(&test, *m);
    EXPECT_NEAR(a.TestLength, 12.0833f, 1e-4f);
    EXPECT_EQ(a.TestLength, 725.0f / 60.0f);
    EXPECT_EQ(a.Data, test.Data) << "copied in the record's order";
    EXPECT_EQ(a.BorgScale, test.BorgScale);

    // The signal dialog's length: 754 s gives 753 once the single-precision
    // minutes are taken back to seconds.
    test.Data = {{754, 170, 250, 0, 80}};
    EXPECT_EQ(static_cast<int>(static_cast<double>(RampAnalyze(&test, *m).TestLength) * 60), 753);

    test.Data.clear();
    EXPECT_EQ(RampAnalyze(&test, *m).TestLength, 0.0f);
}

TEST_F(RampAnalyzeTest, CalculatingAgainFollowsTheRecordsNewMaximalHeartRate) {
    CIxoRamp test = Ramp(100, 150, 200, 120, 140, 160);
    RampAnalyze a(&test, *m);
    test.MaxHeartRate = 170;
    a.Calculate();
    EXPECT_EQ(a.Wmax, 225);
    EXPECT_NEAR(a.VO2mlkgmin, (225 * 12.48 + 217) / 75, 0.0005);
    test.MaxHeartRate = 190;
    a.Calculate();
    EXPECT_EQ(a.Wmax, 275);
    EXPECT_NEAR(a.VO2mlkgmin, 48.6533, 0.0005);
}

class RampAnalyzeStoredTest : public RampAnalyzeTest {
protected:
    void SetUp() override {
        RampAnalyzeTest::SetUp();
        ramp = NewTest<CIxoRamp>(eva, "ramp");
        ASSERT_TRUE(m->AddRampTest(&ramp, true));
    }
    CIxoRamp ramp;
};

TEST_F(RampAnalyzeStoredTest, TagsAndSignalsAreThoseOfTheIncrementalTable) {
    // Rows of another kind's test of the same moment: only the table tells them apart.
    AddTag(ramp, "TesvalR60RampTests", 10, "ramp 1");
    AddTag(ramp, "TesvalR60RampTests", 20, "ramp 2");
    AddTag(ramp, "TesvalR60WHOTests", 30, "who");
    AddSignal(ramp, "TesvalR60RampTests", "ramp signal");
    AddSignal(ramp, "TesvalR60WHOTests", "who signal");

    RampAnalyze a(&ramp, *m);
    EXPECT_EQ(Infos(a.Tags), (std::vector<std::string>{"ramp 1", "ramp 2"}));
    EXPECT_EQ(Names(a.Signals), std::vector<std::string>{"ramp signal"});
    EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(RampAnalyzeStoredTest, ReloadingSignalsGivesExactlyTheStoredOnes) {
    RampAnalyze a(&ramp, *m);
    EXPECT_TRUE(a.Signals.empty());
    AddSignal(ramp, "TesvalR60RampTests", "first");
    ASSERT_TRUE(a.LoadSignals());
    AddSignal(ramp, "TesvalR60RampTests", "second");
    ASSERT_TRUE(a.LoadSignals());
    EXPECT_EQ(Names(a.Signals), (std::vector<std::string>{"first", "second"}));
}

}  // namespace
