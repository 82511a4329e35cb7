/*
 * Prepares stored tests for the analysis windows and builds the menus from which comparisons are
 * chosen. ReadyForAnalysis reads a test's samples only if they are needed and not yet in memory.
 * The three menu functions differ in how they count tests and share BuildMenu, which gives each
 * item a tag made of a scope's first tag and the kind's index in kComparable. CompareChoiceOfTag
 * reverses that sum, so the table and the first tags have to stay in step for both directions.
 */
#include "browser/AnalysisDispatch.h"

#include <algorithm>
#include <array>

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "browser/ContentsViews.h"
#include "data/IxoBDataManager.h"
#include "data/TestKindRecords.h"

namespace {

// The kinds the comparisons take, in menu order, with their test type.
struct Comparable {
    TestKind kind;
    CompareTestType type;
};
// The position in this table is part of the menu tags: a new order changes what a tag means, and a
// sixth kind would run into the next scope's tags.
constexpr std::array<Comparable, 5> kComparable{{{TestKind::Astrand, CompareTestType::Astrand},
                                                  {TestKind::WHO, CompareTestType::WHO},
                                                  {TestKind::YMCA, CompareTestType::YMCA},
                                                  {TestKind::PWC, CompareTestType::PWC},
                                                  {TestKind::Incremental, CompareTestType::Incremental}}};

// Each scope has a block of five tags, one per entry of kComparable: 0 to 4 for groups, 5 to 9 for
// persons, 10 to 14 for containers. YMCA, at index 2, has the tags 2, 7 and 12.
constexpr int kGroupFirstTag = 0;
constexpr int kPersonFirstTag = 5;
constexpr int kContainerFirstTag = 10;

// "Astrand tests - 3"; the person menu writes the Å.
std::string ItemCaption(CompareTestType type, int count, bool withRing) {
    std::string name;
    switch (type) {
        // The two escaped bytes are Å in UTF-8. The escape ends before the "s" because that is no
        // hexadecimal digit.
        case CompareTestType::Astrand: name = withRing ? "\xC3\x85strand " : "Astrand "; break;
        case CompareTestType::WHO: name = "WHO "; break;
        case CompareTestType::YMCA: name = "YMCA "; break;
        case CompareTestType::PWC: name = "PWC "; break;
        case CompareTestType::Incremental:
            name = TextCtrl::Instance().GetText("MainBrowserForm", "_Incrementals") + " ";
            break;
    }
    return name + TextCtrl::Instance().GetText("MainBrowserForm", "_Tests") + " - " + std::to_string(count);
}

// Title and separator, one item per kind that has tests, or only the "no tests"
// item. A kind another program's lock kept from being counted has no item, and
// where no kind was found with tests for that reason there is no menu: the
// read's box told it, and no count says "no tests".
template <class CountOf>
CompareMenu BuildMenu(const std::string& title, const std::string& noTests, int firstTag, bool withRing,
                      CountOf countOf) {
    // Title and separator carry no tag, so they stand for no choice. For a person with the counts
    // 3, 0, unread, 2 and 0, two items follow, with the tags 5 and 8.
    CompareMenu menu{{title, std::nullopt}, {"-", std::nullopt}};
    bool unread = false;
    for (size_t i = 0; i < kComparable.size(); ++i) {
        const std::optional<int> count = countOf(kComparable[i].kind);
        unread = unread || !count;
        // The tag comes from the index in the table and not from the place in the menu, so kinds
        // left out do not shift the tags of later ones.
        if (count.value_or(0) > 0)
            menu.push_back(
                {ItemCaption(kComparable[i].type, *count, withRing), firstTag + static_cast<int>(i)});
    }
    // A size of 2 means that no kind added an item to the title and separator.
    if (menu.size() == 2) return unread ? CompareMenu{} : CompareMenu{{noTests, std::nullopt}};
    return menu;
}

template <class R>
bool LoadSamplesOf(CIxoBDataManager& data, R& test) {
    // The record type decides at compile time, so each instance contains just its own loader call;
    // a type without a branch reports false.
    if constexpr (std::is_same_v<R, CIxoAstrand>) return data.LoadAstrandTestData(test);
    else if constexpr (std::is_same_v<R, CIxoWHO>) return data.LoadWHOTestData(test);
    else if constexpr (std::is_same_v<R, CIxoYMCA>) return data.LoadYMCATestData(test);
    else if constexpr (std::is_same_v<R, CIxoCustom>) return data.LoadCustomTestData(test);
    else if constexpr (std::is_same_v<R, CIxoManual>) return data.LoadManualTestData(test);
    else if constexpr (std::is_same_v<R, CIxoPWC>) return data.LoadPWCTestData(test);
    else if constexpr (std::is_same_v<R, CIxoRamp>) return data.LoadRampTestData(test);
    else return false;
}

}  // namespace

