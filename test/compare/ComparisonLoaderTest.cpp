#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>

#include "base/DateTime.h"
#include "compare/ComparisonLoader.h"
#include "compare/NormFiles.h"
#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "data/IxoGroup.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/ResultGap.h"
#include "exercise/frame/YMCACalc.h"
#include "exercise/protocols/RampAnalysisPages.h"
#include "exercise/protocols/RampAnalyze.h"
#include "exercise/pwc/PWCAnalyze.h"
#include "exercise/who_ymca/LevelsReport.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/YmcaAnalyze.h"
#include "support/DataManagerFixture.h"
#include "support/OtherProgramsLock.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

class ComparisonLoaderTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        eva->Sex = "F";
        eva->DateOfBirth = DateTime::EncodeDate(1980, 5, 10);
    }

    static double Day(int day) { return DateTime::EncodeDate(2020, 5, day) + 0.5; }

    CIxoYMCA Ymca(CIxoPerson* person, double created, int recorded = 0, double weight = 80) {
        CIxoYMCA t = NewTest<CIxoYMCA>(person, "y");
        t.Created = created;
        t.PersonWeight = weight;
        t.MaxHeartRate = 180;
        t.Rate1 = 110, t.Rate2 = 125, t.Rate3 = 140;
        t.Workload1 = 300, t.Workload2 = 450, t.Workload3 = 600;
        t.Passed3 = true;
        t.Recorded = recorded;
        if (recorded) t.Data = {{2, 120, 100, 0, 60}, {1, 110, 100, 0, 60}};
        return t;
    }
    // Levels whose line reaches the maximal heart rate at maxHeartRate - 100 W.
    template <class R>
    R Levels(CIxoPerson* person, double created, int maxHeartRate, float power1 = 0) {
        R t = NewTest<R>(person, "w");
        t.Created = created;
        t.PersonWeight = 80;
        t.MaxHeartRate = maxHeartRate;
        t.Power1 = power1, t.Power2 = 0, t.Power3 = 10;
        t.Rate1 = 100, t.Rate2 = 100, t.Rate3 = 110;
        return t;
    }
    // Stages of 120 s whose last one ends at 150 bpm, the one before at 130 bpm.
    CIxoPWC Pwc(CIxoPerson* person, double created, int target, int start = 200, int increase = 50) {
        CIxoPWC t = NewTest<CIxoPWC>(person, "p");
        t.Created = created;
        t.PersonWeight = 80;
        t.TimePeriod = 120;
        t.HRLimit = target;
        t.StartWatt = start;
        t.IncreaseWatt = increase;
        // 130 bpm in the first stage, 150 in the second, a sample a second.
        for (int s = 0; s <= 240; ++s) t.Data.push_back({s, s <= 120 ? 130 : 150, 0, 0, 0});
        return t;
    }
    CIxoAstrand Astrand(CIxoPerson* person, double created, int workload) {
        CIxoAstrand t = NewTest<CIxoAstrand>(person, "a");
        t.Created = created;
        t.PersonWeight = 80;
        t.MaxHeartRate = 180;
        t.Workload = workload;
        t.AcceptedHr = 150;
        return t;
    }

    ComparisonModel Model(CompareTestType type) { return ComparisonModel(type, norms.Folder()); }

    NormFiles norms;
};

}  // namespace

TEST_F(ComparisonLoaderTest, ResultsAreCalculatedFromTheStoredWeightAndTheAgeOnTheTestDay) {
    CIxoYMCA onBirthday = Ymca(eva, DateTime::EncodeDate(2020, 5, 10) + 0.5);
    CIxoYMCA dayBefore = Ymca(eva, DateTime::EncodeDate(2020, 5, 9) + 0.5);
    ASSERT_TRUE(m->AddYMCATest(&onBirthday, false));
    ASSERT_TRUE(m->AddYMCATest(&dayBefore, false));
    ComparisonModel model = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));

    YMCACalc calc;
    calc.SetPerson(40, "F", 180);
    calc.SetStages(110, 125, 140, 450, 600, true);
    const double expected = calc.Calculate();
    ASSERT_GT(expected, 0);
    ASSERT_EQ(model.RowCount(), 2);
    EXPECT_EQ(model.Ages, (std::vector<int>{40, 39}));
    EXPECT_EQ(model.Names[0], "Eva Lund");
    EXPECT_EQ(model.Sexes[0], "F");
    EXPECT_EQ(model.Results[0], expected);
    EXPECT_DOUBLE_EQ(model.RelativeResults[0], expected * 1000 / 80);
    EXPECT_TRUE(model.Workloads.empty());
}

