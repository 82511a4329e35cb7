// The test controller over a fake bike line, hand-fired bout ticks, a link
// watch on a clock the test moves and a real database file: how each start
// type starts a bout, what a bout record holds, that a test is stored once,
// whatever the order of stops and saves, and that a lost link interrupts a bout.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/ZorqTestController.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "ergosim/Fault.h"
#include "ergosim/SprintStream.h"
#include "support/DataManagerFixture.h"
#include "support/FakeBikeLink.h"
#include "support/HandFiredTimers.h"
#include "support/RecordingTestView.h"
#include "support/ScopedSettings.h"
#include "support/SimulatedPort.h"
#include "support/SteppedClock.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

constexpr int kOneMagnetSampling = 2692;

// The GUI thread's queue as the test runs it.
class PostedWork {
public:
    // Other threads may post while the test thread runs or counts the work, so the queue is
    // guarded by the mutex.
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    void RunAll() {
        // Goes on until the queue is empty, which includes work posted by the work it runs.
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex_);
                if (work_.empty()) return;
                work = std::move(work_.front());
                work_.pop_front();
            }
            // Run with the lock released: the work may post again, and a second lock of this mutex
            // by the same thread would never return.
            work();
        }
    }
    std::size_t Waiting() const {
        std::lock_guard lock(mutex_);
        return work_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> work_;
};

// Builds a packet as the bike sends it: the kind, then the low 28 bits of the value in seven
// groups of four, highest first. 5000 is 0x1388 and becomes 0, 0, 0, 1, 3, 8, 8.
std::vector<std::uint8_t> Packet(std::uint8_t kind, std::uint32_t value) {
    std::vector<std::uint8_t> bytes{kind};
    for (int shift = 24; shift >= 0; shift -= 4)
        bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xF));
    return bytes;
}

