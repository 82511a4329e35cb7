#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "anaerobic/run/TestObserver.h"
#include "anaerobic/runframe/Mutex.h"
#include "anaerobic/runframe/Timer.h"

class BikeDataLogger;

// The state of a bout; the numbers travel unchanged to the run window.
// Interrupted: the link to the bike was lost while the bout was armed or ran,
// so what it logged is no complete bout.
enum ZorqTestState : int { Ready = 1, Armed = 2, Running = 3, Finished = 4, Stopped = 5, Interrupted = 6 };

// The state machine of one sprint bout: armed (the logger logs, the start is
// awaited), running (ticked once a second), then finished at its duration or
// stopped by hand, or interrupted when the link is lost; Reset makes it ready
// for the next bout. Every change and
// every elapsed second is told to the attached observers, in attachment
// order, on the thread that caused it and with the run's lock held.
//
// A refused operation returns false, changes nothing and tells nobody.
class ZorqTest {
public:
    static constexpr std::int16_t kDefaultDuration = 30;
    static constexpr std::int16_t kMaxDuration = 6000;
    static constexpr std::uint32_t kTickMs = 1000;

    // Neither the logger nor the run's lock is owned. autoStart: the bike's
    // start event marks the start in the logs; otherwise Start marks it.
    ZorqTest(BikeDataLogger& logger, bool autoStart, Mutex& runMutex);
    ~ZorqTest();
    ZorqTest(const ZorqTest&) = delete;
    ZorqTest& operator=(const ZorqTest&) = delete;

    bool Arm();
    // Timer::ETimerInitError when the bout's timer cannot start: the machine
    // stays armed (a manual start marker written just before stays logged).
    bool Start();
    bool Stop();
    // As Stop, for a bout whose link was lost.
    bool Interrupt();
    bool Reset();
    // 1 to 6000 s, in any state but Running.
    bool SetDuration(std::int16_t seconds);
    // An observer attached twice is told twice.
    void Attach(TestObserver& observer);
    // Removes every occurrence.
    void Detach(TestObserver& observer);
    // The timer's task calls it once a second; outside Running it does nothing.
    void Tick();

    ZorqTestState State() const;
    std::int16_t Duration() const;
    std::int16_t Ticks() const;

private:
    // Ends an armed or running bout as stopped or interrupted.
    bool End(ZorqTestState how);
    void NotifyState();
    void NotifyTick();

    BikeDataLogger& logger_;
    const bool autoStart_;
    Mutex& mutex_;
    std::unique_ptr<Timer> timer_;
    std::vector<TestObserver*> observers_;
    ZorqTestState state_ = Ready;
    std::int16_t duration_ = kDefaultDuration;
    std::int16_t ticks_ = 0;
};