TEST_F(ComparisonLoaderTest, PwcValuesComeFromTheSamplesLoadedForTheComparison) {
    CIxoPWC atTarget = Pwc(eva, Day(1), 130);       // 200 W at the earlier stage's heart rate
    CIxoPWC belowZero = Pwc(eva, Day(2), 127, 0, 10);  // -1.5 W
    CIxoPWC flat = Pwc(eva, Day(3), 130);
    for (auto& sample : flat.Data) sample.HeartRate = 150;  // no line
    // Stopped within its sixth stage: stage k ends at 100 + 10 k bpm, at 200 + 50 (k - 1) W.
    CIxoPWC stopped = Pwc(eva, Day(4), 170);
    stopped.Data.clear();
    for (int s = 0; s <= 660; ++s) stopped.Data.push_back({s, 100 + 10 * ((s + 119) / 120), 0, 0, 0});
    for (CIxoPWC* t : {&atTarget, &belowZero, &flat, &stopped}) ASSERT_TRUE(m->AddPWCTest(t, true));
    ASSERT_TRUE(m->GetPWCTests(eva).front().Data.empty());

    ComparisonModel model = Model(CompareTestType::PWC);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));
    model.SortByDate();
    EXPECT_EQ(model.Results, (std::vector<double>{200, -1.5, 500}));
    EXPECT_EQ(model.RelativeResults, (std::vector<double>{2.5, -1.5 / 80, 500.0 / 80}));
    PWCAnalyze analysis(&stopped, *m);
    EXPECT_FLOAT_EQ(analysis.PWC, 500);
    // The samples were read for the comparison alone: the cached records stay without.
    for (const CIxoPWC& t : m->GetPWCTests(eva)) EXPECT_TRUE(t.Data.empty()) << t.Created;
}

TEST_F(ComparisonLoaderTest, NoSamplesOfOtherKindsAreReadAndRecordedTestsKeepTheirValues) {
    CIxoYMCA recorded = Ymca(eva, Day(1), 1);
    CIxoYMCA byHand = Ymca(eva, Day(2), 0);
    ASSERT_TRUE(m->AddYMCATest(&recorded, true));
    ASSERT_TRUE(m->AddYMCATest(&byHand, true));
    ComparisonModel model = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));
    ASSERT_EQ(model.RowCount(), 2);
    EXPECT_EQ(model.Results[0], model.Results[1]);  // the same levels, recorded or typed in
    const auto& cached = m->GetYMCATests(eva);
    for (const CIxoYMCA& t : cached) EXPECT_TRUE(t.Data.empty()) << t.Created;
}