// Runs a controller whose surroundings the test holds in its hand. Stamps go in through the line
// and reach the controller on its reader thread, ticks come from the hand-fired timers, and what
// the controller posts for the GUI waits until the test runs it. The clock that decides on a lost
// link moves only when a test advances it.
class ZorqController : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().SamplingVariable = kOneMagnetSampling;
        settings.PersonWeight = 80.0;
    }
    // The controller refers to the settings and the data manager, so it has to go while the
    // fixture is still whole.
    void TearDown() override { controller.reset(); }

    // A stored protocol of those brake weights, 2 s of work, started by the bike.
    CIxoTesvalZorqProtocol StoredProtocol(std::vector<double> weights, int brakeType = 0, int startType = 0) {
        CIxoTesvalZorqProtocol p;
        p.SetName("Sprints");
        p.BrakeWeights = std::move(weights);
        p.SetBrakeType(brakeType);
        p.SetWorkTime(2);
        p.SetRestTime(10);
        p.SetStartType(startType);
        p.SetRPMForAutoStart(80);
        return m->AddZorqProtocol(p);
    }
    ZorqTestController& Start(const CIxoTesvalZorqProtocol& protocol) {
        // The new controller gets a new, empty view, while the stamps run on from where they were.
        // It is built before the assignment would destroy an earlier one, so tests with several
        // runs reset the controller first.
        fedPulses_ = 0;  // the new controller's interpreter counts from none
        controller = std::make_unique<ZorqTestController>(*eva, protocol.StartType, settings, protocol, *m);
        return *controller;
    }

    // Pulses `count` apart by `ticks`, and how many the interpreter has seen once they are in.
    void FeedPulses(int count, std::uint32_t ticks) {
        for (int i = 0; i < count; ++i) {
            // The stamp moves before the packet is built, so it always stands at the last stamp
            // sent.
            stamp_ += ticks;
            line->Feed(Packet(BikeDataReader::kPulse, stamp_));
        }
        fedPulses_ += count;
    }
    // The event lies 100 ticks behind the last pulse without moving the stamp, so the next pulse
    // at 5000 ticks is still later and the log stays in order.
    void FeedEvent() { line->Feed(Packet(BikeDataReader::kEvent, stamp_ + 100)); }
    bool AllPulsesRead() {
        // The view gets one entry for each pulse, so its size tells how far the reader thread has
        // come.
        return WaitUntil([&] { return view->Data().size() >= fedPulses_; });
    }
    // The bike's start event between pulses, all of them read.
    void StartByTheBike() {
        // Three pulses, the marker with its stamp and three pulses again make the log of 8 entries
        // that later tests expect.
        FeedPulses(3, 5000);
        FeedEvent();
        FeedPulses(3, 5000);
        ASSERT_TRUE(AllPulsesRead());
    }
    // A 12-s bout of the protocol, started by the bike.
    ZorqTestController& StartTwelveSecondBout(std::vector<double> weights) {
        CIxoTesvalZorqProtocol protocol = StoredProtocol(std::move(weights));
        // Changed after storing, so the work time of 12 s applies to this run and not to the
        // stored row.
        protocol.SetWorkTime(12);
        ZorqTestController& run = Start(protocol);
        EXPECT_TRUE(run.StartBout());
        StartByTheBike();
        return run;
    }
    // 28800 ticks are half a second, a heart rate of 120. Beats and pulses share the stamp, which
    // keeps both kinds in rising order.
    void FeedBeat() { line->Feed(Packet(BikeDataReader::kBeat, stamp_ += 28800)); }
    // The reader thread has handed on everything fed and looked at the link after it.
    bool ReaderCaughtUp() {
        if (!WaitUntil([&] { return line->Drained(); })) return false;
        // An empty line only shows that the last byte was taken. A further read shows that the
        // reader has finished with that packet and come round again.
        const std::size_t reads = line->Reads();
        return WaitUntil([&] { return line->Reads() > reads; });
    }
    // One second of a running bout in which the bike sent a heart beat.
    void SecondWithABeat() {
        // The beat must be handled before the clock moves. The silence then never exceeds one
        // second, however long the bout lasts.
        FeedBeat();
        ASSERT_TRUE(ReaderCaughtUp());
        linkClock.Advance(std::chrono::seconds(1));
        timers.Tick();
    }
    // One bout started by the bike's event and ticked to its end; the end's
    // work runs as the GUI thread would run it.
    void RunBout(int workTime = 2) {
        // Needs an armed bout. The state is already finished after the last tick, but the bout's
        // record and any storing come with the work that waits for the GUI thread.
        StartByTheBike();
        ASSERT_EQ(controller->State(), Running);
        for (int i = 0; i < workTime; ++i) timers.Tick();
        ASSERT_EQ(controller->State(), Finished);
        gui.RunAll();
    }
    long long Rows(const std::string& table) { return Int("SELECT COUNT(*) FROM " + table); }

    ScopedSettings keepSettings;
    // Shared by the test and each link made over it, so the test can still feed and inspect the
    // line after a controller has given up its link.
    std::shared_ptr<FakeBikeLine> line = std::make_shared<FakeBikeLine>();
    SteppedClock linkClock;
    // These two point at objects owned through the pointers the creators return. They are set anew
    // for each controller and must not be used once it is gone.
    RecordingTestView* view = nullptr;
    RecordingTestUserInterface* ui = nullptr;
    PostedWork gui;
    // Declared after the line, the clock and the queue, because building the creators already uses
    // the clock. The timers follow so that their creator replaces the core one.
    ScopedFactoryCreators creators{FakeRun()};
    HandFiredTimers timers;
    CIxoTesvalZorqTestSettings settings{nullptr};
    std::unique_ptr<ZorqTestController> controller;

private:
    // Starts from the core creators and swaps what would need a window, a bike or real time. The
    // timer is left to the hand-fired timers.
    SystemFactory::Creators FakeRun() {
        SystemFactory::Creators c = SystemFactory::CoreCreators();
        c.testView = [this] {
            auto made = std::make_unique<RecordingTestView>();
            view = made.get();
            return made;
        };
        c.testUserInterface = [this] {
            auto made = std::make_unique<RecordingTestUserInterface>();
            ui = made.get();
            return made;
        };
        c.bikeInterface = [this] { return std::make_unique<FakeBikeLink>(line); };
        c.postToGui = [this](std::function<void()> work) { gui.Post(std::move(work)); };
        c.clock = linkClock.Get();
        return c;
    }

    std::uint32_t stamp_ = 1000;
    std::size_t fedPulses_ = 0;
};

}  // namespace

