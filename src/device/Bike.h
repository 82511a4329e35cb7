#pragma once
#include <atomic>

class TesvalInterface;

// The watts the ergometer is given for a workload in kpm/min: whole watts, truncated.
constexpr int KpmToWatts(int kpmPerMinute) { return kpmPerMinute / 6; }

// An ergometer as the tests see it: the latest readings, and commands that
// are queued and return at once.
class Bike {
public:
    // One complete reading: the four values of one exchange with the ergometer.
    struct Reading {
        int heartRate = 0;
        int power = 0;
        int rpm = 0;
        int force = 0;
    };

    // The link is usable (or the ergometer answered in its special mode). A
    // polled ergometer clears it while its link is lost and sets it again when
    // a reading comes; another thread may be reading it.
    std::atomic<bool> Connected{false};
    // The ergometer answered only in its special command mode.
    bool SpecialMode = false;

    // The latest complete reading, when it is recent enough to stand for now
    // (LinkTiming::readingLifetime); false when there is none: the ergometer
    // has not read yet, or its link failed. Nothing measured is made up.
    virtual bool GetReading(Reading& reading) = 0;
    // No complete reading has come for LinkTiming::linkLostAfter; false again
    // from the next one.
    virtual bool IsLinkLost() = 0;

    // Single values of the latest complete reading; 0 while there is none.
    virtual int GetState() = 0;
    virtual int GetRpm() = 0;
    virtual int GetPulse() = 0;
    virtual int GetPower() = 0;
    virtual int GetForce() = 0;
    virtual bool IsServoStateKnown() = 0;
    virtual bool IsServoOff() = 0;
    virtual void SetRpmRef(unsigned rpm) = 0;
    virtual void SetPower(unsigned watts) = 0;
    virtual void SetForce(unsigned force) = 0;
    virtual void SetPulseRef(unsigned bpm) = 0;
    virtual void RequestServoState() = 0;
    // Sent as KpmToWatts(kpmPerMinute) W.
    virtual void SetPowerKpm(unsigned kpmPerMinute) = 0;
    virtual void SetMetronomeLed(bool on) = 0;
    // The interface in use; null when no ergometer answered. While polling runs,
    // other threads may only call GetVersion and IsSpecialMode on it.
    virtual TesvalInterface* GetInterface() = 0;
    virtual ~Bike() = default;
};