// The comparison leaves out exactly the tests whose analysis window shows no
// value, and gives the others the value the window shows.
TEST_F(ComparisonLoaderTest, ATestGetsARowExactlyWhenItsAnalysisHasAValue) {
    struct Stages {
        std::array<float, 3> powers;
        std::array<int, 3> rates;
        bool whoRow;
        bool incrementalRow;
    };
    const Stages cases[] = {
        {{50, 100, 150}, {110, 130, 150}, true, true},
        {{50, 100, 0}, {110, 130, 0}, false, true},       // WHO stopped in its second level
        {{50, 100, 150}, {150, 140, 130}, false, false},  // a falling line gives less than nothing
        {{0, 0, 100}, {0, 0, 120}, false, false},         // one step
        {{0, 75, 100}, {0, 110, 120}, false, true},       // two steps
    };
    std::vector<CIxoWHO> who;
    std::vector<CIxoRamp> ramps;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Stages& c = cases[i];
        CIxoWHO w = Levels<CIxoWHO>(eva, Day(static_cast<int>(i) + 1), 180);
        w.Power1 = c.powers[0], w.Power2 = c.powers[1], w.Power3 = c.powers[2];
        w.Rate1 = c.rates[0], w.Rate2 = c.rates[1], w.Rate3 = c.rates[2];
        ASSERT_TRUE(m->AddWHOTest(&w, false));
        who.push_back(w);
        CIxoRamp r = Levels<CIxoRamp>(eva, w.Created, 180);
        static_cast<CIxoThreeStages&>(r) = w;
        ASSERT_TRUE(m->AddRampTest(&r, false));
        ramps.push_back(r);
    }

    ComparisonModel whoRows = Model(CompareTestType::WHO);
    ComparisonModel rampRows = Model(CompareTestType::Incremental);
    ASSERT_TRUE(LoadGroupComparison(whoRows, *m, *club));
    ASSERT_TRUE(LoadPersonComparison(rampRows, *m, *eva));
    whoRows.SortByDate();
    rampRows.SortByDate();
    std::vector<double> whoShown, rampShown;
    for (size_t i = 0; i < std::size(cases); ++i) {
        WhoAnalyze whoAnalysis(&who[i], *m);
        RampAnalyze rampAnalysis(&ramps[i], *m);
        if (!levels_report::OutOfTable(whoAnalysis)) whoShown.push_back(whoAnalysis.VO2mlkgmin);
        if (rampAnalysis.VO2mlkgmin != 0) rampShown.push_back(rampAnalysis.VO2mlkgmin);
        EXPECT_EQ(!levels_report::OutOfTable(whoAnalysis), cases[i].whoRow) << i;
        EXPECT_EQ(rampAnalysis.VO2mlkgmin != 0, cases[i].incrementalRow) << i;
    }
    EXPECT_EQ(whoRows.RelativeResults, whoShown);
    EXPECT_EQ(rampRows.RelativeResults, rampShown);
    ASSERT_EQ(rampRows.RowCount(), 3);
    // Two steps of 75 W at 110 bpm and 100 W at 120 bpm reach 180 bpm at 250 W.
    EXPECT_NEAR(rampRows.RelativeResults[2], (250 * 12.48 + 217) / 80, 1e-3);

    // YMCA: in the table; below it; the third stage passed without its heart rate.
    CIxoYMCA inTable = Ymca(eva, Day(1)), below = Ymca(eva, Day(2)), noRate3 = Ymca(eva, Day(3));
    below.MaxHeartRate = 110;
    noRate3.Rate3 = 0;
    for (CIxoYMCA* t : {&inTable, &below, &noRate3}) ASSERT_TRUE(m->AddYMCATest(t, false));
    ComparisonModel ymcaRows = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadPersonComparison(ymcaRows, *m, *eva));
    EXPECT_EQ(ymcaRows.Dates, std::vector<double>{Day(1)});
    for (CIxoYMCA* t : {&inTable, &below, &noRate3}) {
        YmcaAnalyze analysis(t, *m);
        EXPECT_EQ(!levels_report::OutOfTable(analysis), t == &inTable) << t->Created;
        if (t == &inTable) {
            EXPECT_EQ(ymcaRows.Results[0], analysis.VO2lmin);
        }
    }
}

TEST_F(ComparisonLoaderTest, LevelPowersEnterTruncated) {
    CIxoWHO fraction = Levels<CIxoWHO>(eva, Day(1), 180, 99.9f);
    fraction.Power2 = 100, fraction.Power3 = 150;
    CIxoWHO whole = fraction, rounded = fraction;
    whole.Power1 = 99, whole.Created = Day(2);
    rounded.Power1 = 100, rounded.Created = Day(3);
    for (CIxoWHO* t : {&fraction, &whole, &rounded}) ASSERT_TRUE(m->AddWHOTest(t, false));
    ComparisonModel model = Model(CompareTestType::WHO);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));
    ASSERT_EQ(model.RowCount(), 3);
    EXPECT_EQ(model.RelativeResults[0], model.RelativeResults[1]);
    EXPECT_NE(model.RelativeResults[0], model.RelativeResults[2]);
    EXPECT_DOUBLE_EQ(model.Results[0], model.RelativeResults[0] * 80 * 0.001);
}

