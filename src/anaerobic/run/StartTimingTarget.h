#pragma once

// Whoever times the bout: the automatic start hands it the moment the bout began.
class StartTimingTarget {
public:
    virtual ~StartTimingTarget() = default;
    virtual void StartTiming() = 0;
};