TEST_F(ZorqController, EachStartTypeStartsTheBoutItsOwnWay) {
    struct Case {
        int startType;
        int rpmForAutoStart;
        bool dropsLoad;
        bool startsItself;
    };
    // 70 rpm on one magnet: 13292 ticks between pulses.
    const Case cases[] = {
        {2, 80, false, false}, {2, 60, true, false}, {1, 80, true, false},
        {0, 80, false, false}, {3, 80, true, true},  {-1, 80, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start type " + std::to_string(c.startType) + " at " +
                     std::to_string(c.rpmForAutoStart));
        CIxoTesvalZorqProtocol protocol = StoredProtocol({7.5}, 0, c.startType);
        protocol.SetRPMForAutoStart(c.rpmForAutoStart);
        ZorqTestController& run = Start(protocol);
        ASSERT_TRUE(run.StartBout());
        // Counted after arming, so the comparison below sees just the drops that the pulses bring
        // about.
        const int drops = line->DropLoads();
        // Eight pulses exceed the four intervals that the starter averages on one magnet. About 70
        // rpm lies below the threshold of 80 and above that of 60, which separates the first two
        // cases.
        FeedPulses(8, 13292);
        ASSERT_TRUE(AllPulsesRead());
        EXPECT_EQ(line->DropLoads() > drops, c.dropsLoad);
        // The reader has handled all eight pulses by now, so a bout that starts itself is running
        // and any other still waits.
        EXPECT_EQ(run.State(), c.startsItself ? Running : Armed);
        if (!c.startsItself) {
            EXPECT_TRUE(run.StartTiming()) << "the Start button starts every bout";
            EXPECT_EQ(run.State(), Running);
        }
        // Ends this run's reader thread before the next controller takes over the same line.
        controller.reset();
    }
}

TEST_F(ZorqController, EveryBoutIsRecordedWithItsBrakeWeightAndTheTestIsStoredOnceAfterTheLast) {
    const CIxoTesvalZorqProtocol protocol = StoredProtocol({7.5, 8.0, 8.5});
    ZorqTestController& run = Start(protocol);
    ui->ScriptAnswer(true, "Sue", "after lunch");
    ASSERT_TRUE(run.StartBout());
    EXPECT_FALSE(run.StartBout()) << "already armed";
    EXPECT_FALSE(run.Restart()) << "a bout is armed";
    RunBout();
    ASSERT_TRUE(run.Restart());
    RunBout();
    // Two of three bouts are done, and a store here would mean that the controller does not wait
    // for the last one.
    EXPECT_EQ(Rows("TesvalZorqTests"), 0);
    ASSERT_TRUE(run.Restart());
    RunBout();

    EXPECT_EQ(ui->Asked(), 1);
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
    // The inner query sorts the rows before they are joined into one text. Execution numbers count
    // from 0, and the duration is the protocol's 2 s.
    EXPECT_EQ(Text("SELECT group_concat(ExecuteNumber || ':' || BrakeWeight || ':' || Duration, ' ') FROM "
                   "(SELECT * FROM TesvalZorqBouts ORDER BY ExecuteNumber)"),
              "0:7.5:2 1:8.0:2 2:8.5:2");
    CIxoTesvalZorqTest* stored = run.StoredTest();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Supervisor, "Sue");
    EXPECT_EQ(stored->AdditionalInfo, "after lunch");
    EXPECT_EQ(stored->PersonWeight, 80000.0);
    EXPECT_EQ(stored->TestDuration, 2);
    EXPECT_EQ(stored->SamplingMagnets, kOneMagnetSampling);
    EXPECT_EQ(stored->Protocol, &m->ZorqProtocols().back()) << "the listed protocol of the run's ID";
    // The bouts are read back from the database, so the checks below cover what was written and
    // not what the run still holds in memory.
    ASSERT_TRUE(m->LoadZorqBouts(*stored));
    ASSERT_EQ(stored->BoutCount(), 3u);
    for (const CIxoTesvalZorqBout& bout : stored->Bouts()) {
        EXPECT_EQ(bout.FlyWheelLog[3], -1) << "the bike's start marker";
        EXPECT_EQ(bout.FlyWheelLog.size(), 8u);
    }
    EXPECT_TRUE(view->Messages().empty());
}

TEST_F(ZorqController, ABrakeWeightInPercentIsTakenOfTheSettingsBodyWeight) {
    // Brake type 1 makes the 7.5 a percentage, and 7.5 percent of the settings' 80 kg is 6 kg. The
    // bout record holds kilograms in both cases.
    ZorqTestController& run = Start(StoredProtocol({7.5}, 1));
    ASSERT_TRUE(run.StartBout());
    RunBout();
    ASSERT_EQ(run.Test().BoutCount(), 1u);
    EXPECT_DOUBLE_EQ(run.Test().Bouts()[0].BrakeWeight, 6.0);
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
}