bool NeedsSamplesForAnalysis(TestKind kind, const CIxoBaseTest& test) {
    // Samples already in memory are kept, whatever the kind.
    if (!test.Data.empty()) return false;
    switch (kind) {
        // Tests entered by hand have no samples to read.
        case TestKind::Astrand:
        case TestKind::WHO:
        case TestKind::YMCA: return test.Recorded == 1;
        case TestKind::Custom:
        case TestKind::Manual:
        case TestKind::PWC:
        case TestKind::Incremental: return true;
        // Reported as needing nothing, so ReadyForAnalysis lets these tests through without
        // calling a loader.
        case TestKind::Anaerobic: return false;
    }
    return false;
}

// `test` must really be the record class that belongs to `kind`: the cast below is unchecked, and
// a mismatch is undefined behaviour.
bool LoadSamples(CIxoBDataManager& data, TestKind kind, CIxoBaseTest& test) {
    return WithRecordOf(kind, [&](auto type) {
        using R = typename decltype(type)::type;
        return LoadSamplesOf(data, static_cast<R&>(test));
    });
}

bool ReadyForAnalysis(CIxoBDataManager& data, TestKind kind, CIxoBaseTest& test) {
    // False only when samples were needed and could not be loaded; the load is not tried when they
    // are not needed.
    return !NeedsSamplesForAnalysis(kind, test) || LoadSamples(data, kind, test);
}

CompareChoice CompareChoiceOfTag(int tag) {
    const auto of = [](CompareScope scope, int index) {
        return CompareChoice{scope, kComparable[static_cast<size_t>(index)].type};
    };
    // The range checks keep the index between 0 and 4, so the table access stays in bounds. Tag 7
    // gives Person with index 2, which is YMCA; tags such as -1 or 15 fall through to a default
    // CompareChoice.
    if (tag >= kGroupFirstTag && tag < kPersonFirstTag) return of(CompareScope::Group, tag - kGroupFirstTag);
    if (tag >= kPersonFirstTag && tag < kContainerFirstTag) return of(CompareScope::Person, tag - kPersonFirstTag);
    if (tag >= kContainerFirstTag && tag < kContainerFirstTag + 5)
        return of(CompareScope::Container, tag - kContainerFirstTag);
    return {};
}

CompareMenu PersonCompareMenu(CIxoBDataManager& data, CIxoPerson& person) {
    // Held until the function returns, so it spans the counting of all five kinds.
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    return BuildMenu(FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_SelectToCompare"),
                                {person.LastName, person.FirstName}),
                     FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_NoTests"),
                                {person.LastName, person.FirstName}),
                     kPersonFirstTag, true, [&](TestKind kind) -> std::optional<int> {
                         // The list is fetched before the cache is asked, because the question is
                         // whether that fetch left a list behind. If not, the kind counts as
                         // unread and not as having 0 tests.
                         const auto n = static_cast<int>(TestsOf(data, person, kind).size());
                         if (!data.TestsCached(kind, person)) return std::nullopt;
                         return n;
                     });
}

CompareMenu GroupCompareMenu(CIxoBDataManager& data, CIxoGroup& group) {
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    return BuildMenu(
        FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_SelectToCompareGroup"), {group.Name}),
        FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_NoTestsGroup"), {group.Name}),
        kGroupFirstTag, false,
        // As the group's panel counts them: reading every member's lists
        // kept a large group's press waiting for seconds.
        [&](TestKind kind) { return CountTestsOf(data, &group, kind); });
}

// Counts entries already in the container and needs no data manager. A count is therefore always
// present, and a container without comparable tests gives the "no tests" item, never an empty
// menu.
CompareMenu ContainerCompareMenu(const TestContainer& container) {
    return BuildMenu(TextCtrl::Instance().GetText("MainBrowserForm", "_SelectFromContainer"),
                     TextCtrl::Instance().GetText("MainBrowserForm", "_NoTestsToCompare"), kContainerFirstTag,
                     false, [&](TestKind kind) -> std::optional<int> {
                         return static_cast<int>(
                             std::count_if(container.Entries().begin(), container.Entries().end(),
                                           [&](const TestContainer::Entry& e) { return e->Kind == kind; }));
                     });
}
