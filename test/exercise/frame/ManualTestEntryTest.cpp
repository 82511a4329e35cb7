#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "exercise/astrand/AstrandAnalyze.h"
#include "exercise/frame/ManualTestEntry.h"
#include "exercise/protocols/RampAnalyze.h"
#include "exercise/who_ymca/WhoAnalyze.h"
#include "exercise/who_ymca/YmcaAnalyze.h"
#include "support/AnalyzeFixture.h"
#include "support/StepProtocol.h"

namespace {

class ManualTestEntryTest : public AnalyzeFixture {
protected:
    void SetUp() override {
        AnalyzeFixture::SetUp();
        eva->Sex = "M";
        eva->DateOfBirth = DateTime::EncodeDate(1980, 6, 15);
        eva->Weight = 75900;
    }

    ManualTestValues Values() {
        ManualTestValues v;
        v.created = DateTime::EncodeDate(2020, 6, 20) + 0.4;
        v.maxHeartRate = 180;
        v.weightKg = 75;
        v.astrandWorkload = 900;
        v.acceptedHeartRate = 150;
        v.who = {{50, 100, 150}, {100, 130, 150}};
        v.ymca = {{100, 130, 150}, 600, 900, true};
        v.incremental = {{100, 150, 200}, {110, 135, 160}};
        v.supervisor = "Sue";
        v.additionalInfo = "by hand";
        return v;
    }

    static std::string Shown(double value) { return Format::Fixed(value, 2); }

