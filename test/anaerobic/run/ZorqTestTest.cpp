// The bout's state machine with hand-fired ticks: what each operation accepts,
// what the observers hear, and what the logger is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anaerobic/link/BikeDataLogger.h"
#include "anaerobic/run/ZorqTest.h"
#include "anaerobic/runframe/RecursiveMutex.h"
#include "support/HandFiredTimers.h"

namespace {

// Writes "state 2" and "tick 0" into a shared list.
class EventList : public TestObserver {
public:
    // The list is held by reference, so it must outlive the observer. Several observers can write
    // into one list, which then shows the order in which they were called, and the name prefix
    // tells them apart.
    explicit EventList(std::vector<std::string>& heard, std::string name = {}) : heard_(heard), name_(name) {}
    void OnStateChanged(int state) override { heard_.push_back(name_ + "state " + std::to_string(state)); }
    void OnTick(std::int16_t seconds) override {
        heard_.push_back(name_ + "tick " + std::to_string(seconds));
    }

private:
    std::vector<std::string>& heard_;
    std::string name_;
};

class ZorqTestMachine : public testing::Test {
protected:
    // Builds a new machine and replaces the fixture's previous one, so a reference from an earlier
    // call is dead afterwards. The observer is attached only after construction and therefore
    // misses what the constructor does. Successive machines share the logger, the mutex and the
    // heard list.
    ZorqTest& Machine(bool autoStart = true) {
        machine_ = std::make_unique<ZorqTest>(logger, autoStart, mutex_);
        machine_->Attach(observer);
        return *machine_;
    }
    // Takes the front of the timer list, which suits tests that build a single machine.
    HandFiredTimer& BoutTimer() { return *timers.Timers().front(); }
    // GetLogs fills both lists, and the beats are dropped because these tests look only at pulses.
    std::vector<std::int32_t> Pulses() const {
        std::vector<std::int32_t> pulses, beats;
        logger.GetLogs(pulses, beats);
        return pulses;
    }
    // Drives a new machine to the state.
    ZorqTest& MachineIn(ZorqTestState state) {
        // Later steps rely on Ready being the state after construction. Stopped and Interrupted
        // are reached straight from Armed, without a start.
        ZorqTest& m = Machine();
        if (state == Ready) return m;
        m.Arm();
        if (state == Armed) return m;
        if (state == Stopped || state == Interrupted) {
            state == Stopped ? m.Stop() : m.Interrupt();
            return m;
        }
        // With a duration of 1, a single tick takes the running bout to Finished, and without that
        // tick it stays Running. The other states keep the default duration.
        m.SetDuration(1);
        m.Start();
        if (state == Finished) timers.Tick();
        return m;
    }

    HandFiredTimers timers;
    BikeDataLogger logger;
    std::vector<std::string> heard;
    EventList observer{heard};

private:
    // Members are destroyed in reverse order, so the machine goes first, while the mutex, logger,
    // observer and timers still exist.
    RecursiveMutex mutex_;
    std::unique_ptr<ZorqTest> machine_;
};

}  // namespace

TEST_F(ZorqTestMachine, ACompleteBoutIsHeardInOrderAndEndsAtItsDuration) {
    ZorqTest& m = Machine();
    EXPECT_EQ(m.State(), Ready);
    EXPECT_EQ(m.Duration(), 30);
    EXPECT_TRUE(heard.empty()) << "the constructor's reset has nobody to tell";
    ASSERT_EQ(timers.Timers().size(), 1u);
    EXPECT_EQ(BoutTimer().Interval(), 1000u);

    ASSERT_TRUE(m.SetDuration(2));
    ASSERT_TRUE(m.Arm());
    // The second Arm is refused and must leave no event, which the full list below confirms by
    // holding "state 2" once.
    EXPECT_FALSE(m.Arm());
    ASSERT_TRUE(m.Start());
    EXPECT_TRUE(BoutTimer().Running());
    timers.Tick();
    timers.Tick();
    EXPECT_EQ(m.State(), Finished);
    EXPECT_FALSE(BoutTimer().Running());
    timers.Tick();  // a tick after the end does nothing
    // Start itself tells "tick 0" after the state change, before the timer has fired. With a
    // duration of 2, the second firing tells "tick 2" and only then the end, "state 4".
    EXPECT_EQ(heard,
              (std::vector<std::string>{"state 2", "state 3", "tick 0", "tick 1", "tick 2", "state 4"}));
    EXPECT_EQ(m.Ticks(), 2);
}