TEST_F(ZorqController, TheBodyWeightIsStoredInWholeGramsAsEntered) {
    // The grams are rounded, not cut: 74.9999 kg is 74999.9 g and becomes 75000. The comparison is
    // exact, so no binary fraction may remain after the conversion.
    const std::pair<double, double> cases[] = {
        {72.3, 72300.0}, {72.25, 72250.0}, {74.9999, 75000.0}, {80.0, 80000.0}, {0.0, 0.0}};
    for (const auto& [kilograms, grams] : cases)
        EXPECT_EQ(ZorqPersonWeightGrams(kilograms), grams) << kilograms;
}

TEST_F(ZorqController, ABoutWhoseLogsCannotBeFormattedIsNotKept) {
    ZorqTestController& run = Start(StoredProtocol({7.5, 8.0}));
    ASSERT_TRUE(run.StartBout());
    FeedEvent();  // a start without pulses around it
    ASSERT_TRUE(WaitUntil([&] { return run.State() == Running; }));
    timers.Tick();
    timers.Tick();
    // The ticks end the bout, but the logs are formatted in the posted work, so the failure and
    // its message appear only here.
    gui.RunAll();
    EXPECT_EQ(run.Test().BoutCount(), 0u);
    EXPECT_EQ(view->Messages(),
              std::vector<std::string>{TextCtrl::Instance().GetText("testcontroller", "_BoutFailed")});
}

TEST_F(ZorqController, SaveIncompleteAsksOnlyWhenABoutIsDone) {
    ZorqTestController& run = Start(StoredProtocol({7.5, 8.0}));
    ASSERT_TRUE(run.StartBout());
    ASSERT_TRUE(run.Stop());
    // A yes is ready, yet no question may be asked: the bout was stopped while armed and there is
    // nothing to save.
    prompts.ScriptYesNo({true});
    EXPECT_FALSE(run.SaveIncomplete());
    EXPECT_TRUE(prompts.YesNoQuestions().empty());
    EXPECT_EQ(Rows("TesvalZorqTests"), 0);
}

TEST_F(ZorqController, SavingTwiceInARestKeepsOneTest) {
    ZorqTestController& run = Start(StoredProtocol({7.5, 8.0}));
    ASSERT_TRUE(run.StartBout());
    RunBout();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(run.Stop()) << "the bout is over";
        prompts.ScriptYesNo({true});
        ASSERT_TRUE(run.SaveIncomplete());
    }
    const auto question = prompts.YesNoQuestions().back();
    EXPECT_EQ(question.text, TextCtrl::Instance().GetText("testcontroller", "_SaveIncomplete"));
    // No is the default, so confirming without reading does not store an incomplete test.
    EXPECT_FALSE(question.yesIsDefault);
    // The second save replaced the first instead of adding a test beside it.
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
    EXPECT_EQ(Rows("TesvalZorqBouts"), 1);
    prompts.ScriptYesNo({false});
    EXPECT_FALSE(run.SaveIncomplete());
}

TEST_F(ZorqController, AStoppedBoutIsArmedAgainAndTheTestIsRewrittenUnderItsID) {
    ZorqTestController& run = Start(StoredProtocol({7.5, 8.0}));
    ASSERT_TRUE(run.StartBout());
    RunBout();
    ASSERT_TRUE(run.Restart());
    // A complete start is logged before the stop, so the checks below can tell whether these
    // entries leak into the bout that is run again.
    FeedPulses(3, 5000);
    FeedEvent();
    FeedPulses(3, 5000);
    ASSERT_TRUE(AllPulsesRead());
    ASSERT_TRUE(run.Stop());
    EXPECT_EQ(run.State(), Stopped);
    prompts.ScriptYesNo({true});
    ASSERT_TRUE(run.SaveIncomplete());
    // Copied out, because the rewrite further down may leave the stored test in another object.
    const int id = run.StoredTest()->ID;
    const double created = run.StoredTest()->Created;
    EXPECT_EQ(Rows("TesvalZorqBouts"), 1) << "the stopped bout is not kept";

    // After a stop the same bout is armed again, which is why its record still gets execution
    // number 1 and the weight 8.0.
    ASSERT_TRUE(run.Restart());
    EXPECT_EQ(run.State(), Armed);
    RunBout();
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
    EXPECT_EQ(Int("SELECT ID FROM TesvalZorqTests"), id);
    EXPECT_EQ(run.StoredTest()->Created, created);
    EXPECT_EQ(Text("SELECT group_concat(ExecuteNumber || ':' || BrakeWeight, ' ') FROM "
                   "(SELECT * FROM TesvalZorqBouts WHERE TestID = " +
                   std::to_string(id) + " ORDER BY ExecuteNumber)"),
              "0:7.5 1:8.0");
    CIxoTesvalZorqTest* stored = run.StoredTest();
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(m->LoadZorqBouts(*stored));
    ASSERT_EQ(stored->BoutCount(), 2u);
    // With the six pulses and the marker of the stopped bout left in, the log would hold 16
    // entries.
    EXPECT_EQ(stored->Bouts()[1].FlyWheelLog.size(), 8u) << "the stopped bout's logs were emptied";
}

