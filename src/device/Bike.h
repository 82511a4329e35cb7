#pragma once

class TesvalInterface;

// The watts the ergometer is given for a workload in kpm/min: whole watts, truncated.
constexpr int KpmToWatts(int kpmPerMinute) { return kpmPerMinute / 6; }

// An ergometer as the tests see it: the latest readings, and commands that
// are queued and return at once.
class Bike {
public:
    // The link is usable (or the ergometer answered in its special mode).
    bool Connected = false;
    // The ergometer answered only in its special command mode.
    bool SpecialMode = false;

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
