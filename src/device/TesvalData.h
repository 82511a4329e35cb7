#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "device/Bike.h"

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
// first-out queue of commands, the latest complete reading and the state of
// the link. Each operation holds the lock only for itself.
//
// A reading counts for `readingLifetime` after it came; the link counts as
// lost once no reading has come for `linkLostAfter`, counted from the last
// reading or, before the first, from the start (SetLinkTiming).
class TesvalData {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    struct TesvalCommand {
        ErgometerCommand kind = ErgometerCommand::None;  // None when there was none
        int value = 0;
    };
    // What the polling loop has done, for the console log and for tests.
    struct TurnCounts {
        long turns = 0;
        long failed = 0;  // turns without a complete reading
        long rests = 0;   // rests after a failed turn
    };

    // An empty clock means the steady clock.
    explicit TesvalData(Now now = {});

    void AddCommand(ErgometerCommand kind, int value);
    TesvalCommand PopCommand();
    bool HasCommands() const;
    void SetServoState(bool off);

    // Starts the link's clock: the link is lost when no reading comes within linkLostAfter.
    void SetLinkTiming(Clock::duration readingLifetime, Clock::duration linkLostAfter);
    // A turn that brought a complete reading: it is the latest, and the link is found.
    void SetReadings(int rpm, int pulse, int power, int force);
    // A turn that brought none. Answers whether the link is lost now.
    bool SetNoReading();
    void CountRest();

    bool GetReading(Bike::Reading& reading) const;
    bool IsLinkLost() const;
    TurnCounts Counts() const;
    // Single values of the current reading; 0 while there is none.
    int GetRpm() const;
    int GetPulse() const;
    int GetPower() const;
    int GetForce() const;
    bool IsServoOff() const;
    bool IsServoStateKnown() const;
    std::uint8_t GetState() const;

private:
    bool Current() const;  // called with the lock held

    Now now_;
    mutable std::mutex mutex_;
    std::deque<TesvalCommand> commands_;
    std::uint8_t state_ = 0;
    bool servoOff_ = false;
    bool servoStateKnown_ = false;
    Bike::Reading reading_;
    bool hasReading_ = false;
    Clock::time_point readingAt_{};
    Clock::time_point silentSince_{};
    Clock::duration readingLifetime_ = std::chrono::seconds(1);
    Clock::duration linkLostAfter_ = std::chrono::seconds(2);
    TurnCounts counts_;
};
