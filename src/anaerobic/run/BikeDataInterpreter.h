#pragma once
#include <cstdint>

#include "anaerobic/link/BikeObserver.h"

class TestView;

// The live cadence and heart rate of the run: at every flywheel pulse the
// cadence from the interval to the previous pulse, with the heart rate of the
// last accepted beat, goes to the view. Only the reader thread touches it, and
// it is never reset: its stamps carry over from bout to bout.
class BikeDataInterpreter : public BikeObserver {
public:
    // The view is not owned. samplingVariable: pedal revolutions per flywheel
    // pulse x 10000 (the settings' value when the run began).
    BikeDataInterpreter(TestView& view, int samplingVariable);

    void OnPulse(int timeStamp) override;
    void OnBeat(int timeStamp) override;
    void OnEvent(int value) override;

private:
    TestView& view_;
    const int samplingVariable_;
    std::uint32_t lastPulse_ = 0;
    std::uint32_t lastBeat_ = 0;
    int cadence_ = 0;
    int heartRate_ = 0;
    int lastCadence_ = 0;
};
