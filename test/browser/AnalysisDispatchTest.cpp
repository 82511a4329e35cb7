#include <gtest/gtest.h>

#include "BrowserDataFixture.h"
#include "base/TextFormat.h"
#include "browser/AnalysisDispatch.h"
#include "browser/ContentsViews.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

class AnalysisDispatchTest : public BrowserDataFixture {
protected:
    int Statements(const std::function<void()>& f) {
        StatementCounter counter(Db());
        f();
        return counter.Count();
    }
    // Stored with one sample; the cached copy holds none until it is read.
    template <class R>
    R* StoredWithSample(bool (CIxoBDataManager::*add)(R*, bool), int recorded) {
        R test(eva);
        test.SetCreated(At(9));
        test.SetRecorded(recorded);
        test.SetData(Samples{TestParams::TestData{}});
        EXPECT_TRUE((m.get()->*add)(&test, true));
        return static_cast<R*>(m->FindTest(TestKindOf<R>::kind, eva->ID, test.ID));
    }
    std::vector<std::string> Captions(const CompareMenu& menu) {
        std::vector<std::string> captions;
        for (const CompareMenuItem& item : menu) captions.push_back(item.caption);
        return captions;
    }
};

TEST_F(AnalysisDispatchTest, SamplesAreReadOnlyWhenTheAnalysisNeedsThem) {
    CIxoWHO* byHand = StoredWithSample(&CIxoBDataManager::AddWHOTest, 0);
    CIxoWHO* recorded = StoredWithSample(&CIxoBDataManager::AddWHOTest, 1);
    CIxoManual* manual = StoredWithSample(&CIxoBDataManager::AddManualTest, 0);
    CIxoAstrand* astrand = StoredWithSample(&CIxoBDataManager::AddAstrandTest, 1);
    ASSERT_TRUE(byHand && recorded && manual && astrand);
    ASSERT_TRUE(byHand->Data.empty());

    EXPECT_EQ(Statements([&] { EXPECT_FALSE(LoadForAnalysis(*m, TestKind::WHO, *byHand)); }), 0);
    EXPECT_TRUE(byHand->Data.empty());

    EXPECT_GT(Statements([&] { EXPECT_TRUE(LoadForAnalysis(*m, TestKind::WHO, *recorded)); }), 0);
    EXPECT_EQ(recorded->Data.size(), 1u);
    EXPECT_GT(Statements([&] { EXPECT_TRUE(LoadForAnalysis(*m, TestKind::Manual, *manual)); }), 0);
    EXPECT_EQ(manual->Data.size(), 1u);
    EXPECT_GT(Statements([&] { EXPECT_TRUE(LoadForAnalysis(*m, TestKind::Astrand, *astrand)); }), 0);

    // Samples already there are never read again.
    EXPECT_EQ(Statements([&] { EXPECT_FALSE(LoadForAnalysis(*m, TestKind::Manual, *manual)); }), 0);
}

TEST_F(AnalysisDispatchTest, WhichKindsNeedTheirSamples) {
    struct Case {
        TestKind kind;
        int recorded;
        bool needs;
    };
    for (const Case& c : {Case{TestKind::Astrand, 0, false}, Case{TestKind::Astrand, 1, true},
                          Case{TestKind::YMCA, 0, false}, Case{TestKind::YMCA, 1, true},
                          Case{TestKind::Custom, 0, true}, Case{TestKind::PWC, 0, true},
                          Case{TestKind::Incremental, 0, true}, Case{TestKind::Anaerobic, 1, false}}) {
        CIxoBaseTest test;
        test.Recorded = c.recorded;
        EXPECT_EQ(NeedsSamplesForAnalysis(c.kind, test), c.needs) << static_cast<int>(c.kind);
    }
}

