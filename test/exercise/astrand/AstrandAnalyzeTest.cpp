#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "data/TestKindRecords.h"
#include "exercise/astrand/AstrandAnalyze.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/ResultNote.h"
#include "exercise/frame/TestClassification.h"
#include "support/AnalyzeFixture.h"

namespace {

class AstrandAnalyzeTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        person.DateOfBirth = DateTime::EncodeDate(1980, 3, 1);
    }

    CIxoAstrand Test(int workload, int acceptedHr, int maxHr = 180, double weight = 75.0) {
        CIxoAstrand test(&person);
        test.Created = DateTime::EncodeDate(2020, 6, 20) + 0.4;
        test.Workload = workload;
        test.AcceptedHr = acceptedHr;
        test.MaxHeartRate = maxHr;
        test.PersonWeight = weight;
        return test;
    }

    // What the nomogram and the factor table give on their own.
    double NomogramVO2(const std::string& sex, int age, int maxHr, int workload, int hr) {
        AstrandCalc calc([this](int& m2, int& a, double& f) { return m->GetHrFactor(m2, a, f); });
        calc.SetPerson(age, sex, maxHr);
        calc.SetTestValues(workload, hr);
        return calc.CalculateVO2max().value();
    }

};

TEST_F(AstrandAnalyzeTest, ManOfFortyAtNineHundred) {
    CIxoAstrand test = Test(900, 150);
    AstrandAnalyze a(&test, *m);
    EXPECT_EQ(a.Age, 40);
    EXPECT_NEAR(a.Factor.value(), 0.84, 1e-9);
    EXPECT_DOUBLE_EQ(a.VO2lmin, NomogramVO2("M", 40, 180, 900, 150));
    EXPECT_NEAR(a.VO2lmin, 3.30 * 0.84, 1e-6);
    EXPECT_DOUBLE_EQ(a.VO2mlkgmin, a.VO2lmin * 1000 / 75.0);
    EXPECT_NEAR(a.VO2mlkgmin, 36.96, 0.005);
    TTestClassification classification;
    classification.SetPerson(40, "M");
    EXPECT_EQ(a.ClassNumber, classification.Classify(a.VO2mlkgmin));
    EXPECT_FALSE(a.ClassText.empty());
}

TEST_F(AstrandAnalyzeTest, WorkloadAboveTheMaximumOfTheSexGivesClassEight) {
    struct Case {
        const char* what;
        std::string sex;
        int workload;
        bool overMax;
    };
    const Case cases[] = {
        {"woman at 975", "F", 975, true},
        {"woman at 900", "F", 900, false},
        {"man at 1500 is classified", "M", 1500, false},
        {"man at 1650", "M", 1650, true},
        {"lower-case m is a woman", "m", 975, true},
    };
    for (const auto& c : cases) {
        person.Sex = c.sex;
        CIxoAstrand test = Test(c.workload, 150);
        AstrandAnalyze a(&test, *m);
        if (c.overMax) {
            EXPECT_EQ(a.ClassNumber, AstrandAnalyze::OverMaxClass) << c.what;
            EXPECT_EQ(a.ClassText, "Above the maximum workload") << c.what;
        } else {
            EXPECT_LT(a.ClassNumber, AstrandAnalyze::OverMaxClass) << c.what;
        }
    }
}

TEST_F(AstrandAnalyzeTest, LowerCaseMIsAWomanForTheNomogramAndTheClassification) {
    person.Sex = "m";
    CIxoAstrand test = Test(600, 140);
    AstrandAnalyze a(&test, *m);
    EXPECT_DOUBLE_EQ(a.VO2lmin, NomogramVO2("F", 40, 180, 600, 140));
    EXPECT_NE(a.VO2lmin, NomogramVO2("M", 40, 180, 600, 140));
    TTestClassification women;
    women.SetPerson(40, "F");
    EXPECT_EQ(a.ClassNumber, women.Classify(a.VO2mlkgmin));
}

TEST_F(AstrandAnalyzeTest, AgeIsCountedToTheDayOfTheTest) {
    const double created = DateTime::Now() - 3652.5;  // about ten years ago
    const DateTime::Date d = DateTime::DecodeDate(created);
    person.DateOfBirth = DateTime::EncodeDate(d.year - 50, d.month, d.day == 29 && d.month == 2 ? 28 : d.day);
    CIxoAstrand test = Test(900, 150);
    test.Created = created;
    EXPECT_EQ(AstrandAnalyze(&test, *m).Age, 50);
}

