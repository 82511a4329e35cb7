#pragma once
#include "anaerobic/runframe/TimerTask.h"

class ZorqTest;

// The bout's once-a-second task: ticks its state machine.
class TestTickingTask : public TimerTask {
public:
    explicit TestTickingTask(ZorqTest& test) : test_(test) {}
    void Run() override;

private:
    ZorqTest& test_;
};