TEST_F(AnalysisDispatchTest, ItemTagsNameTheComparisonAndItsType) {
    struct Case {
        int tag;
        CompareScope scope;
        CompareTestType type;
    };
    for (const Case& c : {Case{0, CompareScope::Group, CompareTestType::Astrand},
                          Case{4, CompareScope::Group, CompareTestType::Incremental},
                          Case{5, CompareScope::Person, CompareTestType::Astrand},
                          Case{7, CompareScope::Person, CompareTestType::YMCA},
                          Case{9, CompareScope::Person, CompareTestType::Incremental},
                          Case{10, CompareScope::Container, CompareTestType::Astrand},
                          Case{12, CompareScope::Container, CompareTestType::YMCA},
                          Case{14, CompareScope::Container, CompareTestType::Incremental}}) {
        const CompareChoice choice = CompareChoiceOfTag(c.tag);
        EXPECT_EQ(choice.scope, c.scope) << c.tag;
        EXPECT_EQ(choice.type, c.type) << c.tag;
    }
    for (int tag : {-1, 15, 99}) EXPECT_EQ(CompareChoiceOfTag(tag).scope, CompareScope::None) << tag;
}

TEST_F(AnalysisDispatchTest, APersonsMenuListsTheComparableKindsWithTheirCounts) {
    eva->FirstName = "Eva";
    AddAstrand(eva, At(9));
    AddAstrand(eva, At(10));
    AddRamp(eva, At(11));
    AddCustom(eva, At(12));
    const CompareMenu menu = PersonCompareMenu(*m, *eva);
    EXPECT_EQ(menu, (CompareMenu{{FormatText(T("_SelectToCompare"), {"Lund", "Eva"}), std::nullopt},
                                 {"-", std::nullopt},
                                 {"\xC3\x85strand " + T("_Tests") + " - 2", 5},
                                 {T("_Incrementals") + " " + T("_Tests") + " - 1", 9}}));
}

TEST_F(AnalysisDispatchTest, WithoutComparableTestsAMenuHoldsOnlyTheNoTestsItem) {
    eva->FirstName = "Eva";
    AddCustom(eva, At(9));
    AddTest(eva, At(10), &CIxoBDataManager::AddManualTest);
    EXPECT_EQ(PersonCompareMenu(*m, *eva), (CompareMenu{{FormatText(T("_NoTests"), {"Lund", "Eva"}), std::nullopt}}));
    EXPECT_EQ(GroupCompareMenu(*m, *club), (CompareMenu{{FormatText(T("_NoTestsGroup"), {"Club"}), std::nullopt}}));

    TestContainer container;
    container.Add(TestKind::Anaerobic, AddZorq(eva));
    container.Add(TestKind::Custom, TestsOf(*m, *eva, TestKind::Custom).front());
    EXPECT_EQ(ContainerCompareMenu(container), (CompareMenu{{T("_NoTestsToCompare"), std::nullopt}}));
}

TEST_F(AnalysisDispatchTest, AGroupsMenuAddsUpItsMembersTests) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    for (CIxoPerson* person : {eva, ola}) {
        AddWHO(person, At(9));
        AddWHO(person, At(10));
    }
    const CompareMenu menu = GroupCompareMenu(*m, *club);
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{FormatText(T("_SelectToCompareGroup"), {"Club"}), "-",
                                                        "WHO " + T("_Tests") + " - 4"}));
    EXPECT_EQ(menu[2].tag, 1);
}

TEST_F(AnalysisDispatchTest, TheContainersMenuCountsEveryEntryOfAComparableKind) {
    CIxoAstrand* astrand = AddAstrand(eva, At(9));
    TestContainer container;
    container.Add(TestKind::Astrand, astrand);
    container.Add(TestKind::Astrand, astrand);  // a duplicate counts too
    container.Add(TestKind::Anaerobic, AddZorq(eva));
    const CompareMenu menu = ContainerCompareMenu(container);
    EXPECT_EQ(menu, (CompareMenu{{T("_SelectFromContainer"), std::nullopt},
                                 {"-", std::nullopt},
                                 {"Astrand " + T("_Tests") + " - 2", 10}}));
}

}  // namespace
