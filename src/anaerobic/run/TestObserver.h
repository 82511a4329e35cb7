#pragma once
#include <cstdint>

// Hears the bout state machine: its state (1 ready, 2 armed, 3 running,
// 4 finished, 5 stopped, 6 interrupted) and the seconds elapsed in the
// running bout. Called on whatever thread changed the state or ticked the bout.
class TestObserver {
public:
    virtual ~TestObserver() = default;
    virtual void OnStateChanged(int state) = 0;
    virtual void OnTick(std::int16_t seconds) = 0;
};
