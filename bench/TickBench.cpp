// How late the test tick fires: CIxoTimerDriver on the main thread's event
// loop, and the anaerobic bout's ThreadTimer on a thread of its own, against a
// thread that sleeps with clock_nanosleep(TIMER_ABSTIME) to the same due
// times, all three running over the same span.
// Usage: tesval_bench_tick [--seconds n] [--interval ms]
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "LatenessFloor.h"
#include "anaerobic/runframe/ThreadTimer.h"
#include "exercise/frame/ui/IxoTimerDriver.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Lateness;
using bench::MsLate;
using bench::SleepingThread;
using bench::Summary;

// Notes how late each of its runs comes against its own schedule.
class LatenessTask : public Task {
public:
    LatenessTask(std::vector<double>& late, std::chrono::milliseconds interval, int ticks)
        : late_(late), interval_(interval), ticks_(ticks) {}
    void Start(Clock::time_point start) { start_ = start; }
    void Run() override {
        if (static_cast<int>(late_.size()) < ticks_)
            late_.push_back(MsLate(start_ + static_cast<int>(late_.size() + 1) * interval_));
    }

private:
    std::vector<double>& late_;
    std::chrono::milliseconds interval_;
    int ticks_;
    Clock::time_point start_;
};

}  // namespace

int main(int argc, char* argv[]) {
    int seconds = 60, intervalMs = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--seconds") seconds = std::atoi(argv[i + 1]);
        else if (arg == "--interval") intervalMs = std::atoi(argv[i + 1]);
    }
    if (seconds <= 0 || intervalMs <= 0) {
        std::fprintf(stderr, "usage: %s [--seconds n] [--interval ms]\n", argv[0]);
        return 2;
    }
    QCoreApplication application(argc, argv);
    const std::chrono::milliseconds interval(intervalMs);
    const int ticks = seconds * 1000 / intervalMs;

    std::vector<double> driverLate;
    driverLate.reserve(static_cast<size_t>(ticks));
    // The schedule starts when the driver is built, a few microseconds after
    // `start`: the driver's figures err on the early side by that much.
    const Clock::time_point start = Clock::now();
    CIxoTimerDriver driver(false,
                           [&] {
                               driverLate.push_back(
                                   MsLate(start + static_cast<int>(driverLate.size() + 1) * interval));
                               if (static_cast<int>(driverLate.size()) == ticks) application.quit();
                           },
                           intervalMs);
    std::vector<double> floorLate;
    std::thread floorThread([&] { floorLate = SleepingThread(start, interval, ticks); });
    std::vector<double> threadLate;
    threadLate.reserve(static_cast<size_t>(ticks));
    auto task = std::make_unique<LatenessTask>(threadLate, interval, ticks);
    LatenessTask& lateness = *task;
    auto threadTimer = std::make_unique<ThreadTimer>(std::move(task), static_cast<std::uint32_t>(intervalMs));
    // Its schedule begins inside Start, a few microseconds after this reading: its
    // figures err on the early side by that much.
    lateness.Start(Clock::now());
    threadTimer->Start();
    application.exec();
    floorThread.join();
    threadTimer.reset();  // joins its thread: the figures are complete

    std::printf("tick, %d ticks of %d ms\n", ticks, intervalMs);
    bench::PrintHeader();
    const Lateness d = Summary(driverLate), f = Summary(floorLate);
    bench::Print("tick lateness p50", d.p50, f.p50, "ms");
    bench::Print("tick lateness p99", d.p99, f.p99, "ms");
    bench::Print("tick lateness max", d.max, f.max, "ms");
    bench::PrintLimit("tick p99 above the floor", d.p99 - f.p99, 1, "ms");
    const Lateness t = Summary(threadLate);
    bench::Print("thread timer lateness p50", t.p50, f.p50, "ms");
    bench::Print("thread timer lateness p99", t.p99, f.p99, "ms");
    bench::Print("thread timer lateness max", t.max, f.max, "ms");
    bench::PrintLimit("thread timer p99 above the floor", t.p99 - f.p99, 1, "ms");
    return 0;
}