    CIxoRampProtocol* AddProtocol(const std::string& name) {
        CIxoRampProtocol protocol = StepProtocol(name);
        EXPECT_TRUE(m->AddRampProtocol(protocol));
        return &m->RampProtocols().back();
    }
};

TEST_F(ManualTestEntryTest, WorkloadListsAndWeightBoxFollowSexAndUnits) {
    EXPECT_EQ(ManualTestEntry::AstrandWorkloads("F"),
              (std::vector<int>{300, 375, 450, 525, 600, 675, 750, 825, 900}));
    EXPECT_EQ(ManualTestEntry::AstrandWorkloads("M"),
              (std::vector<int>{300, 450, 600, 750, 900, 1050, 1200, 1350, 1500}));
    EXPECT_EQ(ManualTestEntry::AstrandWorkloads("m"), ManualTestEntry::AstrandWorkloads("F"));

    EXPECT_EQ(ManualTestEntry::WeightBoxValue(75900, true), 75);
    EXPECT_EQ(ManualTestEntry::WeightBoxValue(76100, false), 168);

    ManualTestEntry entry(*eva, *m);
    EXPECT_EQ(entry.WeightKg(75, true), 75.0) << "untouched: the registered whole kilograms";
    EXPECT_EQ(entry.WeightKg(167, false), 75.0) << "untouched in pounds: still the registered weight";
    EXPECT_EQ(entry.WeightKg(80, true), 80.0);
    EXPECT_DOUBLE_EQ(entry.WeightKg(176, false), 176 * 0.454);
}

TEST_F(ManualTestEntryTest, ResultsAreThoseTheAnalysisGivesForTheStoredTest) {
    ManualTestEntry entry(*eva, *m);
    const ManualTestValues v = Values();
    for (auto kind : {ManualTestKind::Astrand, ManualTestKind::WHO, ManualTestKind::YMCA})
        ASSERT_EQ(entry.Save(kind, v), ManualTestEntry::SaveResult::Stored);

    const auto astrandShown = entry.Calculate(ManualTestKind::Astrand, v);
    CIxoAstrand astrand = m->GetAstrandTests(eva).back();
    AstrandAnalyze astrandAnalyze(&astrand, *m);
    EXPECT_EQ(astrandShown.vo2lmin, Shown(astrandAnalyze.VO2lmin));
    EXPECT_EQ(astrandShown.vo2mlkgmin, Shown(astrandAnalyze.VO2mlkgmin));
    EXPECT_EQ(astrandShown.vo2lmin, "2,77");
    EXPECT_EQ(astrandShown.classNumber, astrandAnalyze.ClassNumber);
    EXPECT_GT(astrandShown.classNumber, 0);

    const auto whoShown = entry.Calculate(ManualTestKind::WHO, v);
    CIxoWHO who = m->GetWHOTests(eva).back();
    WhoAnalyze whoAnalyze(&who, *m);
    EXPECT_EQ(whoShown.vo2mlkgmin, Shown(whoAnalyze.VO2mlkgmin));
    EXPECT_EQ(whoShown.classNumber, whoAnalyze.ClassNumber);

    const auto ymcaShown = entry.Calculate(ManualTestKind::YMCA, v);
    CIxoYMCA ymca = m->GetYMCATests(eva).back();
    YmcaAnalyze ymcaAnalyze(&ymca, *m);
    EXPECT_EQ(ymcaShown.vo2lmin, Shown(ymcaAnalyze.VO2lmin));
    EXPECT_EQ(ymcaShown.vo2mlkgmin, Shown(ymcaAnalyze.VO2mlkgmin));
}

TEST_F(ManualTestEntryTest, WithoutAWeightThePerKilogramValuesAreADash) {
    ManualTestEntry entry(*eva, *m);
    ManualTestValues v = Values();
    v.weightKg = 0;
    const auto astrand = entry.Calculate(ManualTestKind::Astrand, v);
    EXPECT_EQ(astrand.vo2lmin, "2,77");
    EXPECT_EQ(astrand.vo2mlkgmin, ManualTestEntry::kNoValue);
    EXPECT_EQ(astrand.classNumber, 0);
    for (auto kind : {ManualTestKind::WHO, ManualTestKind::Incremental}) {
        const auto levels = entry.Calculate(kind, v);
        EXPECT_EQ(levels.vo2lmin, ManualTestEntry::kNoValue);
        EXPECT_EQ(levels.vo2mlkgmin, ManualTestEntry::kNoValue);
        EXPECT_EQ(levels.classNumber, 0);
    }
}

// Entered levels the analysis finds no value in show none and no class, where
// the class of -1 would read "very poor".
TEST_F(ManualTestEntryTest, LevelsWithoutAValueShowADashAndNoClass) {
    ManualTestEntry entry(*eva, *m);
    ManualTestValues v = Values();
    v.who.rate = {120, 120, 120};                // no line
    v.ymca.rate = {100, 101, 102};               // far beyond the table
    v.incremental = {{0, 0, 100}, {0, 0, 120}};  // one step
    for (auto kind : {ManualTestKind::WHO, ManualTestKind::YMCA, ManualTestKind::Incremental}) {
        const auto shown = entry.Calculate(kind, v);
        EXPECT_EQ(shown.vo2lmin, ManualTestEntry::kNoValue) << static_cast<int>(kind);
        EXPECT_EQ(shown.vo2mlkgmin, ManualTestEntry::kNoValue) << static_cast<int>(kind);
        EXPECT_EQ(shown.classNumber, 0) << static_cast<int>(kind);
    }
}

// The incremental test's analysis classifies three stages only: two give a
// value and no class, in the entry as in the analysis of the stored test.
TEST_F(ManualTestEntryTest, IncrementalStagesGiveAClassOnlyWhenAllThreeWereCompleted) {
    CIxoRampProtocol* protocol = AddProtocol("Ramp 25");
    ManualTestEntry entry(*eva, *m);
    ManualTestValues v = Values();
    v.protocolId = protocol->ID;
    for (const std::array<int, 3>& rates :
         {std::array<int, 3>{110, 135, 160}, std::array<int, 3>{110, 0, 160}}) {
        v.incremental.rate = rates;
        const auto shown = entry.Calculate(ManualTestKind::Incremental, v);
        ASSERT_EQ(entry.Save(ManualTestKind::Incremental, v), ManualTestEntry::SaveResult::Stored);
        const auto& tests = m->GetRampTests(eva);
        const auto found =
            std::find_if(tests.begin(), tests.end(), [&](const CIxoRamp& t) { return t.Rate2 == rates[1]; });
        ASSERT_NE(found, tests.end()) << rates[1];
        CIxoRamp stored = *found;
        RampAnalyze analysis(&stored, *m);
        ASSERT_NE(shown.vo2mlkgmin, ManualTestEntry::kNoValue) << rates[1];
        EXPECT_EQ(shown.vo2mlkgmin, Shown(analysis.VO2mlkgmin)) << rates[1];
        EXPECT_EQ(shown.classNumber, analysis.ClassNumber) << rates[1];
        EXPECT_EQ(shown.classNumber > 0, rates[1] > 0) << rates[1];
    }
}

TEST_F(ManualTestEntryTest, StoredRecordIsAHandEnteredTestOfItsKind) {
    CIxoRampProtocol* protocol = AddProtocol("Ramp 25");
    ManualTestEntry entry(*eva, *m);
    ManualTestValues v = Values();
    v.weightKg = 80;
    v.protocolId = protocol->ID;
    ASSERT_EQ(entry.Save(ManualTestKind::Astrand, v), ManualTestEntry::SaveResult::Stored);
    ASSERT_EQ(entry.Save(ManualTestKind::Incremental, v), ManualTestEntry::SaveResult::Stored);

    CIxoAstrand astrand = m->GetAstrandTests(eva).back();
    ASSERT_TRUE(m->LoadAstrandTestData(astrand));
    EXPECT_EQ(astrand.Created, v.created);
    EXPECT_EQ(astrand.Recorded, 0);
    EXPECT_FALSE(astrand.BorgOn);
    EXPECT_TRUE(astrand.Data.empty());
    EXPECT_TRUE(astrand.BorgScale.empty());
    EXPECT_EQ(astrand.PersonWeight, 80.0);
    EXPECT_EQ(astrand.MaxHeartRate, 180);
    EXPECT_EQ(astrand.Workload, 900);
    EXPECT_EQ(astrand.AcceptedHr, 150);
    EXPECT_EQ(astrand.Supervisor, "Sue");
    EXPECT_EQ(astrand.AdditionalInfo, "by hand");

    const CIxoRamp& ramp = m->GetRampTests(eva).back();
    ASSERT_NE(ramp.Protocol, nullptr);
    EXPECT_EQ(ramp.Protocol->ID, protocol->ID);
    EXPECT_EQ(ramp.Power3, 200.0f);
    EXPECT_EQ(ramp.Rate2, 135);
}

TEST_F(ManualTestEntryTest, NothingIsStoredWithoutAProtocolOrWhenTheStoreFails) {
    ManualTestEntry entry(*eva, *m);
    ManualTestValues v = Values();
    EXPECT_EQ(entry.Save(ManualTestKind::Incremental, v), ManualTestEntry::SaveResult::NoProtocol);
    v.protocolId = 4711;  // gone since it was chosen
    EXPECT_EQ(entry.Save(ManualTestKind::Incremental, v), ManualTestEntry::SaveResult::NoProtocol);
    EXPECT_TRUE(m->GetRampTests(eva).empty());

    Exec("DROP TABLE TesvalR60YMCATests");
    EXPECT_EQ(entry.Save(ManualTestKind::YMCA, v), ManualTestEntry::SaveResult::Failed);
}

TEST_F(ManualTestEntryTest, ProtocolMenuTextNamesTheSteps) {
    CIxoRampProtocol protocol = StepProtocol("Ramp");
    const auto& texts = TextCtrl::Instance();
    const std::string info = FormatText(texts.GetText("AddTestForm", "_ProtocolInfo"), {50, 25, 60});
    EXPECT_EQ(ManualTestEntry::ProtocolMenuText(protocol), "Ramp\t(" + info + ")");
    EXPECT_NE(info.find("50"), std::string::npos);
    EXPECT_LT(info.find("50"), info.find("25"));
    EXPECT_LT(info.find("25"), info.find("60"));
    protocol.Warmup = true;
    protocol.Cooldown = true;
    EXPECT_EQ(ManualTestEntry::ProtocolMenuText(protocol),
              "Ramp\t(" + texts.GetText("AddTestForm", "_ProtocolWarmup") + info +
                  texts.GetText("AddTestForm", "_ProtocolCooldown") + ")");
}

}  // namespace