TEST_F(ZorqController, AFailedRewriteKeepsTheEarlierStore) {
    ZorqTestController& run = Start(StoredProtocol({7.5, 8.0}));
    ASSERT_TRUE(run.StartBout());
    RunBout();
    prompts.ScriptYesNo({true});
    ASSERT_TRUE(run.SaveIncomplete());
    // The trigger lets the test row through and fails at the bouts, the point where a rewrite has
    // already touched the earlier rows.
    Exec(
        "CREATE TRIGGER no_more_bouts BEFORE INSERT ON TesvalZorqBouts BEGIN SELECT RAISE(ABORT, 'full'); "
        "END");
    ASSERT_TRUE(run.Restart());
    RunBout();
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
    // One bout in the table means that the failed rewrite was undone as a whole, both the removal
    // of the old rows and the new test row.
    EXPECT_EQ(Rows("TesvalZorqBouts"), 1) << "the earlier bout is still there";
    ASSERT_NE(run.StoredTest(), nullptr);
    EXPECT_EQ(view->Messages(),
              std::vector<std::string>{TextCtrl::Instance().GetText("testcontroller", "_TestSaveFailed")});
}

TEST_F(ZorqController, ATestThatCannotBeStoredIsReported) {
    // Without the bouts' table the test row could be written alone; the check for zero rows below
    // shows that it does not stay behind.
    Exec("DROP TABLE TesvalZorqBouts");
    ZorqTestController& run = Start(StoredProtocol({7.5}));
    ASSERT_TRUE(run.StartBout());
    RunBout();
    EXPECT_EQ(run.StoredTest(), nullptr);
    EXPECT_EQ(Rows("TesvalZorqTests"), 0);
    EXPECT_EQ(view->Messages(),
              std::vector<std::string>{TextCtrl::Instance().GetText("testcontroller", "_TestSaveFailed")});
}

// What a failed store leaves is stored again as it was, the test information not asked anew.
TEST_F(ZorqController, ATestWhoseStoreFailedIsHeldUntilStoredAgain) {
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON TesvalZorqTests BEGIN SELECT RAISE(ABORT, 'full'); END");
    ZorqTestController& run = Start(StoredProtocol({7.5}));
    ui->ScriptAnswer(true, "Sue", "after lunch");
    ASSERT_TRUE(run.StartBout());
    RunBout();
    EXPECT_TRUE(run.Unstored());
    // Each failed attempt reports itself, which makes two messages with the one from the end of
    // the bout.
    EXPECT_FALSE(run.StoreAgain()) << "the cause is still there";
    EXPECT_TRUE(run.Unstored());
    EXPECT_EQ(view->Messages().size(), 2u);
    Exec("DROP TRIGGER refuse");
    EXPECT_TRUE(run.StoreAgain());
    EXPECT_FALSE(run.Unstored());
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
    EXPECT_EQ(Rows("TesvalZorqBouts"), 1);
    EXPECT_EQ(Text("SELECT Supervisor FROM TesvalZorqTests"), "Sue");
    // The supervisor and the remark were kept with the unstored test, so storing it again needs no
    // second question.
    EXPECT_EQ(ui->Asked(), 1);
}

