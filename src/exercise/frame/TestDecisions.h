#pragma once
// The choices a running test makes from the program's settings: whether a
// one-minute cool-down follows and whether the Åstrand test's automatic
// workload control runs. A run window leaves both open, so the settings are
// read at the moment of the decision; a caller with choices of its own (the
// multi-ergometer test) fixes them for the test.
#include <optional>

struct TestDecisions {
    std::optional<bool> cooldown;
    std::optional<bool> automaticAstrand;

    bool Cooldown() const;
    bool AutomaticAstrand() const;
};
