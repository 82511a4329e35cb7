/*
 * Links test kinds and record classes in both directions. TestKindOf gives the kind and table name
 * of a record type at compile time, while WithRecordOf turns a kind known only at run time into a
 * record type for generic code.
 */
#pragma once
// Which record type, table and kind code belong together.
#include <stdexcept>
#include <type_traits>

#include "data/anaerobic/IxoTesvalZorqTest.h"
#include "data/IxoTests.h"
#include "data/TestKind.h"

// Left undefined here, so that using a record type without a specialization below fails to
// compile.
template <class R>
struct TestKindOf;

#define TESVAL_TEST_KIND(Record, Kind, Table)          \
    template <>                                        \
    struct TestKindOf<Record> {                        \
        static constexpr TestKind kind = TestKind::Kind; \
        static constexpr const char* table = Table;    \
    };
TESVAL_TEST_KIND(CIxoAstrand, Astrand, "TesvalR60AstrandTests")
TESVAL_TEST_KIND(CIxoWHO, WHO, "TesvalR60WHOTests")
TESVAL_TEST_KIND(CIxoYMCA, YMCA, "TesvalR60YMCATests")
TESVAL_TEST_KIND(CIxoCustom, Custom, "TesvalR60CustomTests")
TESVAL_TEST_KIND(CIxoManual, Manual, "TesvalR60ManualTests")
TESVAL_TEST_KIND(CIxoPWC, PWC, "TesvalR60PWCTests")
TESVAL_TEST_KIND(CIxoRamp, Incremental, "TesvalR60RampTests")
TESVAL_TEST_KIND(CIxoTesvalZorqTest, Anaerobic, "TesvalZorqTests")
#undef TESVAL_TEST_KIND

// Calls f(std::type_identity<R>{}) with the record type of the kind.
template <class F>
decltype(auto) WithRecordOf(TestKind kind, F&& f) {
    // f is instantiated for all eight record types whatever kind is passed, and must return the
    // same type for each, since decltype(auto) deduces a single one.
    switch (kind) {
        case TestKind::Astrand: return f(std::type_identity<CIxoAstrand>{});
        case TestKind::WHO: return f(std::type_identity<CIxoWHO>{});
        case TestKind::YMCA: return f(std::type_identity<CIxoYMCA>{});
        case TestKind::Custom: return f(std::type_identity<CIxoCustom>{});
        case TestKind::Manual: return f(std::type_identity<CIxoManual>{});
        case TestKind::PWC: return f(std::type_identity<CIxoPWC>{});
        case TestKind::Incremental: return f(std::type_identity<CIxoRamp>{});
        case TestKind::Anaerobic: return f(std::type_identity<CIxoTesvalZorqTest>{});
    }
    // Reached by a value cast from a code outside the enum, such as 8.
    throw std::out_of_range("no such test kind");
}