TEST_F(ZorqController, TheLastBoutIsStoredWhenTheWindowClosesBeforeItsTurnCame) {
    ZorqTestController& run = Start(StoredProtocol({7.5}));
    ASSERT_TRUE(run.StartBout());
    FeedPulses(3, 5000);
    FeedEvent();
    FeedPulses(3, 5000);
    ASSERT_TRUE(AllPulsesRead());
    timers.Tick();
    timers.Tick();
    // The bout is over and its work is queued but has not run, the moment in which a closing
    // window could lose it.
    ASSERT_EQ(gui.Waiting(), 1u);
    // The destructor does the work itself, before the queue gets its turn.
    controller.reset();
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
    gui.RunAll();  // the queued call finds its controller gone
    // Still one test: the queued call neither stores a second time nor touches the destroyed
    // controller.
    EXPECT_EQ(Rows("TesvalZorqTests"), 1);
}

TEST_F(ZorqController, ABoutTimerThatCannotStartIsReportedAndTheBoutStaysArmed) {
    // Taken from the creators now installed, so the fake line, view and queue stay and just the
    // timer changes.
    SystemFactory::Creators refusing = SystemFactory::Instance().GetCreators();
    refusing.timer = [](std::unique_ptr<Task>&& task, std::uint32_t interval) -> std::unique_ptr<Timer> {
        struct Refusing : Timer {
            using Timer::Timer;
            // The timer is made without trouble and fails when started, so the controller meets
            // the error inside its start of the timing.
            void Start() override { throw ETimerInitError(); }
            void Stop() override {}
        };
        return std::make_unique<Refusing>(std::move(task), interval);
    };
    ScopedFactoryCreators noTimer(refusing);
    // Start type -1 neither watches the cadence nor drops the load, so the timing begins by the
    // call below alone.
    ZorqTestController& run = Start(StoredProtocol({7.5}, 0, -1));
    ASSERT_TRUE(run.StartBout());
    EXPECT_FALSE(run.StartTiming());
    // The start is taken back as a whole: the bout does not count as running without a timer that
    // could end it.
    EXPECT_EQ(run.State(), Armed);
    EXPECT_EQ(view->Messages(),
              std::vector<std::string>{TextCtrl::Instance().GetText("testcontroller", "_TimerFailed")});
    FeedPulses(2, 5000);
    EXPECT_TRUE(AllPulsesRead()) << "the reader thread goes on";
    controller.reset();
}

namespace {

// A view whose message box, like a modal one, runs `whileOpen` before it closes.
class ViewWithBox : public RecordingTestView {
public:
    std::function<void()> whileOpen;
    void ShowMessage(const std::string& text) override {
        if (whileOpen) whileOpen();
        RecordingTestView::ShowMessage(text);
    }
};

}  // namespace

TEST_F(ZorqController, NoLockIsHeldWhileTheEndOfABoutAsksTheUser) {
    ViewWithBox* boxView = nullptr;
    SystemFactory::Creators withBox = SystemFactory::Instance().GetCreators();
    withBox.testView = [&] {
        auto made = std::make_unique<ViewWithBox>();
        boxView = made.get();
        // The fixture's pointer is set as well, because this creator replaces the one that would
        // have done it.
        view = made.get();
        return made;
    };
    ScopedFactoryCreators boxes(withBox);
    ZorqTestController& run = Start(StoredProtocol({7.5, 8.0}, 0, -1));
    // Another thread starting the timing while the box is open is answered
    // (refused: the bout is over) instead of waiting for the GUI thread.
    int answeredWhileOpen = 0;
    boxView->whileOpen = [&] {
        std::thread starter([&] {
            if (!run.StartTiming()) ++answeredWhileOpen;
        });
        // The join is the test: if the controller held its lock while showing the message, the
        // other thread would wait for it in the start call and neither would ever go on.
        starter.join();
    };
    ASSERT_TRUE(run.StartBout());
    ASSERT_TRUE(run.StartTiming());  // no pulses around the start: the bout fails
    timers.Tick();
    timers.Tick();
    gui.RunAll();
    EXPECT_EQ(answeredWhileOpen, 1);
    EXPECT_EQ(view->Messages().size(), 1u);
}