TEST_F(ComparisonLoaderTest, AnAstrandTestBeyondTheNomogramKeepsARowOfZeros) {
    eva->Sex = "M";
    CIxoAstrand over = Astrand(eva, Day(1), 1650);
    ASSERT_TRUE(m->AddAstrandTest(&over, false));
    ComparisonModel model = Model(CompareTestType::Astrand);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));
    EXPECT_EQ(model.Results, std::vector<double>{0});
    EXPECT_EQ(model.RelativeResults, std::vector<double>{0});
    EXPECT_EQ(model.Workloads, std::vector<int>{1650});
    EXPECT_EQ(model.ChartClass(0), ComparisonModel::kOverloadClass);
}

// A factor table that could not be read gives no value: the test is left out
// under a reason of its own, not kept as a row of zeros as an overload is.
TEST_F(ComparisonLoaderTest, AnAstrandTestWhoseFactorCouldNotBeReadIsLeftOutUnderItsOwnReason) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    eva->Sex = "M";
    CIxoAstrand accepted = Astrand(eva, Day(1), 900), over = Astrand(eva, Day(2), 1650);
    for (CIxoAstrand* t : {&accepted, &over}) ASSERT_TRUE(m->AddAstrandTest(t, false));
    ComparisonModel read = Model(CompareTestType::Astrand);
    ASSERT_TRUE(LoadPersonComparison(read, *m, *eva));
    ASSERT_EQ(read.RowCount(), 2);
    ASSERT_GT(read.Results[0], 0);

    ASSERT_EQ(Exec("DROP TABLE TesvalR60HrFactor"), SQLITE_OK);
    ComparisonModel unread = Model(CompareTestType::Astrand);
    EXPECT_FALSE(LoadPersonComparison(unread, *m, *eva));
    EXPECT_EQ(unread.RowCount(), 0);
    ASSERT_EQ(unread.LeftOut().size(), 1u);
    EXPECT_EQ(unread.LeftOut()[0].reason, ResultGapText(ResultGap::HrFactorUnread));
    EXPECT_EQ(unread.LeftOut()[0].count, 2);
}

TEST_F(ComparisonLoaderTest, ATestWithoutWeightMakesARowWithoutRelativeValue) {
    CIxoYMCA weightless = Ymca(eva, Day(1), 0, 0);
    ASSERT_TRUE(m->AddYMCATest(&weightless, false));
    ComparisonModel model = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));
    EXPECT_GT(model.Results[0], 0);
    EXPECT_FALSE(ComparisonModel::HasValue(model.RelativeResults[0]));
}

TEST_F(ComparisonLoaderTest, AGroupComparesEveryMemberWithItsOwnPerson) {
    CIxoPerson* ann = AddPerson(club, "Berg");
    ann->FirstName = "Ann";
    ann->Sex = "M";
    ann->DateOfBirth = DateTime::EncodeDate(1990, 1, 1);
    AddPerson(club, "Without");  // no YMCA test
    CIxoYMCA e1 = Ymca(eva, Day(1)), e2 = Ymca(eva, Day(3)), a1 = Ymca(ann, Day(2));
    for (CIxoYMCA* t : {&e1, &e2, &a1}) ASSERT_TRUE(m->AddYMCATest(t, false));

    ComparisonModel model = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadGroupComparison(model, *m, *club));
    model.SortByDate();
    EXPECT_EQ(model.Names, (std::vector<std::string>{"Eva Lund", "Ann Berg", "Eva Lund"}));
    EXPECT_EQ(model.Sexes, (std::vector<std::string>{"F", "M", "F"}));
    EXPECT_EQ(model.Ages, (std::vector<int>{39, 30, 39}));

    CIxoGroup* empty = AddGroup("Empty");
    ComparisonModel none = Model(CompareTestType::YMCA);
    EXPECT_FALSE(LoadGroupComparison(none, *m, *empty));
}

