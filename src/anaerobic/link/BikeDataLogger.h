#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anaerobic/link/BikeObserver.h"
#include "anaerobic/runframe/Mutex.h"

// Records the raw time stamps of a bout: every flywheel pulse into the pulse
// log and every heart beat into the beat log, in arrival order, while logging.
// Where the bout starts, both logs get one marker per arming: -1 followed by
// the bike's start value when the bike's start event marks it (automatic
// start), or -2 alone when the start is marked by hand.
//
// Every operation holds the logger's mutex from start to end and calls
// nothing while it holds it, so it may be taken inside any other lock.
class BikeDataLogger : public BikeObserver {
public:
    static constexpr std::int32_t kEventMarker = -1;
    static constexpr std::int32_t kManualMarker = -2;

    BikeDataLogger();

    // Starts logging when not logging; the logs are not emptied. While
    // logging it changes nothing, not even the kind of start.
    void Arm(bool autoStart);
    void Stop();
    // Empties both logs; logging stays as it was.
    void Clear();
    // -2 into both logs, once per arming, while logging.
    void MarkManualStart();
    // Copies of both logs; the logger keeps its own.
    void GetLogs(std::vector<std::int32_t>& pulses, std::vector<std::int32_t>& beats) const;

    void OnPulse(int timeStamp) override;
    void OnBeat(int timeStamp) override;
    // With an automatic start, the first event of an arming marks the start.
    void OnEvent(int value) override;

private:
    std::unique_ptr<Mutex> mutex_;
    std::vector<std::int32_t> pulses_;
    std::vector<std::int32_t> beats_;
    bool logging_ = false;
    bool autoStart_ = false;
    bool startMarked_ = false;
};
