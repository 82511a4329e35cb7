#pragma once
#include <cstdint>
#include <deque>
#include <mutex>

// What the polling thread sends to the ergometer; the values are the queue's own codes.
enum class ErgometerCommand : int {
    None = 0,
    RpmRef = 1,
    Power = 2,
    Force = 3,
    PowerKpm = 4,  // kpm/min, sent as watts
    MetronomeLed = 5,
    PulseRef = 6,
    ServoState = 7,  // asks whether the servo is off
};

// What the polling thread and the ergometer's users share: a first-in
// first-out queue of commands and the latest readings. Each operation holds
// the lock only for itself.
class TesvalData {
public:
    struct TesvalCommand {
        ErgometerCommand kind = ErgometerCommand::None;  // None when there was none
        int value = 0;
    };

    void AddCommand(ErgometerCommand kind, int value);
    TesvalCommand PopCommand();
    bool HasCommands() const;
    void SetReadings(int rpm, int pulse, int power, int force);
    void SetServoState(bool off);

    int GetRpm() const;
    int GetPulse() const;
    int GetPower() const;
    int GetForce() const;
    bool IsServoOff() const;
    bool IsServoStateKnown() const;
    std::uint8_t GetState() const;

private:
    mutable std::mutex mutex_;
    std::deque<TesvalCommand> commands_;
    std::uint8_t state_ = 0;
    bool servoOff_ = false;
    bool servoStateKnown_ = false;
    int pulse_ = 0;
    int power_ = 0;
    int rpm_ = 0;
    int force_ = 0;
};