TEST_F(ComparisonLoaderTest, AContainerComparesItsEntriesOfTheKindEachWithItsOwnPerson) {
    eva->Sex = "M";
    CIxoPerson* bo = AddPerson(club, "Holm");
    bo->FirstName = "Bo";
    bo->Sex = "M";
    CIxoAstrand e1 = Astrand(eva, Day(3), 900), e2 = Astrand(eva, Day(1), 600), b1 = Astrand(bo, Day(2), 900);
    for (CIxoAstrand* t : {&e1, &e2, &b1}) ASSERT_TRUE(m->AddAstrandTest(t, false));
    CIxoWHO who = Levels<CIxoWHO>(eva, Day(4), 180);
    ASSERT_TRUE(m->AddWHOTest(&who, false));

    const std::vector<ComparedTestIds> entries = {{TestKind::Astrand, eva->ID, e1.ID},
                                                  {TestKind::Astrand, eva->ID, e2.ID},
                                                  {TestKind::WHO, eva->ID, who.ID},
                                                  {TestKind::Astrand, bo->ID, b1.ID},
                                                  {TestKind::Astrand, bo->ID, 999}};
    ComparisonModel model = Model(CompareTestType::Astrand);
    ASSERT_TRUE(LoadContainerComparison(model, *m, entries));
    model.SortByDate();
    EXPECT_EQ(model.Names, (std::vector<std::string>{"Eva Lund", "Bo Holm", "Eva Lund"}));
    EXPECT_EQ(model.Workloads, (std::vector<int>{600, 900, 900}));

    ComparisonModel twice = Model(CompareTestType::Astrand);
    ASSERT_TRUE(LoadContainerComparison(twice, *m, {entries[0], entries[0]}));
    EXPECT_EQ(twice.RowCount(), 2);
    ComparisonModel ymca = Model(CompareTestType::YMCA);
    EXPECT_FALSE(LoadContainerComparison(ymca, *m, entries));
}

// Under another program's lock a load leaves out what the lock kept from
// being read and says so: without rows it is no load without tests, and a
// load with the rows read before the lock says it too; one without any read
// is still without tests. After the lock every load has its rows.
TEST_F(ComparisonLoaderTest, ALoadAnotherProgramsLockStoppedIsToldApartFromOneWithoutTests) {
    const int evaId = eva->ID, clubId = club->ID;
    const int boId = AddPerson(club, "Holm")->ID;
    const int emptyId = AddGroup("Empty")->ID;
    CIxoYMCA hers = Ymca(eva, Day(1)), his = Ymca(m->FindPersonById(boId), Day(2));
    for (CIxoYMCA* t : {&hers, &his}) ASSERT_TRUE(m->AddYMCATest(t, false));
    ASSERT_TRUE(m->Init());  // nothing read
    for (const int id : {evaId, boId}) m->FindPersonById(id)->DateOfBirth = DateTime::EncodeDate(1980, 5, 10);
    m->GetYMCATests(m->FindPersonById(evaId));  // only her list read before the lock

    struct Case {
        const char* name;
        std::function<ComparisonLoad(ComparisonModel&)> load;
        int rowsUnderTheLock;
        bool lockStopped;
        int rowsAfter;
    };
    const Case cases[] = {
        {"his tests, their list kept from being read",
         [&](ComparisonModel& model) { return LoadPersonComparison(model, *m, *m->FindPersonById(boId)); }, 0,
         true, 1},
        {"the group, his list kept from being read",
         [&](ComparisonModel& model) { return LoadGroupComparison(model, *m, *m->FindGroupById(clubId)); }, 1, true,
         2},
        {"the container's entry of his test",
         [&](ComparisonModel& model) {
             return LoadContainerComparison(model, *m, {{TestKind::YMCA, boId, his.ID}});
         },
         0, true, 1},
        {"her tests, read before the lock",
         [&](ComparisonModel& model) { return LoadPersonComparison(model, *m, *m->FindPersonById(evaId)); }, 1,
         false, 1},
        {"a group without members",
         [&](ComparisonModel& model) { return LoadGroupComparison(model, *m, *m->FindGroupById(emptyId)); }, 0,
         false, 0},
    };
    {
        OtherProgramsLock other(m->GetDatabase(), Path());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ComparisonModel model = Model(CompareTestType::YMCA);
            const ComparisonLoad load = c.load(model);
            EXPECT_EQ(model.RowCount(), c.rowsUnderTheLock);
            EXPECT_EQ(load.rows, c.rowsUnderTheLock > 0);
            EXPECT_EQ(load.lockStopped, c.lockStopped);
        }
        // The first read's own box, in a read's words; the loads add none.
        EXPECT_EQ(prompts.Count(), 1u);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComparisonModel model = Model(CompareTestType::YMCA);
        const ComparisonLoad load = c.load(model);
        EXPECT_EQ(model.RowCount(), c.rowsAfter);
        EXPECT_FALSE(load.lockStopped);
    }
    EXPECT_EQ(prompts.Count(), 1u);
}

