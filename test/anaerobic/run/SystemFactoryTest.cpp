/*
 * Checks which timer the factory hands out and how replaced creators come and go. The factory
 * tries the precise timer first; if that refuses the interval, the fallback creator gets the same
 * task, and without a fallback the error reaches the caller. The creators are process-wide, so
 * each test installs its own through a scoped object that puts the former ones back when it ends.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "anaerobic/run/SystemFactory.h"
#include "anaerobic/runframe/ThreadTimer.h"
#include "support/CountingTask.h"
#include "support/HandFiredTimers.h"
#include "support/ScopedFactoryCreators.h"

namespace {

// A timer that is only ever fired by hand, standing in for the window-side fallback.
class Fallback : public Timer {
public:
    using Timer::Timer;
    void Start() override {}
    void Stop() override {}
};

}  // namespace

TEST(SystemFactory, TheFallbackTimerGetsTheTaskThePreciseTimerRefused) {
    SystemFactory::Creators creators = SystemFactory::CoreCreators();
    // The task arrives by rvalue reference and is moved here, so the refused attempt must have
    // left it with the caller.
    creators.fallbackTimer = [](std::unique_ptr<Task>&& task,
                                std::uint32_t intervalMs) -> std::unique_ptr<Timer> {
        return std::make_unique<Fallback>(std::move(task), intervalMs);
    };
    ScopedFactoryCreators installed(creators);
    std::atomic<int> runs{0};

    const std::unique_ptr<Timer> precise =
        SystemFactory::Instance().CreateTimer(std::make_unique<CountingTask>(runs), 1000);
    EXPECT_NE(dynamic_cast<ThreadTimer*>(precise.get()), nullptr);

    // An interval of 0 is outside the precise timer's range.
    const std::unique_ptr<Timer> fallback =
        SystemFactory::Instance().CreateTimer(std::make_unique<CountingTask>(runs), 0);
    ASSERT_NE(dynamic_cast<Fallback*>(fallback.get()), nullptr);
    // Running the task proves that the fallback received it whole and not an emptied pointer.
    fallback->Fire();
    EXPECT_EQ(runs, 1);
}

TEST(SystemFactory, WithoutAFallbackTheTimersErrorPassesOn) {
    ScopedFactoryCreators installed(SystemFactory::CoreCreators());
    std::atomic<int> runs{0};
    EXPECT_THROW(SystemFactory::Instance().CreateTimer(std::make_unique<CountingTask>(runs), 0),
                 Timer::EIntervalOutOfRange);
    // The core creators make no view, so asking for one is a logic error and not a null result.
    EXPECT_THROW(SystemFactory::Instance().CreateTestView(), std::logic_error);
}

TEST(SystemFactory, HandFiredTimersStandInForEveryTimerWhileTheyLive) {
    std::atomic<int> runs{0};
    {
        // The block limits the life of the hand-fired timers; the timer made after it has to be a
        // precise one again.
        HandFiredTimers timers;
        std::unique_ptr<Timer> timer =
            SystemFactory::Instance().CreateTimer(std::make_unique<CountingTask>(runs), 1000);
        ASSERT_EQ(timers.Timers().size(), 1u);
        timers.Tick();
        EXPECT_EQ(runs, 0) << "not started";
        timer->Start();
        timers.Tick();
        // Two ticks fall between start and stop, and those before and after them do not count,
        // hence 2 runs.
        timers.Tick();
        timer->Stop();
        timers.Tick();
        EXPECT_EQ(runs, 2);
        // A destroyed timer takes itself off the list, so a later tick cannot reach it.
        timer.reset();
        EXPECT_TRUE(timers.Timers().empty());
    }
    const std::unique_ptr<Timer> precise =
        SystemFactory::Instance().CreateTimer(std::make_unique<CountingTask>(runs), 1000);
    EXPECT_NE(dynamic_cast<ThreadTimer*>(precise.get()), nullptr) << "the creators before them are back";
}
