#pragma once
// The test kinds of a multi-ergometer test, as the [Multi] "Protocol" setting
// stores them. They are not the shared TestKind codes.
#include "data/TestKind.h"

enum class MultiTestKind : int {
    Astrand = 0,
    WHO = 1,
    YMCA = 2,
    Manual = 3,
    Incremental = 4,
};

// The stored test kind a result of the multi-ergometer kind is filed under.
constexpr TestKind StoredKindOf(MultiTestKind kind) {
    switch (kind) {
        case MultiTestKind::Astrand: return TestKind::Astrand;
        case MultiTestKind::WHO: return TestKind::WHO;
        case MultiTestKind::YMCA: return TestKind::YMCA;
        case MultiTestKind::Manual: return TestKind::Manual;
        case MultiTestKind::Incremental: return TestKind::Incremental;
    }
    return TestKind::Astrand;
}
