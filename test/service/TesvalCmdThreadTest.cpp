/*
 * Plays an ergometer's power-up against the thread that waits for it on a simulated port. The
 * device's query ESC[c is answered with ESC[?1;, its prompt ">" brings "env cmdtype", and the
 * digit in the reply is reported as the command type; the state moves from AwaitingQuery through
 * QueryAnswered and TypeAsked to TypeRead. What counts is what one read brings, so SentBytes paces
 * the bytes by the thread's pass counter. The reports come from another thread and are collected
 * under a lock. Simulator and recorder are declared before the thread, so that they outlive it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "ServiceTestSupport.h"
#include "service/ComPortConnection.h"
#include "service/TesvalCmdThread.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;

namespace {

// In the form RecordingReports stores it: "status " and then the text.
constexpr char kFound[] = "status Ergometer Found - Reading current command mode...";

// Records the reports, from whichever thread they come.
class RecordingReports : public TesvalCmdReports {
public:
    void SetProgress(int position) override { Add("progress " + std::to_string(position)); }
    void SetStatusText(const std::string& text) override { Add("status " + text); }
    void SetWaiting(bool on) override { Add(on ? "waiting on" : "waiting off"); }
    void ErgometerFound(TesvalCmdThread& thread) override { Add("found COM" + std::to_string(thread.PortNumber())); }
    void CommandTypeRead(int type) override { Add("type " + std::to_string(type)); }

    // Recorded calls stay in the list and the condition is tested before the first wait, so a
    // report that came earlier counts too. False means kWaitLimit ran out.
    bool WaitFor(const std::string& call) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(
            lock, kWaitLimit, [&] { return std::find(calls_.begin(), calls_.end(), call) != calls_.end(); });
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        // A copy made under the lock, which the test can examine while the thread goes on
        // reporting.
        return calls_;
    }

private:
    void Add(const std::string& call) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        // Notified after the lock is released, so a woken waiter does not run straight into a held
        // mutex.
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

// An ergometer in another command type: silent to "id", echoing, and after a
// power cycle taking the terminal answer without a line end.
ergosim::Profile PoweringUp() {
    ergosim::Profile p = *ergosim::Profile::Named("special");
    p.terminalAnswerUnended = true;
    return p;
}

// Polls, because the pass counter and the byte count that tests wait for wake nobody when they
// change.
bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kWaitLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Counts what the simulator has put on the line, so a test knows when bytes
// are there to be read.
class SentBytes {
public:
    explicit SentBytes(ergosim::Simulator& sim) : sim_(sim) {
        sim.SetTrace([this](bool incoming, const std::string& bytes) {
            if (!incoming) sent_ += bytes.size();
        });
    }
    // The trace function holds `this`, so it must be taken out before this object goes; the
    // simulator lives longer.
    ~SentBytes() { sim_.SetTrace({}); }

    // Sends `bytes` and returns once `thread` has read them, in a read of their own.
    void SendAlone(const std::string& bytes, const TesvalCmdThread& thread) {
        // Taken before sending, or bytes counted at once would be waited for a second time.
        const size_t before = sent_;
        sim_.Send(bytes);
        ASSERT_TRUE(WaitUntil([&] { return sent_ >= before + bytes.size(); }));
        // With the counter at 7 the wait ends at 9: pass 8 may be the one that had already read,
        // pass 9 began after the bytes were there.
        const long passes = thread.Passes();
        // The pass under way may have read before the bytes came; the next one has them.
        ASSERT_TRUE(WaitUntil([&] { return thread.Passes() >= passes + 2; }));
    }

private:
    ergosim::Simulator& sim_;
    std::atomic<size_t> sent_{0};
};

// Everything the simulator received, once `expected` has arrived (or the wait gave up).
std::string Written(ergosim::Simulator& sim, const std::string& expected = "") {
    // With nothing expected there is no wait: the log is returned as it stands, which serves the
    // checks that nothing was written.
    if (!expected.empty()) sim.WaitForReceived(expected, kWaitLimit);
    return sim.ReceivedBytes();
}

TEST(TesvalCmdThread, AnswersThePowerUpReadsTheTypeAndWritesWhatIsQueued) {
    SimulatedErgometers ports({{5, PoweringUp()}});
    RecordingReports reports;
    {
        // The inner block ends the thread's life before the last check, which needs the port free
        // again.
        TesvalCmdThread thread(reports, 5);
        ASSERT_TRUE(thread.HasPort());
        EXPECT_FALSE(ComPortConnection().OpenCom("COM5")) << "the reset holds its port for itself";
        ports.At(5).PowerCycle();
        ASSERT_TRUE(reports.WaitFor("type 3"));
        EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeRead);
        EXPECT_EQ(Written(ports.At(5), "env cmdtype\n\r"), "\x1b[?1;env cmdtype\n\r");
        EXPECT_EQ(reports.Calls(), (std::vector<std::string>{"progress 0", "waiting on", kFound, "progress 1",
                                                             "found COM5", "type 3"}));

        // Clears the answers already checked, so that the next comparison sees only the queued
        // writes.
        ports.At(5).ClearLog();
        thread.QueueWrite("env cmdtype=1\n\r");
        thread.QueueWrite("save\n\r");
        thread.QueueWrite("reboot\n\r");
        // The stop is asked for right after queueing; all three writes must still go out, in their
        // order.
        thread.RequestStop();
        thread.Join();
        EXPECT_EQ(Written(ports.At(5), "reboot\n\r"), "env cmdtype=1\n\rsave\n\rreboot\n\r");
        EXPECT_EQ(ports.At(5).Env("cmdtype"), "1");
        EXPECT_EQ(ports.At(5).Reboots(), 1);
    }
    EXPECT_TRUE(ComPortConnection().OpenCom("COM5")) << "the port is closed with the thread";
}

TEST(TesvalCmdThread, RecognisesOnlyAQueryThatArrivesInOneRead) {
    SimulatedErgometers ports({{5, ProfileAnswering(std::nullopt)}});
    SentBytes line(ports.At(5));
    RecordingReports reports;
    TesvalCmdThread thread(reports, 5);
    line.SendAlone(">", thread);  // no prompt counts before the query was answered
    // A query split over two reads is not put together: the state stays and nothing is written.
    line.SendAlone("\x1b[", thread);
    line.SendAlone("c", thread);
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::AwaitingQuery);
    EXPECT_EQ(Written(ports.At(5)), "");

    line.SendAlone("\x1b[c", thread);
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::QueryAnswered);
    EXPECT_EQ(Written(ports.At(5), "\x1b[?1;"), "\x1b[?1;");
    line.SendAlone(">", thread);
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeAsked);
    EXPECT_EQ(Written(ports.At(5), "env cmdtype\n\r"), "\x1b[?1;env cmdtype\n\r");
}

TEST(TesvalCmdThread, QueryAndPromptInOneReadAskAtOnceAndALateDigitIsReportedAgain) {
    SimulatedErgometers ports({{5, ProfileAnswering(std::nullopt)}});
    SentBytes line(ports.At(5));
    RecordingReports reports;
    TesvalCmdThread thread(reports, 5);
    line.SendAlone("\x1b[c\r\n>", thread);
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeAsked);
    EXPECT_EQ(Written(ports.At(5), "env cmdtype\n\r"), "\x1b[?1;env cmdtype\n\r");

    // Without its digit the reply is reported as type -1, and the state stays at TypeAsked until
    // the "2" arrives.
    line.SendAlone("cmdtype=", thread);
    line.SendAlone("\r\n", thread);  // more passes on the same text report nothing new
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeAsked);
    line.SendAlone("2\r\n>", thread);
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeRead);
    // Kept in a variable because each call of Calls() returns a new vector, and both iterators
    // below must belong to the same one.
    const auto calls = reports.Calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()), (std::vector<std::string>{"type -1", "type 2"}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "type -1"), 1);
}

// A pass waits in poll() for input or, on a dead line, rests as long: the number
// of passes stays within the elapsed time over the poll interval.
void ExpectIdlePasses(const TesvalCmdThread& thread, ServiceTiming::ms poll) {
    const long before = thread.Passes();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(10 * poll);
    const long passes = thread.Passes() - before;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // At a poll of 20 ms the sleep lasts 200 ms, which allows 10 + 2 passes. The time is taken
    // after the count, so a sleep drawn out by a busy machine raises the limit as well.
    EXPECT_LE(passes, elapsed / poll + 2) << "the thread spins";
}

TEST(TesvalCmdThread, ASilentDeviceAVanishedPortAndAMissingPortLeaveTheThreadWaitingQuietly) {
    SimulatedErgometers ports({{5, ProfileAnswering(std::nullopt)}, {6, ProfileAnswering(std::nullopt)}});
    ServiceTiming timing = FastServiceTiming();
    timing.resetPoll = 20ms;
    // Must follow the simulated ergometers, which install the fast timing themselves, and precede
    // the threads that are to run with the slower poll.
    ScopedServiceTiming slowPoll(timing);
    RecordingReports silentReports, vanishedReports, missingReports;
    TesvalCmdThread silent(silentReports, 5), vanished(vanishedReports, 6), missing(missingReports, 9);
    EXPECT_TRUE(silent.HasPort());
    EXPECT_FALSE(missing.HasPort());
    // Cut off only now, so this thread loses a port it had been started on, while COM9 was absent
    // from the start.
    ports.At(6).Disconnect();

    for (const TesvalCmdThread* thread : {&silent, &vanished, &missing}) {
        SCOPED_TRACE(thread->PortNumber());
        ExpectIdlePasses(*thread, timing.resetPoll);
        EXPECT_EQ(thread->GetState(), TesvalCmdThread::AwaitingQuery);
    }
    // Neither the lost nor the missing port is reported: all three stop at the two opening
    // reports.
    for (RecordingReports* reports : {&silentReports, &vanishedReports, &missingReports})
        EXPECT_EQ(reports->Calls(), (std::vector<std::string>{"progress 0", "waiting on"}));
    EXPECT_EQ(Written(ports.At(5)), "");
    silent.RequestStop();
    silent.Join();
    // The thread has ended but its object lives to the end of the test, so the port is released
    // explicitly before it is opened again.
    silent.ClosePort();
    EXPECT_TRUE(ComPortConnection().OpenCom("COM5"));
}

}  // namespace