TEST_F(AstrandAnalyzeTest, TestTimeOfARecordedTest) {
    struct Case {
        const char* what;
        int recorded;
        std::vector<int> seconds;  // newest first
        size_t workloadSeconds;    // entries of the per-second workload record
        float testTime;
    };
    const Case cases[] = {
        {"ended at 360", 1, {360, 359, 358}, 360, 6.00f},
        {"a workload entry for every sample", 1, {360, 359, 358}, 361, 6.00f},
        {"stopped at 390", 1, {390, 389}, 0, 6.30f},
        // A guided test: a sample a minute up to 5:00, the workload record to the end at 6:15.
        {"samples a minute apart", 1, {300, 240, 180, 120, 60}, 375, 6.15f},
        {"hand-entered", 0, {360, 359}, 0, 0.0f},
        {"one sample only", 1, {0}, 0, 0.0f},
        {"no samples", 1, {}, 0, 0.0f},
    };
    for (const auto& c : cases) {
        CIxoAstrand test = Test(900, 150);
        test.Recorded = c.recorded;
        for (int s : c.seconds) test.Data.push_back({s, 120, 100, 0, 60});
        test.WorkloadInfo.assign(c.workloadSeconds, 900);
        EXPECT_FLOAT_EQ(AstrandAnalyze(&test, *m).TestTime, c.testTime) << c.what;
    }
}

TEST_F(AstrandAnalyzeTest, NoBodyWeightGivesNoPerKilogramValueAndClassZero) {
    CIxoAstrand test = Test(900, 150, 180, 0);
    AstrandAnalyze a(&test, *m);
    EXPECT_GT(a.VO2lmin, 0);
    EXPECT_EQ(a.VO2mlkgmin, 0);
    EXPECT_EQ(a.ClassNumber, 0);
}

// A value the test cannot have reads "–", never 0,00, and the analysis says why.
TEST_F(AstrandAnalyzeTest, AMissingValueIsADashAndHasItsReason) {
    struct Case {
        const char* what;
        CIxoAstrand test;
        bool lmin, mlkgmin;
        ResultGap reason;
    };
    const Case cases[] = {
        {"a result", Test(900, 150), true, true, ResultGap::None},
        {"no body weight", Test(900, 150, 180, 0), true, false, ResultGap::NoBodyWeight},
        // A stopped group test stores none.
        {"no accepted heart rate", Test(900, 0), false, false, ResultGap::NoAcceptedHeartRate},
        {"off the nomogram", Test(900, 60), false, false, ResultGap::OutsideNomogram},
    };
    for (const Case& c : cases) {
        CIxoAstrand copy = c.test;
        const AstrandAnalyze a(&copy, *m);
        EXPECT_EQ(a.NoValueReason, c.reason) << c.what;
        EXPECT_EQ(a.VO2lminText() == "\u2013", !c.lmin) << c.what;
        EXPECT_EQ(a.VO2mlkgminText() == "\u2013", !c.mlkgmin) << c.what;
        if (c.lmin) {
            EXPECT_EQ(a.VO2lminText(), Format::Fixed(a.VO2lmin, 2)) << c.what;
        }
        EXPECT_EQ(ResultNote(a), ResultGapText(c.reason)) << c.what;
    }
}

TEST_F(AstrandAnalyzeTest, CopiesTheRecordAndReloadsItsSignals) {
    CIxoAstrand test = Test(900, 150);
    test.Data = {{2, 120, 100, 0, 60}, {1, 118, 100, 0, 60}};
    test.WorkloadInfo = {900, 900};
    test.BorgScale = {11, 13};
    auto storeSignal = [&](const std::string& name) {
        TestSignal s;
        s.TestCreated = test.Created;
        s.TableName = TestKindOf<CIxoAstrand>::table;
        s.SignalName = name;
        s.Data = {1, 2};
        ASSERT_TRUE(m->AddSignal(s));
    };
    storeSignal("a");
    storeSignal("b");
    AstrandAnalyze a(&test, *m);
    EXPECT_EQ(a.Data, test.Data);
    EXPECT_EQ(a.WorkloadInfo, test.WorkloadInfo);
    EXPECT_EQ(a.BorgScale, test.BorgScale);
    EXPECT_EQ(a.Signals.size(), 2u);
    storeSignal("c");
    ASSERT_TRUE(a.LoadSignals());
    EXPECT_EQ(a.Signals.size(), 3u);
}

}  // namespace
