/*
 * Checks how SystemFactory picks a timer: the precise ThreadTimer first, and the fallback creator
 * when that one refuses the interval. Each test installs its creators through a
 * ScopedFactoryCreators object and uses 0 as the refused interval. The tasks only count their
 * runs, which shows whether a task survived the refusal.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "anaerobic/SystemFactory.h"
#include "anaerobic/ThreadTimer.h"
#include "support/ScopedFactoryCreators.h"

namespace {

class Counting : public Task {
public:
    explicit Counting(int& runs) : runs_(runs) {}
    void Run() override { ++runs_; }

private:
    // A reference, because the timer takes the task over; the counter must outlive both.
    int& runs_;
};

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
    creators.fallbackTimer = [](std::unique_ptr<Task>&& task,
                                std::uint32_t intervalMs) -> std::unique_ptr<Timer> {
        return std::make_unique<Fallback>(std::move(task), intervalMs);
    };
    ScopedFactoryCreators installed(creators);
    int runs = 0;

    const std::unique_ptr<Timer> precise =
        SystemFactory::Instance().CreateTimer(std::make_unique<Counting>(runs), 1000);
    EXPECT_NE(dynamic_cast<ThreadTimer*>(precise.get()), nullptr);

    const std::unique_ptr<Timer> fallback =
        SystemFactory::Instance().CreateTimer(std::make_unique<Counting>(runs), 0);
    // ASSERT rather than EXPECT, since Fire below would otherwise be called on a null pointer.
    ASSERT_NE(dynamic_cast<Fallback*>(fallback.get()), nullptr);
    fallback->Fire();
    // Exactly one run: the refused task reached the fallback intact, and the precise timer has not
    // run its own.
    EXPECT_EQ(runs, 1);
}

TEST(SystemFactory, WithoutAFallbackTheTimersErrorPassesOn) {
    ScopedFactoryCreators installed(SystemFactory::CoreCreators());
    int runs = 0;
    EXPECT_THROW(SystemFactory::Instance().CreateTimer(std::make_unique<Counting>(runs), 0),
                 Timer::EIntervalOutOfRange);
    // The core creators alone supply no test view either.
    EXPECT_THROW(SystemFactory::Instance().CreateTestView(), std::logic_error);
}
