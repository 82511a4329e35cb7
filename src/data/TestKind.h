#pragma once
#include <array>

// The kind code of last-used test objects and container references.
enum class TestKind : int {
    Astrand = 0,
    WHO = 1,
    YMCA = 2,
    Custom = 3,
    Manual = 4,
    PWC = 5,
    Incremental = 6,
    Anaerobic = 7,
};

constexpr bool IsTestKind(int code) { return code >= 0 && code <= 7; }

// The test type passed to the comparison windows.
enum class CompareTestType : int {
    Astrand = 1,
    WHO = 2,
    YMCA = 3,
    PWC = 4,
    Incremental = 5,
};

// Each operation that walks every kind has its own order.
namespace TestKindOrder {

// The data manager's caches, emptied at every Init.
constexpr std::array<TestKind, 8> kCaches{TestKind::Astrand, TestKind::Custom, TestKind::Manual,
                                          TestKind::PWC,     TestKind::WHO,    TestKind::YMCA,
                                          TestKind::Incremental, TestKind::Anaerobic};
// The whole-table counts that CountAllTests adds up.
constexpr std::array<TestKind, 8> kCountAll{TestKind::Astrand, TestKind::Custom, TestKind::Manual,
                                            TestKind::WHO,     TestKind::YMCA,   TestKind::PWC,
                                            TestKind::Incremental, TestKind::Anaerobic};
// Deleting every test of a person.
constexpr std::array<TestKind, 8> kDeletePerson{TestKind::Astrand, TestKind::Custom, TestKind::Manual,
                                                TestKind::PWC,     TestKind::WHO,    TestKind::YMCA,
                                                TestKind::Incremental, TestKind::Anaerobic};

}  // namespace TestKindOrder