TEST_F(ZorqController, StopsStartsAndBoutEndsFromThreeThreadsNeverWaitOnEachOther) {
    SystemFactory::Creators realTimers = SystemFactory::Instance().GetCreators();
    // Real timers again, so bout ends come from a timer's thread and can meet a stop and a start
    // at the same moment.
    realTimers.timer = SystemFactory::CoreCreators().timer;
    ScopedFactoryCreators ticking(realTimers);
    // Twenty bouts are more than the eight rounds below can finish, so the test never becomes
    // complete and is never stored.
    CIxoTesvalZorqProtocol protocol = StoredProtocol(std::vector<double>(20, 5.0), 0, -1);
    protocol.SetWorkTime(1);
    ZorqTestController& run = Start(protocol);
    ASSERT_TRUE(run.StartBout());

    std::atomic<bool> done{false};
    std::thread feeder([&] {
        // The thread counts its own stamps, since the fixture's counters are not guarded against
        // use by two threads.
        std::uint32_t stamp = 1000;
        while (!done) {
            stamp += 5000;
            line->Feed(Packet(BikeDataReader::kPulse, stamp));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    std::thread starter([&] {
        // Fixed seeds here and below give the same choice of pauses in each run, though the
        // threads still interleave as they will.
        std::mt19937 pause(7);
        while (!done) {
            run.StartTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(pause() % 40));
        }
    });

    std::mt19937 choice(11);
    for (int round = 0; round < 8; ++round) {
        // About half of the rounds stop the bout at an arbitrary time; the others let the timer
        // end it.
        if (choice() % 2 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(choice() % 300));
            run.Stop();
        } else {
            WaitUntil([&] { return run.State() == Finished || run.State() == Stopped; });
        }
        // The end's work runs before the next bout is armed, as it would on the GUI thread.
        gui.RunAll();
        run.Restart();
    }
    done = true;
    feeder.join();
    starter.join();
    // The starter may have begun one more bout, which is ended before the results are read.
    run.Stop();
    gui.RunAll();

    const auto& bouts = run.Test().Bouts();
    // A stopped or failed bout must leave no gap or double number, so the numbers equal the
    // positions.
    for (std::size_t i = 0; i < bouts.size(); ++i) EXPECT_EQ(bouts[i].ExecuteNumber, static_cast<int>(i));
    EXPECT_EQ(Rows("TesvalZorqTests"), 0) << "nothing is stored before the last bout";
}

TEST_F(ZorqController, ABoutWhoseLinkIsLostIsInterruptedNeverAnalysedAndRunsAgainOnceTheBikeAnswers) {
    enum class Fault { Closed, Silent };
    for (const Fault fault : {Fault::Closed, Fault::Silent}) {
        SCOPED_TRACE(fault == Fault::Closed ? "line closed" : "line silent");
        // With two bouts the test stays incomplete after one, so nothing is stored and the second
        // pass again finds no bout rows.
        ZorqTestController& run = StartTwelveSecondBout({7.5, 8.0});
        for (int second = 0; second < 4; ++second) SecondWithABeat();
        ASSERT_EQ(run.State(), Running);

        if (fault == Fault::Closed) {
            line->SetFailed(true);
        } else {
            // With all packets handled, none can arrive late and reset the watch after the clock
            // has jumped.
            ASSERT_TRUE(ReaderCaughtUp());
            linkClock.Advance(LinkTiming::Current().linkLostAfter);
        }
        ASSERT_TRUE(WaitUntil([&] { return run.State() == Interrupted; }));
        // The eight ticks complete the twelve that would have ended the bout had its timer still
        // counted.
        for (int second = 4; second < 12; ++second) timers.Tick();
        gui.RunAll();
        EXPECT_EQ(run.State(), Interrupted) << "the bout's timer no longer ends it";
        EXPECT_EQ(run.Test().BoutCount(), 0u) << "not analysed over the four seconds that came";
        EXPECT_EQ(Rows("TesvalZorqBouts"), 0);
        EXPECT_EQ(ui->States().back(), Interrupted);
        // The loss is reported once to the view as true, without a message box.
        EXPECT_EQ(view->Links(), std::vector<bool>{true});
        EXPECT_TRUE(view->Messages().empty());

        // The same bout can be armed at once, but that alone does not bring the link back.
        ASSERT_TRUE(run.Restart());
        EXPECT_TRUE(WaitUntil([&] { return run.State() == Interrupted; }))
            << "a bout armed while the link is still lost ends at once";
        line->SetFailed(false);
        // A packet is what brings the link back, in both cases; clearing the failure alone changes
        // nothing for a silent line. The false behind the true shows that the second interruption
        // reported no new loss.
        FeedBeat();
        ASSERT_TRUE(WaitUntil([&] { return view->Links() == std::vector<bool>{true, false}; }));
        ASSERT_TRUE(run.Restart());
        // The clock stands still during these ticks, so the bout cannot lose its link while it
        // runs to the end.
        RunBout(12);
        ASSERT_EQ(run.Test().BoutCount(), 1u);
        EXPECT_EQ(run.Test().Bouts()[0].ExecuteNumber, 0) << "the interrupted bout was run again";
        controller.reset();
        // The view went with its controller, and the next pass gets a new one.
        view = nullptr;
    }
}

TEST_F(ZorqController, APedallerWhoStopsWhileTheBeatsGoOnStillGivesACompleteBout) {
    ZorqTestController& run = StartTwelveSecondBout({7.5});
    // No pulse after the first seconds: cadence 0 for eight seconds, far
    // longer than the silence that loses a link.
    for (int second = 0; second < 12; ++second) SecondWithABeat();
    EXPECT_EQ(run.State(), Finished);
    gui.RunAll();
    EXPECT_TRUE(view->Links().empty());
    EXPECT_EQ(run.Test().BoutCount(), 1u);
    EXPECT_EQ(Rows("TesvalZorqBouts"), 1);
}

TEST_F(ZorqController, OnTheSimulatedBikeAHungUpOrSilentLineInterruptsTheBout) {
    enum class Fault { HangUp, Silence };
    for (const Fault fault : {Fault::HangUp, Fault::Silence}) {
        SCOPED_TRACE(fault == Fault::HangUp ? "hang-up" : "silence");
        Settings::Instance().SetComPort(5);
        SimulatedPort port(*ergosim::Profile::Named("sprint"));
        port.sim.ScriptCadence({{std::chrono::milliseconds(0), 0}, {std::chrono::milliseconds(300), 130}});
        port.sim.SetHeartRate(150);
        SystemFactory::Creators serial = SystemFactory::Instance().GetCreators();
        // The real serial link replaces the fake line, while the view, the queue, the clock and
        // the timers stay under the test's control.
        serial.bikeInterface = SystemFactory::CoreCreators().bikeInterface;
        ScopedFactoryCreators onThePort(serial);
        CIxoTesvalZorqProtocol protocol = StoredProtocol({7.5}, 0, 2);
        protocol.SetWorkTime(12);
        ZorqTestController& run = Start(protocol);
        ASSERT_TRUE(run.StartBout());
        // The simulator speeds up, the load drops at 80 rpm and its start event times the bout.
        ASSERT_TRUE(WaitUntil([&] { return run.State() == Running; }));
        // The bout's seconds are still ticked by hand, although the ergometer runs in real time.
        for (int second = 0; second < 4; ++second) timers.Tick();

        // The ergometer whose line falls silent: its clock and its start events go on after the fault.
        const std::shared_ptr<ergosim::SprintStream> ergometer = port.sim.Sprint();
        if (fault == Fault::HangUp) {
            port.sim.Disconnect();
            ASSERT_TRUE(WaitUntil([&] { return run.State() == Interrupted; }));
        } else {
            // As `ergosim --sprint --fault silent@S` does.
            ergosim::SwitchFault(port.sim, ergosim::Fault::Silent, true);
            // Packets already on their way reset the watch; the silence after them loses the link.
            ASSERT_TRUE(WaitUntil([&] {
                // The clock is moved again at each poll, because a packet still on its way can
                // undo the effect of an earlier jump.
                linkClock.Advance(LinkTiming::Current().linkLostAfter);
                return run.State() == Interrupted;
            }));
        }
        for (int second = 4; second < 12; ++second) timers.Tick();
        gui.RunAll();
        EXPECT_EQ(run.Test().BoutCount(), 0u);
        EXPECT_EQ(view->Links().front(), true);

        if (fault == Fault::Silence) {
            // The line speaks again: the link is back, and the bout runs on the ergometer's next start event.
            ergosim::SwitchFault(port.sim, ergosim::Fault::Silent, false);
            ASSERT_TRUE(WaitUntil([&] { return view->Links().back() == false; }));
            // Counted before the new arming, so the bout can be seen to start from an event sent
            // after the line came back and not from one sent during the silence.
            const std::size_t events = ergometer->EventStamps().size();
            ASSERT_TRUE(run.Restart());
            ASSERT_TRUE(WaitUntil([&] { return run.State() == Running; }));
            EXPECT_GT(ergometer->EventStamps().size(), events) << "started by the same ergometer's clock";
        }
        // The reader thread uses the simulated port, so the controller has to end before the port
        // leaves its scope with this pass.
        controller.reset();
    }
}
