#pragma once
// What opening a listed test for analysis does before its window opens, and
// how the compare menus of a person, a group and the test container are made
// and what their items open. Without any window, so that tests check them directly.
#include <optional>
#include <string>
#include <vector>

#include "browser/DataReference.h"
#include "data/TestKind.h"

class CIxoBDataManager;
class CIxoGroup;
class CIxoPerson;

// Whether the analysis of the test needs its samples read first: tests taken
// on an ergometer of the three classic kinds, and every other analysed kind,
// when the cached record holds no samples. Anaerobic tests are not opened here.
bool NeedsSamplesForAnalysis(TestKind kind, const CIxoBaseTest& test);
// Reads the stored lists into the cached record when the analysis needs them;
// false where it needs them and they could not be read: the analysis would
// show a test without its samples.
bool ReadyForAnalysis(CIxoBDataManager& data, TestKind kind, CIxoBaseTest& test);
// Reads the stored samples, Borg ratings and workloads of an aerobic test into the cached record.
bool LoadSamples(CIxoBDataManager& data, TestKind kind, CIxoBaseTest& test);

// What a compare-menu item opens.
enum class CompareScope { None, Group, Person, Container };
struct CompareChoice {
    CompareScope scope = CompareScope::None;
    CompareTestType type = CompareTestType::Astrand;
};
// Tags 0-4 compare within the group, 5-9 one person's tests, 10-14 the container's.
CompareChoice CompareChoiceOfTag(int tag);

// One item of a compare menu; title, separator ("-") and the "no tests" item have no tag.
struct CompareMenuItem {
    std::string caption;  // UTF-8
    std::optional<int> tag;
    friend bool operator==(const CompareMenuItem&, const CompareMenuItem&) = default;
};
using CompareMenu = std::vector<CompareMenuItem>;

CompareMenu PersonCompareMenu(CIxoBDataManager& data, CIxoPerson& person);
CompareMenu GroupCompareMenu(CIxoBDataManager& data, CIxoGroup& group);
CompareMenu ContainerCompareMenu(const TestContainer& container);
