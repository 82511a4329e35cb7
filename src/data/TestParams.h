#pragma once
// The records that cross between a running test, its window and the test
// tables. Stored forms are written field by field (little-endian), never as
// raw memory.
#include <cstdint>
#include <type_traits>

namespace TestParams {

// One sample per elapsed second of a run.
struct TestData {
    int32_t Second = 0;  // elapsed whole seconds; 0 in the initial sample
    int32_t HeartRate = 0;
    int32_t Power = 0;
    int32_t Force = 0;
    int32_t Rpm = 0;  // cadence

    friend bool operator==(const TestData&, const TestData&) = default;
};

// A message a test step queues for its window.
struct Message {
    int32_t Code = 0;
    int32_t Value = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

static_assert(sizeof(TestData) == 20 && std::is_trivially_copyable_v<TestData>);
static_assert(sizeof(Message) == 8 && std::is_trivially_copyable_v<Message>);

}  // namespace TestParams
