// A kind of test is known in many places. This walks every kind through each
// of them, so a kind added to the enum but left out of one fails here with the
// place named (the switches over kinds already stop the build; these are the
// places a switch cannot guard).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/ui/WindowFactory.h"
#include "browser/ContentsRow.h"
#include "browser/RecentActions.h"
#include "compare/ComparisonLoader.h"
#include "config/TextCtrl.h"
#include "data/TestKind.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "support/TempDir.h"

namespace {

// The kinds the comparisons do not take; every other kind has its comparison type.
constexpr TestKind kNotCompared[] = {TestKind::Custom, TestKind::Manual, TestKind::Anaerobic};
// The kinds the browser shows apart from the person's and container's folders.
constexpr TestKind kNotListed[] = {TestKind::Anaerobic};

template <class Range>
bool Holds(const Range& range, TestKind kind) {
    return std::find(std::begin(range), std::end(range), kind) != std::end(range);
}

std::optional<CompareTestType> ComparisonTypeOf(TestKind kind) {
    // The types' codes run from 1.
    for (int code = 1; IsCompareTestType(code); ++code)
        if (ComparedKind(static_cast<CompareTestType>(code)) == kind) return static_cast<CompareTestType>(code);
    return std::nullopt;
}

// What is missing for `kind`, one line per place; empty when it is known everywhere.
std::string MissingPlaces(TestKind kind) {
    std::string missing;
    const auto miss = [&](const std::string& place) { missing += "\n  " + place; };

    try {
        WithRecordOf(kind, [&](auto type) {
            using Record = typename decltype(type)::type;
            if (TestKindOf<Record>::kind != kind) miss("its record type is another kind's (TestKindRecords.h)");
            if (std::string(TestKindOf<Record>::table).empty()) miss("no table (TESVAL_TEST_KIND)");
        });
    } catch (const std::out_of_range&) {
        miss("no record type (WithRecordOf in TestKindRecords.h)");
    }

    try {
        if (!ShowsOneStoredTest(AnalysisWindowOf(kind)))
            miss("its analysis window is no stored test's (ShowsOneStoredTest in WindowFactory.h)");
    } catch (const std::invalid_argument&) {
        miss("no analysis window (AnalysisWindowOf)");
    }

    if (AnalyzedTestText(kind).empty())
        miss("no quick-start text (AnalyzedTestText, its MainBrowserForm key in English.xml)");

    if (Holds(kListedKinds, kind) == Holds(kNotListed, kind))
        miss("neither in the browser's kListedKinds (ContentsRow.h) nor in kNotListed here");
    if (RowKind::TestKindOf(RowKind::OfTest(kind)) != kind || RowKind::TestKindOf(RowKind::OfFolder(kind)) != kind)
        miss("its browser row kinds read as another kind (RowKind in ContentsRow.h)");

    if (ComparisonTypeOf(kind).has_value() == Holds(kNotCompared, kind))
        miss("neither a CompareTestType (ComparedKind in ComparisonLoader.cpp) nor in kNotCompared here");

    return missing;
}

TEST(TestKindPlaces, EveryKindIsKnownInEveryPlace) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    // Builds the program's windows: a window of a stored test without its builder throws here.
    EXPECT_NO_THROW(WindowFactory());
    for (int code = 0; code < kTestKindCount; ++code)
        EXPECT_EQ(MissingPlaces(static_cast<TestKind>(code)), "") << "TestKind " << code << " is missing from:";
}

}  // namespace
