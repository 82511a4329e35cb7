#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "BrowserDataFixture.h"
#include "base/TextFormat.h"
#include "browser/AnalysisDispatch.h"
#include "browser/ContentsViews.h"
#include "browser/QuickSearch.h"
#include "support/OtherProgramsLock.h"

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

// An analysis is ready once it has the samples it needs: read only where the
// window needs them and the record holds none. Samples another program's lock
// kept from being read leave it unready, and are read at the next opening.
TEST_F(AnalysisDispatchTest, SamplesAreReadOnlyWhenTheAnalysisNeedsThem) {
    CIxoWHO* byHand = StoredWithSample(&CIxoBDataManager::AddWHOTest, 0);
    CIxoWHO* recorded = StoredWithSample(&CIxoBDataManager::AddWHOTest, 1);
    CIxoManual* manual = StoredWithSample(&CIxoBDataManager::AddManualTest, 0);
    CIxoAstrand* astrand = StoredWithSample(&CIxoBDataManager::AddAstrandTest, 1);
    ASSERT_TRUE(byHand && recorded && manual && astrand);
    ASSERT_TRUE(byHand->Data.empty());

    EXPECT_EQ(Statements([&] { EXPECT_TRUE(ReadyForAnalysis(*m, TestKind::WHO, *byHand)); }), 0);
    EXPECT_TRUE(byHand->Data.empty());

    EXPECT_GT(Statements([&] { EXPECT_TRUE(ReadyForAnalysis(*m, TestKind::WHO, *recorded)); }), 0);
    EXPECT_EQ(recorded->Data.size(), 1u);
    EXPECT_GT(Statements([&] { EXPECT_TRUE(ReadyForAnalysis(*m, TestKind::Manual, *manual)); }), 0);
    EXPECT_EQ(manual->Data.size(), 1u);
    {
        OtherProgramsLock other(m->GetDatabase(), Path());
        EXPECT_FALSE(ReadyForAnalysis(*m, TestKind::Astrand, *astrand));
        EXPECT_TRUE(astrand->Data.empty());
        // Samples already there, or none needed, are never read.
        EXPECT_EQ(Statements([&] { EXPECT_TRUE(ReadyForAnalysis(*m, TestKind::Manual, *manual)); }), 0);
        EXPECT_EQ(Statements([&] { EXPECT_TRUE(ReadyForAnalysis(*m, TestKind::WHO, *byHand)); }), 0);
    }
    EXPECT_GT(Statements([&] { EXPECT_TRUE(ReadyForAnalysis(*m, TestKind::Astrand, *astrand)); }), 0);
    EXPECT_EQ(astrand->Data.size(), 1u);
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

// The group's menu offers each comparable kind its members hold, with the
// count the group's panel shows for that kind, whether the members' lists
// were read or not, and counting reads none of them.
TEST_F(AnalysisDispatchTest, AGroupsMenuCountsEachKindAsTheGroupsPanelShowsIt) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    CIxoPerson* bo = AddPerson(AddGroup("Other"), "Holm");
    AddWHO(eva, At(9));
    AddWHO(eva, At(10));
    AddWHO(ola, At(9));
    AddAstrand(ola, At(11));
    AddTest(eva, At(12), &CIxoBDataManager::AddPWCTest);
    AddTest(ola, At(12), &CIxoBDataManager::AddPWCTest);
    AddRamp(ola, At(13));
    AddCustom(eva, At(14));  // kinds the comparisons do not take
    AddZorq(eva);
    // Another group's tests, of a kind the club has none of among them.
    AddTest(bo, At(9), &CIxoBDataManager::AddYMCATest);
    AddWHO(bo, At(10));

    const CompareMenu expected{{FormatText(T("_SelectToCompareGroup"), {"Club"}), std::nullopt},
                               {"-", std::nullopt},
                               {"Astrand " + T("_Tests") + " - 1", 0},
                               {"WHO " + T("_Tests") + " - 3", 1},
                               {"PWC " + T("_Tests") + " - 2", 3},
                               {T("_Incrementals") + " " + T("_Tests") + " - 1", 4}};
    // The group panel's count label of each item's kind, by tag.
    const std::pair<TestKind, const char*> labels[] = {{TestKind::Astrand, "GAstrandTestsLabel"},
                                                       {TestKind::WHO, "GWHOTestsLabel"},
                                                       {TestKind::YMCA, "GYMCATestsLabel"},
                                                       {TestKind::PWC, "GPWCTestsLabel"},
                                                       {TestKind::Incremental, "GRampTestsLabel"}};
    for (const bool listsRead : {true, false}) {
        SCOPED_TRACE(listsRead ? "the lists read by the stores" : "nothing read");
        if (!listsRead) {
            ASSERT_TRUE(m->Init());
            club = m->FindGroupById(club->ID);
            ASSERT_NE(club, nullptr);
        }
        const CompareMenu menu = GroupCompareMenu(*m, *club);
        EXPECT_EQ(menu, expected);
        if (!listsRead) {
            for (const CIxoPerson& member : club->Members)
                for (const auto& kind : labels)
                    EXPECT_FALSE(m->TestsCached(kind.first, member)) << kind.second;
        }

        const ContentsView panel = GroupView(*m, *club);
        for (size_t tag = 0; tag < std::size(labels); ++tag) {
            const auto count = std::find_if(panel.counts.begin(), panel.counts.end(),
                                            [&](const auto& c) { return c.first == labels[tag].second; });
            ASSERT_NE(count, panel.counts.end()) << labels[tag].second;
            const auto item = std::find_if(menu.begin(), menu.end(), [&](const CompareMenuItem& i) {
                return i.tag == static_cast<int>(tag);
            });
            if (count->second == "0") {
                EXPECT_EQ(item, menu.end()) << labels[tag].second;
                continue;
            }
            ASSERT_NE(item, menu.end()) << labels[tag].second;
            const std::string tail = " - " + count->second;
            EXPECT_EQ(
                item->caption.substr(item->caption.size() - std::min(tail.size(), item->caption.size())),
                tail);
        }
    }
}

// Under another program's lock past the wait no menu calls a count it could
// not read "no tests", nor do the quick start's instructions: the read's one
// box is all the user gets. Once the lock is gone the menus count again.
TEST_F(AnalysisDispatchTest, ACountAnotherProgramsLockKeptFromBeingReadIsNeverNoTests) {
    eva->FirstName = "Eva";
    AddWHO(eva, At(9));
    const int clubId = club->ID, evaId = eva->ID;
    ASSERT_TRUE(m->Init());  // nothing read or counted yet
    const auto personMenu = [&] { return PersonCompareMenu(*m, *m->FindPersonById(evaId)); };
    const auto groupMenu = [&] { return GroupCompareMenu(*m, *m->FindGroupById(clubId)); };
    {
        OtherProgramsLock other(m->GetDatabase(), Path());
        EXPECT_EQ(groupMenu(), CompareMenu{});
        EXPECT_EQ(personMenu(), CompareMenu{});
        EXPECT_FALSE(ShowsInstructions(*m));
        EXPECT_EQ(prompts.Count(), 1u);
    }
    const std::string who = "WHO " + T("_Tests") + " - 1";
    EXPECT_EQ(Captions(groupMenu()),
              (std::vector<std::string>{FormatText(T("_SelectToCompareGroup"), {"Club"}), "-", who}));
    EXPECT_EQ(Captions(personMenu()),
              (std::vector<std::string>{FormatText(T("_SelectToCompare"), {"Lund", "Eva"}), "-", who}));
    EXPECT_TRUE(ShowsInstructions(*m));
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
