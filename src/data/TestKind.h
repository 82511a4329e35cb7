#pragma once
#include <array>
#include <cstddef>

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

// True for the code of a kind. The switch names every kind, so the build stops
// here at a kind added to the enum (-Werror=switch) until it is named.
constexpr bool IsTestKind(int code) {
    switch (static_cast<TestKind>(code)) {
        case TestKind::Astrand:
        case TestKind::WHO:
        case TestKind::YMCA:
        case TestKind::Custom:
        case TestKind::Manual:
        case TestKind::PWC:
        case TestKind::Incremental:
        case TestKind::Anaerobic: return true;
    }
    return false;
}

// The kinds take the codes from 0 on without a gap.
constexpr int CountTestKinds() {
    int count = 0;
    while (IsTestKind(count)) ++count;
    return count;
}
inline constexpr int kTestKindCount = CountTestKinds();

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

template <size_t N>
constexpr bool HoldsEveryKindOnce(const std::array<TestKind, N>& order) {
    if (static_cast<int>(N) != kTestKindCount) return false;
    for (int code = 0; code < kTestKindCount; ++code) {
        int seen = 0;
        for (TestKind kind : order) seen += static_cast<int>(kind) == code;
        if (seen != 1) return false;
    }
    return true;
}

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

// A kind missing from an order would be silently left out of what it walks.
static_assert(HoldsEveryKindOnce(kCaches), "kCaches must hold every kind once");
static_assert(HoldsEveryKindOnce(kCountAll), "kCountAll must hold every kind once");
static_assert(HoldsEveryKindOnce(kDeletePerson), "kDeletePerson must hold every kind once");

}  // namespace TestKindOrder