// A test without a value has no row, mean or chart point, and the comparison
// says how many of the selection it left out, under the reason its analysis gives.
TEST_F(ComparisonLoaderTest, TestsWithoutAValueAreCountedUnderTheReasonTheirAnalysisGives) {
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    using Counts = std::map<std::string, int>;
    const auto counted = [](const ComparisonModel& model) {
        Counts counts;
        for (const LeftOutTests& tests : model.LeftOut()) {
            EXPECT_FALSE(tests.reason.empty());
            counts[tests.reason] += tests.count;
        }
        return counts;
    };
    CIxoPerson* bo = AddPerson(club, "Holm");
    bo->FirstName = "Bo";
    bo->Sex = "M";

    // YMCA, one person: three tests, one without its third stage's heart rate.
    CIxoYMCA inTable = Ymca(eva, Day(1)), noRate3 = Ymca(eva, Day(2)), alsoInTable = Ymca(eva, Day(3));
    noRate3.Rate3 = 0;
    CIxoYMCA bosBelowTable = Ymca(bo, Day(4));
    bosBelowTable.MaxHeartRate = 110;
    for (CIxoYMCA* t : {&inTable, &noRate3, &alsoInTable, &bosBelowTable}) ASSERT_TRUE(m->AddYMCATest(t, false));
    ComparisonModel ymca = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadPersonComparison(ymca, *m, *eva));
    EXPECT_EQ(ymca.RowCount(), 2);
    EXPECT_EQ(counted(ymca), (Counts{{ResultGapText(ResultGap::StageWithoutHeartRate), 1}}));
    // The group: the same, and the member's test above the table's end.
    ComparisonModel group = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadGroupComparison(group, *m, *club));
    EXPECT_EQ(group.RowCount(), 2);
    EXPECT_EQ(counted(group), (Counts{{ResultGapText(ResultGap::StageWithoutHeartRate), 1},
                                      {ResultGapText(ResultGap::OutOfTable), 1}}));
    // Removing a row leaves the count of the selection as it was loaded.
    ASSERT_EQ(group.Remove(0), RemoveAnswer::Removed);
    EXPECT_EQ(group.LeftOut().size(), 2u);

    // WHO, a container: no body weight, a falling heart rate, and two levels without one.
    CIxoWHO weighed = Levels<CIxoWHO>(eva, Day(1), 180), weightless = weighed, falling = weighed, stopped = weighed,
            stoppedToo = weighed;
    weighed.Power1 = 50, weighed.Power2 = 100, weighed.Power3 = 150;
    weighed.Rate1 = 110, weighed.Rate2 = 130, weighed.Rate3 = 150;
    weightless = weighed, weightless.PersonWeight = 0;
    falling = weighed, falling.Rate1 = 150, falling.Rate3 = 110;
    stopped = weighed, stopped.Rate3 = 0;
    stoppedToo = stopped;
    std::vector<ComparedTestIds> entries;
    for (CIxoWHO* t : {&weighed, &weightless, &falling, &stopped, &stoppedToo}) {
        ASSERT_TRUE(m->AddWHOTest(t, false));
        entries.push_back({TestKind::WHO, eva->ID, t->ID});
    }
    ComparisonModel who = Model(CompareTestType::WHO);
    ASSERT_TRUE(LoadContainerComparison(who, *m, entries));
    EXPECT_EQ(who.RowCount(), 1);
    EXPECT_EQ(counted(who), (Counts{{ResultGapText(ResultGap::NoBodyWeight), 1},
                                    {ResultGapText(ResultGap::HeartRateNotRising), 1},
                                    {ResultGapText(ResultGap::LevelWithoutHeartRate), 2}}));

    // Incremental: one completed stage only, in the words of the incremental analysis.
    CIxoRamp twoSteps = Levels<CIxoRamp>(eva, Day(1), 180), oneStep = twoSteps;
    static_cast<CIxoThreeStages&>(twoSteps) = weighed;
    static_cast<CIxoThreeStages&>(oneStep) = weighed;
    oneStep.Power1 = oneStep.Power2 = 0, oneStep.Rate1 = oneStep.Rate2 = 0;
    oneStep.Recorded = 1;
    for (CIxoRamp* t : {&twoSteps, &oneStep}) ASSERT_TRUE(m->AddRampTest(t, false));
    ComparisonModel ramp = Model(CompareTestType::Incremental);
    ASSERT_TRUE(LoadPersonComparison(ramp, *m, *eva));
    EXPECT_EQ(ramp.RowCount(), 1);
    EXPECT_EQ(counted(ramp),
              (Counts{{ramp_pages::NoWmaxReason(IncrementalGap::TooFewStages, StageLack::Both, true), 1}}));

    // PWC: a test that ended in its first stage. Åstrand: no accepted heart rate, which
    // the nomogram would read as a value; an overload keeps its row of zeros.
    CIxoPWC twoStages = Pwc(eva, Day(1), 140), oneStage = Pwc(eva, Day(2), 140);
    oneStage.Data.resize(100);
    for (CIxoPWC* t : {&twoStages, &oneStage}) ASSERT_TRUE(m->AddPWCTest(t, true));
    ComparisonModel pwc = Model(CompareTestType::PWC);
    ASSERT_TRUE(LoadPersonComparison(pwc, *m, *eva));
    EXPECT_EQ(pwc.RowCount(), 1);
    EXPECT_EQ(counted(pwc), (Counts{{ResultGapText(ResultGap::TooFewPwcStages), 1}}));
    eva->Sex = "M";
    CIxoAstrand accepted = Astrand(eva, Day(1), 900), unread = Astrand(eva, Day(2), 900), over = Astrand(eva, Day(3), 1650);
    unread.AcceptedHr = 0;
    for (CIxoAstrand* t : {&accepted, &unread, &over}) ASSERT_TRUE(m->AddAstrandTest(t, false));
    ComparisonModel astrand = Model(CompareTestType::Astrand);
    ASSERT_TRUE(LoadPersonComparison(astrand, *m, *eva));
    EXPECT_EQ(astrand.Workloads, (std::vector<int>{900, 1650}));
    EXPECT_EQ(counted(astrand), (Counts{{ResultGapText(ResultGap::NoAcceptedHeartRate), 1}}));

    // Every test has a row: nothing is said.
    ComparisonModel whole = Model(CompareTestType::YMCA);
    ASSERT_TRUE(LoadContainerComparison(whole, *m, {{TestKind::YMCA, eva->ID, inTable.ID}}));
    EXPECT_TRUE(whole.LeftOut().empty());
}

