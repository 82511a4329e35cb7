#pragma once
#include "exercise/frame/Test.h"

// The smallest test kind: it runs until the user stops it.
class OpenEndedTest : public ::Test {
public:
    using ::Test::Test;
    bool IsInCooldown() override { return false; }

protected:
    bool BeginProtocol() override { return true; }
    bool StepSecond() override { return false; }
    TestParams::Message GetFinalStatus() override { return {TestMessageCode::TestFailed, 0}; }
};
