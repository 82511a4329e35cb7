/*
 * Runs the reset of an ergometer's command type against a simulated port and records the calls it
 * makes on its view. After Start the device speaks first: its power-up query is answered, the
 * current type is read and shown, and only then is a new type accepted, written, saved and
 * followed by a reboot. The tests compare the bytes on the wire with the sequence of view calls,
 * and check that the port is held during the reset and released afterwards. One test runs the
 * turns of the thread object itself to control what a single read contains.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "device/ComPortConnection.h"
#include "device/TesvalCmdCtrl.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"

using namespace std::chrono_literals;

namespace {

// Records what the reset shows, from whichever thread it comes.
class RecordingCmdView : public TesvalCmdView {
public:
    void SetProgress(int position) override { Add("progress " + std::to_string(position)); }
    void SetStatusText(const std::string& text) override { Add("status " + text); }
    void SetWaiting(bool on) override { Add(on ? "waiting on" : "waiting off"); }
    void SetChoiceEnabled(bool on) override { Add(on ? "choice on" : "choice off"); }
    void SetCommandType(int type) override { Add("type " + std::to_string(type)); }
    void CloseDialog() override { Add("close"); }

    // Counts matching calls since the view was made, not since this wait began, so a call that
    // came earlier satisfies it at once. A repeated call therefore needs its total in times. False
    // means the limit ran out.
    bool WaitFor(const std::string& call, size_t times = 1) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kWaitLimit, [&] {
            return static_cast<size_t>(std::count(calls_.begin(), calls_.end(), call)) >= times;
        });
    }
    // Returns a copy, so the caller can search it while the other thread goes on adding.
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls_;
    }

private:
    void Add(const std::string& call) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
        }
        // Notifies after the inner block has released the mutex, so a woken waiter does not block
        // on it straight away.
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

class CommandModeReset : public ::testing::Test {
protected:
    // The expected status texts are looked up in the same table the reset shows them from, so it
    // has to be loaded before a test runs.
    void SetUp() override { ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml")); }
    static std::string Text(const char* section, const char* key) { return TextCtrl::Instance().GetText(section, key); }
};

}  // namespace

TEST_F(CommandModeReset, AnswersThePowerUpReadsTheTypeAndWritesTheNewOne) {
    auto profile = *ergosim::Profile::Named("special");
    profile.cmdtypeDigitDelay = 300ms;  // "cmdtype=" first, the digit later
    SimulatedPort port(profile);
    RecordingCmdView view;
    {
        // The inner scope ends the controller before the calls are read for the last time, so
        // nothing can be added to them then. The view is declared outside and outlives it.
        TesvalCmdCtrl ctrl(5, view, FastDeviceToolTiming());
        ctrl.Start();
        EXPECT_FALSE(ctrl.SendCommandType(1)) << "nothing has answered yet";
        port.sim.PowerCycle();
        ASSERT_TRUE(port.sim.WaitForReceived("\x1b[?1;\r\n", kWaitLimit));
        ASSERT_TRUE(port.sim.WaitForReceived("env cmdtype\n\r", kWaitLimit));
        // The status comes twice: first with type -1, while only "cmdtype=" has arrived, then with
        // type 3 once the delayed digit is in. Waiting for the first alone would read the calls
        // too early.
        ASSERT_TRUE(view.WaitFor("status " + Text("TesvalCmdCtrl", "_SetNewCommand"), 2));
        const auto calls = view.Calls();
        // The comparison starts at the found message; what was shown while waiting for power-up is
        // left out.
        const auto found = std::find(calls.begin(), calls.end(), "status " + Text("TesvalCmdThread", "_ErgometerFound"));
        ASSERT_NE(found, calls.end());
        EXPECT_EQ(std::vector<std::string>(found, calls.end()),
                  (std::vector<std::string>{"status " + Text("TesvalCmdThread", "_ErgometerFound"), "progress 1",
                                            "waiting off", "choice on", "type -1",
                                            "status " + Text("TesvalCmdCtrl", "_SetNewCommand"), "choice on", "type 3",
                                            "status " + Text("TesvalCmdCtrl", "_SetNewCommand")}));

        // Forgets the bytes of the query phase, so the exact comparison below covers only the
        // change of type.
        port.sim.ClearLog();
        ASSERT_TRUE(ctrl.SendCommandType(1));
        ASSERT_TRUE(view.WaitFor("close"));
        EXPECT_EQ(port.sim.ReceivedBytes(), "env cmdtype=1\r\nsave\r\nreboot\r\n");
        EXPECT_EQ(port.sim.Env("cmdtype"), "1");
        EXPECT_EQ(port.sim.Reboots(), 1);
        // The port is free once the dialog is told to close: the thread ended before its port was closed.
        ComPortConnection again;
        EXPECT_TRUE(again.OpenCom(port.name));
    }
    const auto calls = view.Calls();
    const auto sending = std::find(calls.begin(), calls.end(), "status " + Text("TesvalCmdCtrl", "_SendingNewCommand"));
    ASSERT_NE(sending, calls.end());
    std::vector<std::string> expected = {"status " + Text("TesvalCmdCtrl", "_SendingNewCommand"), "choice off",
                                         "progress 0", "status " + Text("TesvalCmdCtrl", "_RebootingErgometer")};
    // "progress 0" is expected twice in a row of steps: once before the rebooting status and again
    // as the first of the ten steps 0 to 9 after it.
    for (int i = 0; i < 10; ++i) expected.push_back("progress " + std::to_string(i));
    expected.push_back("close");
    // The echo of the new type is not offered as a choice again.
    EXPECT_EQ(std::vector<std::string>(sending, calls.end()), expected);
}

TEST_F(CommandModeReset, QueryAndPromptInOneChunkAskForTheTypeInTheSameTurn) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    RecordingCmdView view;
    DeviceToolTiming timing;
    timing.resetPoll = 300ms;  // long enough that the chunk arrives in one read
    TesvalCmdCtrl ctrl(5, view, timing);
    // Start is not called here. The test calls Turn itself, so it decides which bytes are waiting
    // when a turn reads.
    TesvalCmdThread& thread = *ctrl.Threads().front();
    port.sim.Send("\x1b[c>");
    thread.Turn();
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeAsked);
    // Both answers must be adjacent and in this order, the reply to the query before the question
    // for the type.
    EXPECT_TRUE(port.sim.WaitForReceived("\x1b[?1;\r\nenv cmdtype\n\r", kWaitLimit));

    port.sim.Send("cmdtype=x\r\n");  // not a digit: nothing to select yet
    thread.Turn();
    EXPECT_EQ(thread.GetState(), TesvalCmdThread::TypeAsked);
    EXPECT_TRUE(view.WaitFor("type -1"));
}

TEST_F(CommandModeReset, AbortBeforeAnyAnswerFreesThePortAtOnce) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    RecordingCmdView view;
    {
        TesvalCmdCtrl ctrl(5, view);
        ctrl.Start();
        ASSERT_TRUE(ctrl.Threads().front()->HasPort());
        ComPortConnection second;
        EXPECT_FALSE(second.OpenCom(port.name)) << "the reset holds the port for itself";
    }
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name));
    // The exact list also shows that ending the reset early tells the view nothing more, not even
    // to close.
    EXPECT_EQ(view.Calls(), (std::vector<std::string>{"progress 0", "waiting on"}));
}

TEST_F(CommandModeReset, APortThatCannotBeOpenedLeavesTheThreadWaiting) {
    SimulatedPort port;
    RecordingCmdView view;
    TesvalCmdCtrl ctrl(9, view);  // no COM9 on this machine's registry view
    ctrl.Start();
    // Start returns normally although the port is missing; the failure shows only in HasPort and
    // in the refused command.
    EXPECT_FALSE(ctrl.Threads().front()->HasPort());
    EXPECT_FALSE(ctrl.SendCommandType(0));
}