TEST_F(ZorqTestMachine, EachOperationIsRefusedOutsideItsStatesWithoutAWord) {
    struct Case {
        ZorqTestState from;
        bool arm, start, stop, interrupt, reset, setDuration;
    };
    // Each row gives a starting state and whether each operation is accepted there, in the order
    // of the fields above.
    const Case cases[] = {
        {Ready, true, false, false, false, true, true},
        {Armed, false, true, true, true, false, true},
        {Running, false, false, true, true, false, false},
        {Finished, false, false, false, false, true, true},
        {Stopped, false, false, false, false, true, true},
        {Interrupted, false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.from));
        using Op = bool (ZorqTest::*)();
        const std::pair<Op, bool> ops[] = {{&ZorqTest::Arm, c.arm},
                                           {&ZorqTest::Start, c.start},
                                           {&ZorqTest::Stop, c.stop},
                                           {&ZorqTest::Interrupt, c.interrupt},
                                           {&ZorqTest::Reset, c.reset}};
        for (const auto& [op, accepted] : ops) {
            // Every operation gets a new machine, because an accepted one would change the state
            // for the next. The clear drops the events made on the way to that state.
            ZorqTest& m = MachineIn(c.from);
            heard.clear();
            EXPECT_EQ((m.*op)(), accepted);
            if (!accepted) {
                EXPECT_EQ(m.State(), c.from);
                EXPECT_TRUE(heard.empty());
            }
        }
        ZorqTest& m = MachineIn(c.from);
        EXPECT_EQ(m.SetDuration(60), c.setDuration);
        // Running is the only row that refuses a new duration, and MachineIn set it to 1 there,
        // hence the 1.
        EXPECT_EQ(m.Duration(), c.setDuration ? 60 : 1);
    }
}

TEST_F(ZorqTestMachine, TheDurationStaysWithinOneToSixThousandSeconds) {
    ZorqTest& m = Machine();
    EXPECT_FALSE(m.SetDuration(0));
    EXPECT_FALSE(m.SetDuration(6001));
    EXPECT_FALSE(m.SetDuration(-5));
    // Refused values leave the default of 30 untouched.
    EXPECT_EQ(m.Duration(), 30);
    EXPECT_TRUE(m.SetDuration(6000));
    EXPECT_TRUE(m.SetDuration(1));
}

TEST_F(ZorqTestMachine, ResetEmptiesTheLogsAndTellsReadyAgain) {
    ZorqTest& m = Machine(false);
    m.Arm();
    // This pulse arrives before Start and is still logged, since arming is enough for logging.
    // Starting by hand then puts the marker between the 100 and the 200.
    logger.OnPulse(100);
    m.Start();
    logger.OnPulse(200);
    m.Stop();
    ASSERT_EQ(Pulses(), (std::vector<std::int32_t>{100, BikeDataLogger::kManualMarker, 200}));
    heard.clear();
    ASSERT_TRUE(m.Reset());
    EXPECT_TRUE(Pulses().empty());
    EXPECT_EQ(m.Ticks(), 0);
    // Ready is state 1, and unlike Start, Reset tells no tick although the count goes back to 0.
    EXPECT_EQ(heard, std::vector<std::string>{"state 1"});
    EXPECT_TRUE(m.Reset()) << "ready is told again";
}

TEST_F(ZorqTestMachine, OnlyAStartByHandMarksTheLogs) {
    for (const bool autoStart : {false, true}) {
        ZorqTest& m = Machine(autoStart);
        m.Arm();
        logger.OnPulse(100);
        m.Start();
        const std::vector<std::int32_t> pulses = Pulses();
        // A start by hand leaves two entries, the pulse and the marker, while an automatic start
        // leaves only the pulse.
        EXPECT_EQ(pulses.size(), autoStart ? 1u : 2u);
        // Reset is refused while the bout runs, so Stop has to come first. Reset then empties the
        // logger that both passes share.
        m.Stop();
        m.Reset();
    }
}

