#pragma once
// One row of the browser's contents list and what the list shows.
#include <string>
#include <vector>

#include "data/TestKind.h"

class CIxoBaseTest;
class CIxoGroup;
class CIxoPerson;

// What the contents list shows; the Compare command offers a menu for the group, person and container.
enum class ContentsKind { Container = -1, Database = 0, Group = 1, Person = 2 };

// A test row's kind is its TestKind + 2, a folder's TestKind + 10.
namespace RowKind {
constexpr int kGroup = 0;
constexpr int kPerson = 1;
constexpr int kFirstTest = 2;
constexpr int kLastTest = 8;
constexpr int kFirstFolder = 10;
constexpr int kLastFolder = 16;
constexpr int kBinPerson = 20;

constexpr int OfTest(TestKind kind) { return kFirstTest + static_cast<int>(kind); }
constexpr int OfFolder(TestKind kind) { return kFirstFolder + static_cast<int>(kind); }
constexpr bool IsTest(int kind) { return kind >= kFirstTest && kind <= kLastTest; }
constexpr TestKind TestKindOf(int rowKind) {
    return static_cast<TestKind>(rowKind >= kFirstFolder ? rowKind - kFirstFolder : rowKind - kFirstTest);
}
}  // namespace RowKind

// The records point into the data manager's current load and are never owned;
// the list is emptied before anything repaints after a reload.
struct ContentsRow {
    int kind = RowKind::kGroup;
    CIxoGroup* group = nullptr;    // group rows
    CIxoPerson* person = nullptr;  // person rows
    CIxoBaseTest* test = nullptr;  // test rows
    std::string text;              // UTF-8; folders, groups and persons
};

struct ContentsNode {
    ContentsRow row;
    std::vector<ContentsRow> children;  // the tests of a folder
};

// The kinds shown in the person and container views, in their order.
inline constexpr TestKind kListedKinds[] = {TestKind::Astrand, TestKind::WHO,    TestKind::YMCA,       TestKind::Custom,
                                            TestKind::Manual,  TestKind::PWC,    TestKind::Incremental};

// Row kinds of different things must not meet, or a row of a new kind would read as another.
static_assert(RowKind::OfTest(static_cast<TestKind>(kTestKindCount - 1)) < RowKind::kFirstFolder,
              "the test rows of every kind lie below the folders' row kinds");
static_assert(RowKind::OfFolder(static_cast<TestKind>(kTestKindCount - 1)) < RowKind::kBinPerson,
              "the folders of every kind lie below the recycle bin's row kinds");