// An incremental value from two stages has no class in its analysis, so its
// comparison row has none either; one from three stages has its class.
TEST_F(ComparisonLoaderTest, AnIncrementalRowHasTheClassItsAnalysisGives) {
    CIxoRamp three = Levels<CIxoRamp>(eva, Day(1), 180), two = three;
    three.Power1 = 50, three.Power2 = 100, three.Power3 = 150;
    three.Rate1 = 110, three.Rate2 = 130, three.Rate3 = 150;
    two = three, two.Created = Day(2), two.Rate1 = 0;
    for (CIxoRamp* t : {&three, &two}) ASSERT_TRUE(m->AddRampTest(t, false));
    ComparisonModel model = Model(CompareTestType::Incremental);
    ASSERT_TRUE(LoadPersonComparison(model, *m, *eva));
    model.SortByDate();
    ASSERT_EQ(model.RowCount(), 2);
    RampAnalyze threeStages(&three, *m), twoStages(&two, *m);
    ASSERT_NE(threeStages.ClassNumber, 0);
    ASSERT_EQ(twoStages.ClassNumber, 0);
    EXPECT_NE(model.GetResultClass(0), 0);
    EXPECT_EQ(model.GetResultClass(1), 0);
    EXPECT_EQ(model.ChartClass(1), 0);
    EXPECT_DOUBLE_EQ(model.RelativeResults[1], twoStages.VO2mlkgmin);
    // The class stays with its row through the sort and the removal of another.
    ASSERT_EQ(model.Remove(0), RemoveAnswer::Removed);
    EXPECT_EQ(model.GetResultClass(0), 0);
}