TEST_F(ZorqTestMachine, AnInterruptedBoutStopsLoggingAndTickingAndIsNeverFinished) {
    ZorqTest& m = Machine();
    m.SetDuration(2);
    m.Arm();
    m.Start();
    logger.OnPulse(100);
    timers.Tick();
    ASSERT_TRUE(m.Interrupt());
    logger.OnPulse(200);
    // One tick of two was counted before the interrupt, so a bout still counting would finish on
    // the first of these. The list below therefore ends with "state 6", with no "tick 2" or "state
    // 4".
    timers.Tick();
    timers.Tick();
    EXPECT_EQ(m.State(), Interrupted);
    EXPECT_FALSE(BoutTimer().Running());
    EXPECT_EQ(Pulses(), std::vector<std::int32_t>{100});
    EXPECT_EQ(heard, (std::vector<std::string>{"state 2", "state 3", "tick 0", "tick 1", "state 6"}));
}

TEST_F(ZorqTestMachine, StopBeforeTheStartEndsWithoutATick) {
    ZorqTest& m = Machine();
    m.Arm();
    ASSERT_TRUE(m.Stop());
    timers.Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"state 2", "state 5"}));
    // The timer exists from construction but was never started, so the tick above had nothing to
    // tell.
    EXPECT_EQ(BoutTimer().Starts(), 0);
}

TEST_F(ZorqTestMachine, AnObserverAttachedTwiceHearsTwiceAndOneDetachRemovesBoth) {
    ZorqTest& m = Machine();
    EventList second(heard, "b ");
    m.Attach(second);
    m.Attach(second);
    m.Arm();
    // Observers are called in the order they were attached, and an observer has one call for each
    // time it was attached.
    EXPECT_EQ(heard, (std::vector<std::string>{"state 2", "b state 2", "b state 2"}));
    heard.clear();
    m.Detach(second);
    m.Detach(second);  // not there any more: nothing happens
    m.Stop();
    EXPECT_EQ(heard, std::vector<std::string>{"state 5"});
}

TEST_F(ZorqTestMachine, AnObserverDetachedDuringAWalkDoesNotEndItForTheOthers) {
    ZorqTest& m = Machine();
    EventList last(heard, "last ");
    // Removes itself from inside the callback, while the machine is still going through its
    // observers.
    struct Detacher : TestObserver {
        ZorqTest* machine = nullptr;
        void OnStateChanged(int) override { machine->Detach(*this); }
        void OnTick(std::int16_t) override {}
    } detacher;
    detacher.machine = &m;
    // The detacher sits between the fixture's observer and the last one. A walk upset by the
    // removal would skip or lose the one behind it, so "last state 2" is the entry that matters.
    m.Attach(detacher);
    m.Attach(last);
    m.Arm();
    EXPECT_EQ(heard, (std::vector<std::string>{"state 2", "last state 2"}));
}

TEST_F(ZorqTestMachine, ABoutWhoseTimerCannotStartStaysArmed) {
    // Works on a copy of the current creators and replaces only the timer's, so everything else is
    // created as before.
    SystemFactory::Creators throwing = SystemFactory::Instance().GetCreators();
    throwing.timer = [](std::unique_ptr<Task>&& task, std::uint32_t interval) -> std::unique_ptr<Timer> {
        struct Refusing : Timer {
            using Timer::Timer;
            void Start() override { throw ETimerInitError(); }
            void Stop() override {}
        };
        return std::make_unique<Refusing>(std::move(task), interval);
    };
    // Must come before Machine, because the machine creates its timer in its constructor.
    ScopedFactoryCreators refusing(throwing);
    ZorqTest& m = Machine(false);
    m.Arm();
    // Drops the "state 2" from arming, so an empty list afterwards shows that the failed start
    // told neither a state nor a tick.
    heard.clear();
    EXPECT_THROW(m.Start(), Timer::ETimerInitError);
    EXPECT_EQ(m.State(), Armed);
    EXPECT_TRUE(heard.empty());
    // The marker is written before the timer is started and is not taken back when that throws. No
    // pulse was fed in, so it is the only entry.
    EXPECT_EQ(Pulses(), std::vector<std::int32_t>{BikeDataLogger::kManualMarker}) << "the marker stays";
    EXPECT_TRUE(m.Stop()) << "the lock was released";
}
