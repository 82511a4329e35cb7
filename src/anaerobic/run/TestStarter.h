#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "anaerobic/link/BikeObserver.h"

class BikeInterface;
class StartTimingTarget;

// Starts a bout without the test leader's hand. It watches the flywheel
// pulses (as the reader's first observer): once the mean cadence over the
// last four flywheel revolutions reaches the threshold, it drops the brake
// load, again at every such pulse until the bike reports its start event,
// which has the bout timed once per arming. A threshold of 0 or below turns
// the watch off; a threshold of exactly 3 ("initially down") starts the
// timing itself at the drop.
//
// The pulses and events come on the reader thread, Arm on the GUI thread.
class TestStarter : public BikeObserver {
public:
    // Neither the target nor the link is owned. samplingVariable: pedal
    // revolutions per flywheel pulse x 10000 when the run began.
    TestStarter(StartTimingTarget& target, BikeInterface& link, int threshold, int samplingVariable);

    // The next start event times the bout, and the watch begins anew: the
    // cadences of the previous start are forgotten (the last pulse's stamp is kept).
    void Arm();

    void OnPulse(int timeStamp) override;
    void OnBeat(int timeStamp) override;
    void OnEvent(int value) override;

private:
    StartTimingTarget& target_;
    BikeInterface& link_;
    const int threshold_;
    const int magnets_;
    std::atomic<bool> armed_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> forgetHistory_{false};
    // Touched by the reader thread only.
    std::int32_t lastPulse_ = 0;
    std::int16_t mean_ = 0;
    std::vector<int> history_;
};
