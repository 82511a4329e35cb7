#pragma once

// The aerobic test run last, which the aerobic tests button runs again. The
// values are the codes stored as "LastTestType" in the settings files.
enum class LastTest : int {
    Astrand = 2,
    WHO = 3,
    YMCA = 4,
    Custom = 5,
    Manual = 6,
    PWC = 7,
    Incremental = 17,
};
