/*
 * Drives the run loop of Test with a scripted protocol and a fake ergometer. Start connects and
 * begins the protocol; after that ticks alternate between one that only shows fresh readings and
 * one that counts a second and records a sample. The script decides when messages are queued and
 * when the run ends, and the bike source decides whether a connection succeeds and how long a
 * search takes. The fake bikes share one ergometer, whose readings the tests set and whose
 * received commands they compare. The later tests cover the search that runs beside the live
 * readings.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <optional>
#include <thread>

#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "exercise/frame/Test.h"
#include "support/FakeBike.h"
#include "support/RecordingPrompts.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;
using TestParams::Message;
using TestParams::TestData;

namespace {

// A test kind whose protocol the test scripts: messages queued in given
// seconds, the end in a given second.
class ScriptedTest : public Test {
public:
    using Test::Test;
    using Test::SetCurrentSample;

    bool beginAnswer = true;
    int beginCalls = 0;
    // No second is ever -1, so by default the protocol does not end the run.
    int overAt = -1;
    std::map<int, std::vector<Message>> messagesAt;
    Message finalStatus{TestMessageCode::TestFailed, 0};

    bool IsInCooldown() override { return false; }

protected:
    // The answer becomes Start's: false refuses the run but leaves the test object usable for
    // another start.
    bool BeginProtocol() override {
        ++beginCalls;
        return beginAnswer;
    }
    bool StepSecond() override {
        // A second without messages gets an empty list from operator[], so nothing is pushed.
        // Returning true below ends the run with this second.
        for (const auto& m : messagesAt[building_.Second]) PushMessage(m.Code, m.Value);
        return building_.Second == overAt;
    }
    Message GetFinalStatus() override { return finalStatus; }
};

// Hands out fake bikes; the search before the start can be held up.
struct FakeBikeSource {
    std::shared_ptr<FakeErgometer> ergometer = std::make_shared<FakeErgometer>();
    // These are atomic because a search calls the source from another thread while the test thread
    // changes or reads them.
    std::atomic<bool> answers{true};
    std::atomic<bool> specialMode{false};
    std::atomic<int> mustConnectCalls{0};
    std::atomic<int> searchCalls{0};

    std::mutex mutex;
    std::condition_variable released;
    bool holdSearches = false;

    void Release() {
        {
            // The flag changes under the mutex so that a search cannot check it, miss the
            // notification and then sleep on.
            std::lock_guard lock(mutex);
            holdSearches = false;
        }
        released.notify_all();
    }

    Test::BikeSource Get() {
        // The function captures this, so the source must outlive each test made with it. The tests
        // are locals of the test bodies and go before the fixture's member.
        return [this](bool mustConnect, const std::string&) -> std::unique_ptr<Bike> {
            if (mustConnect) {
                ++mustConnectCalls;
            } else {
                ++searchCalls;
                // Only a search is held up here; a call that must connect passes at once and is
                // counted separately.
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return !holdSearches; });
            }
            // Without an answer a call that must connect gets nullptr, while a search gets a bike
            // built as not connected.
            if (!answers) return mustConnect ? nullptr : std::make_unique<FakeBike>(ergometer, false);
            return std::make_unique<FakeBike>(ergometer, true, specialMode);
        };
    }
};

class TestEngine : public ::testing::Test {
protected:
    std::unique_ptr<ScriptedTest> MakeTest(const std::string& port = "COM5") {
        return std::make_unique<ScriptedTest>(port, 60, false, source.Get());
    }
    // Ticks until the counting tick of `second` has run.
    static void TickTo(ScriptedTest& t, int second) {
        while (t.GetSamples().size() <= static_cast<size_t>(second)) t.Tick();
    }

    RecordingPrompts prompts;
    FakeBikeSource source;
};

}  // namespace

TEST_F(TestEngine, BeforeTheStartTicksReturnTheZeroSample) {
    source.ergometer->pulse = 120;
    auto t = MakeTest();
    const auto r = t->Tick();
    EXPECT_EQ(r.Data, TestData{});
    EXPECT_EQ(r.Msg.Code, 0);
    // The list holds one zero sample from the beginning; the first reading after the start
    // replaces it.
    EXPECT_EQ(t->GetSamples(), std::vector<TestData>(1));
    EXPECT_TRUE(source.ergometer->Calls().empty());
}

TEST_F(TestEngine, ASecondIsCountedOnEveryOtherTick) {
    auto t = MakeTest();
    ASSERT_TRUE(t->Start());
    EXPECT_EQ(source.ergometer->Commands(), std::vector<std::string>{"SetRpmRef 60"});
    source.ergometer->Clear();

    source.ergometer->pulse = 120;
    source.ergometer->power = 100;
    source.ergometer->force = 2;
    source.ergometer->rpm = 60;
    // The first tick after the start is a display tick: it shows second 0, and the count to 1
    // follows on the next.
    EXPECT_EQ(t->Tick().Data, (TestData{0, 120, 100, 2, 60}));
    EXPECT_EQ(source.ergometer->Calls(),
              std::vector<std::string>{"GetReading"});  // four values of one exchange

    EXPECT_EQ(t->Tick().Data, (TestData{1, 120, 100, 2, 60}));
    // Second 0 holds the run's first reading.
    EXPECT_EQ(t->GetSamples(), (std::vector<TestData>{{0, 120, 100, 2, 60}, {1, 120, 100, 2, 60}}));

    source.ergometer->pulse = 125;
    EXPECT_EQ(t->Tick().Data, (TestData{1, 125, 100, 2, 60})) << "fresh readings, same second";
    // The display tick showed 125, but the recorded second keeps the 120 measured when it was
    // counted.
    EXPECT_EQ(t->GetSamples().back().HeartRate, 120);
    EXPECT_EQ(t->Tick().Data.Second, 2);
    EXPECT_EQ(t->GetSamples().size(), 3u);
}

TEST_F(TestEngine, WithoutAReadingTheClockHoldsAndNothingIsRecorded) {
    auto t = MakeTest();
    // No reading yet and a lost link are set separately: this first part has only the missing
    // reading, the later one has both.
    source.ergometer->reading = false;  // a new connection that has not read yet
    ASSERT_TRUE(t->Start());
    for (int tick = 0; tick < 3; ++tick) {
        EXPECT_FALSE(t->ReadyForTick());
        EXPECT_EQ(t->Tick().Data, TestData{});
    }
    EXPECT_EQ(t->GetSamples(), std::vector<TestData>(1));

    source.ergometer->pulse = 120;
    source.ergometer->rpm = 60;
    source.ergometer->reading = true;
    ASSERT_TRUE(t->ReadyForTick());
    EXPECT_EQ(t->Tick().Data, (TestData{0, 120, 0, 0, 60}));  // the first second is the first reading
    TickTo(*t, 2);

    // The link fails: ticks hold the second and record nothing, whether the window asks first or not.
    source.ergometer->reading = false;
    source.ergometer->linkLost = true;
    EXPECT_FALSE(t->ReadyForTick());
    EXPECT_TRUE(t->IsLinkLost());
    for (int tick = 0; tick < 4; ++tick) EXPECT_EQ(t->Tick().Data.Second, 2);
    EXPECT_EQ(t->GetSamples().size(), 3u);

    // It comes back: the run goes on from the second it held, with what is measured now.
    source.ergometer->pulse = 140;
    source.ergometer->reading = true;
    source.ergometer->linkLost = false;
    TickTo(*t, 3);
    const std::vector<TestData> samples = t->GetSamples();
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples[3], (TestData{3, 140, 0, 0, 60}));
    for (int s = 0; s < 3; ++s) EXPECT_EQ(samples[s].HeartRate, 120) << s;

    // A stop while the link is lost ends the test with what was measured.
    source.ergometer->reading = false;
    // After a stop ReadyForTick is true even without a reading. Otherwise a caller that asks
    // before it ticks would never fetch the end of the test.
    t->StopByUser();
    EXPECT_TRUE(t->ReadyForTick());
    EXPECT_EQ(t->Tick().Msg, (Message{TestMessageCode::TestFailed, 0}));
    EXPECT_EQ(t->GetSamples().size(), 4u);
}

TEST_F(TestEngine, MessagesLeaveOnePerTickAndTheNewestAlsoOnFullMinutes) {
    auto t = MakeTest();
    t->messagesAt[30] = {{4, 1}, {4, 2}};
    t->messagesAt[60] = {{4, 3}, {4, 4}, {4, 5}};
    ASSERT_TRUE(t->Start());

    struct Out { int second; bool counting; int value; bool operator==(const Out&) const = default; };
    std::vector<Out> out;
    bool counting = false;  // the first tick after the start is a display tick
    // Running on to second 62 leaves room for a message that comes twice or late to show up.
    while (t->GetSamples().size() <= 62) {
        const auto r = t->Tick();
        if (r.Msg.Code != 0) out.push_back({r.Data.Second, counting, r.Msg.Value});
        counting = !counting;
    }
    // At 30 the second message waits for the counting tick of 31 and skips the display tick
    // between. At 60 the counting tick sends the oldest, 3, the display tick of that full minute
    // takes the newest, 5, and 4 is left for 61.
    const std::vector<Out> expected = {{30, true, 1}, {31, true, 2}, {60, true, 3}, {60, false, 5}, {61, true, 4}};
    EXPECT_EQ(out, expected);
}

TEST_F(TestEngine, MeanHeartRateCoversTheLastFifteenSeconds) {
    auto t = MakeTest();
    ASSERT_TRUE(t->Start());
    for (int s = 1; s <= 16; ++s) {
        // Squares make each second different, so a window shifted by one gives another mean.
        // Seconds 1 to 16 add up to 1496; without second 1 that is 1495, and 1495 / 15 is cut to
        // 99.
        source.ergometer->pulse = s * s;
        TickTo(*t, s);
        // Counting second 0 there are already fifteen samples at second 14, and still there is no
        // mean.
        if (s == 14) {
            EXPECT_EQ(t->GetMeanHeartRate(), std::nullopt);
            EXPECT_EQ(t->MeanHeartRateOrZero(), 0);
        }
    }
    // Seconds 2 to 16: (1496 - 1) / 15, truncated.
    EXPECT_EQ(t->GetMeanHeartRate(), (1496 - 1) / 15);
    EXPECT_EQ(t->GetMeanHeartRate(), 99);
}

// A second that reads 0 (a belt without contact) is no heart rate: the mean
// is that of the others, and with fewer than ten of fifteen there is none.
TEST_F(TestEngine, MeanHeartRateLeavesSecondsWithoutHeartRateOut) {
    struct Case {
        int lost;  // of the last fifteen seconds
        std::optional<int> mean;
    };
    for (const Case c :
         {Case{0, 140}, Case{3, 140}, Case{5, 140}, Case{6, std::nullopt}, Case{15, std::nullopt}}) {
        auto t = MakeTest();
        ASSERT_TRUE(t->Start());
        for (int s = 1; s <= 30; ++s) {
            // The zeros fill the end of the run: with 6 lost, seconds 25 to 30 read 0. The window
            // covers 16 to 30, so nine readings are left, one too few, while 5 lost leave just
            // ten.
            source.ergometer->pulse = s > 30 - c.lost ? 0 : 140;
            TickTo(*t, s);
        }
        EXPECT_EQ(t->GetMeanHeartRate(), c.mean) << c.lost;
        EXPECT_EQ(t->MeanHeartRateOrZero(), c.mean.value_or(0)) << c.lost;
    }
}

TEST_F(TestEngine, StopBeforeTheFirstSecondGivesSecondZeroWithoutLoad) {
    auto t = MakeTest();
    t->finalStatus = {TestMessageCode::TestFailed, 0};
    ASSERT_TRUE(t->Start());
    source.ergometer->power = 100;
    source.ergometer->force = 3;
    source.ergometer->pulse = 90;
    EXPECT_EQ(t->Tick().Data.Power, 100);
    source.ergometer->Clear();

    t->StopByUser();
    for (int tick = 0; tick < 2; ++tick) {
        const auto r = t->Tick();
        // The heart rate of the last reading stays, but power, force and rpm are zero because no
        // second was counted under load.
        EXPECT_EQ(r.Data, (TestData{0, 90, 0, 0, 0}));
        EXPECT_EQ(r.Msg, (Message{TestMessageCode::TestFailed, 0}));
    }
    // Each tick after the end repeats the same answer and sets the power to 50 again, so two ticks
    // give two commands. Neither adds a sample.
    EXPECT_EQ(source.ergometer->Commands(), (std::vector<std::string>{"SetPower 50", "SetPower 50"}));
    EXPECT_EQ(t->GetSamples().size(), 1u);
}

TEST_F(TestEngine, TheEndReturnsTheFinalStatusWithTheLastSample) {
    auto t = MakeTest();
    t->overAt = 3;
    t->finalStatus = {TestMessageCode::TestPassed, 130};
    source.ergometer->power = 100;
    ASSERT_TRUE(t->Start());
    TickTo(*t, 3);
    source.ergometer->Clear();

    // The counting tick of second 3 ended the protocol; the final status leaves with the tick
    // after it. That tick repeats the last sample with its power of 100 and records nothing, so
    // four samples remain, for seconds 0 to 3.
    const auto r = t->Tick();
    EXPECT_EQ(r.Data.Second, 3);
    EXPECT_EQ(r.Data.Power, 100);
    EXPECT_EQ(r.Msg, (Message{TestMessageCode::TestPassed, 130}));
    EXPECT_EQ(source.ergometer->Commands(), std::vector<std::string>{"SetPower 50"});
    EXPECT_EQ(t->GetSamples().size(), 4u);
}

TEST_F(TestEngine, StartRunsOnce) {
    auto t = MakeTest();
    ASSERT_TRUE(t->Start());
    t->Tick();
    // The refused second start must not connect, begin the protocol or reset the alternation of
    // ticks. The one tick so far was a display tick, so the next has to count second 1.
    EXPECT_FALSE(t->Start());
    EXPECT_EQ(source.mustConnectCalls, 1);
    EXPECT_EQ(t->beginCalls, 1);
    EXPECT_EQ(source.ergometer->Commands(), std::vector<std::string>{"SetRpmRef 60"});
    EXPECT_EQ(t->Tick().Data.Second, 1) << "the half-tick rhythm goes on";
}

TEST_F(TestEngine, NoErgometerThrowsAndTheTestCanStartLater) {
    source.answers = false;
    auto t = MakeTest();
    // The leading :: is needed: within a fixture derived from ::testing::Test, plain Test names
    // the class of gtest.
    EXPECT_THROW(t->Start(), ::Test::EConnectFailed);
    EXPECT_FALSE(t->IsConnected());
    EXPECT_EQ(t->Tick().Data, TestData{});

    source.answers = true;
    EXPECT_TRUE(t->Start());
}

TEST_F(TestEngine, RefusedProtocolKeepsTheErgometer) {
    auto t = MakeTest();
    t->beginAnswer = false;
    EXPECT_FALSE(t->Start());
    EXPECT_TRUE(t->IsConnected());
    EXPECT_EQ(t->Tick().Data, TestData{});

    t->beginAnswer = true;
    EXPECT_TRUE(t->Start());
    // The second start goes on with the ergometer of the refused one, so there is no second
    // connection.
    EXPECT_EQ(source.mustConnectCalls, 1);
}

TEST_F(TestEngine, DeletionLeavesTheErgometerAtFiftyWattsAndTouchesNoneItNeverHad) {
    MakeTest().reset();
    {
        // This test has searched but found nothing, the one above never asked for an ergometer at
        // all. Deleting either must send no command, unlike the started one below, which leaves
        // SetPower 50 behind.
        auto t = MakeTest();
        int hr = 0, rpm = 0;
        source.answers = false;
        t->ReturnHrRpm(false, hr, rpm);
    }
    EXPECT_TRUE(source.ergometer->Calls().empty());

    source.answers = true;
    {
        auto t = MakeTest();
        ASSERT_TRUE(t->Start());
        source.ergometer->Clear();
    }
    EXPECT_EQ(source.ergometer->Commands(), std::vector<std::string>{"SetPower 50"});
}

TEST_F(TestEngine, SpecialModeErgometerIsOfferedTheReset) {
    // The question and its caption are compared with these texts further down, so they are loaded
    // first.
    ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    struct Case { const char* what; bool ok; bool resetHelps; bool starts; std::vector<int> resets; };
    const Case cases[] = {
        {"cancel", false, true, false, {}},
        {"ok, reset helps", true, true, true, {12}},
        {"ok, still special", true, false, false, {12}},
    };
    for (const auto& c : cases) {
        RecordingPrompts answers;
        answers.ScriptOkCancel({c.ok});
        // Acts as the reset itself: special mode ends if the case says that the reset helps, and
        // stays on otherwise.
        answers.onCommandModeReset = [&](int) { source.specialMode = !c.resetHelps; };
        source.specialMode = true;
        source.mustConnectCalls = 0;

        auto t = MakeTest("COM12");
        bool started = false;
        // A start that throws and one that returns false count alike here, since started stays
        // false in both.
        try {
            started = t->Start();
        } catch (const ::Test::EConnectFailed&) {
        }
        EXPECT_EQ(started, c.starts) << c.what;
        // The port name "COM12" reaches the reset as the number 12, and a cancelled question
        // resets nothing.
        EXPECT_EQ(answers.ResetPorts(), c.resets) << c.what;
        // There are two connection attempts in each case, also after a cancel, but only one
        // question, even if the ergometer is still in special mode after the reset.
        EXPECT_EQ(source.mustConnectCalls, 2) << c.what;
        ASSERT_EQ(answers.Questions().size(), 1u) << c.what;
        EXPECT_EQ(answers.Questions()[0].text, TextCtrl::Instance().GetText("Test", "_FoundSomething"));
        EXPECT_EQ(answers.Questions()[0].caption, TextCtrl::Instance().GetText("Test", "_Search"));
    }
}

TEST_F(TestEngine, LiveReadingsNeverWaitForTheSearch) {
    // Set before the first poll, while no search thread exists yet, so the search is certain to be
    // held.
    source.holdSearches = true;
    source.ergometer->pulse = 77;
    source.ergometer->rpm = 55;
    auto t = MakeTest();

    // Starting at -1 shows that a poll without an ergometer writes zeros instead of leaving the
    // values alone.
    int hr = -1, rpm = -1;
    t->ReturnHrRpm(false, hr, rpm);
    // The polls below prove something only once the search is really waiting inside the source.
    WaitUntil([&] { return source.searchCalls != 0; }, 10s, 5ms);
    for (int poll = 0; poll < 5; ++poll) {
        t->ReturnHrRpm(t->IsConnected(), hr, rpm);
        EXPECT_EQ(hr, 0);
        EXPECT_EQ(rpm, 0);
        EXPECT_FALSE(t->IsConnected());
    }
    EXPECT_EQ(source.searchCalls, 1) << "one search at a time";

    source.Release();
    // Polling is what takes over the bike that was found, so the condition has to poll as well as
    // ask. The 10 seconds only limit how long a failure takes.
    ASSERT_TRUE(WaitUntil(
        [&] {
            t->ReturnHrRpm(t->IsConnected(), hr, rpm);
            return t->IsConnected();
        },
        10s, 5ms));
    EXPECT_EQ(hr, 77);
    EXPECT_EQ(rpm, 55);
    t->ReturnHrRpm(true, hr, rpm);
    EXPECT_EQ(source.searchCalls, 1);

    EXPECT_TRUE(t->Start());
    EXPECT_EQ(source.mustConnectCalls, 0) << "the start keeps the ergometer the search found";
}

// Each search finds a bike in special mode, which is not taken over, so later polls begin new
// searches. No call may reach the ergometer meanwhile, not even for a reading.
TEST_F(TestEngine, FailedSearchesAreRepeatedAndSpecialModeCountsAsNone) {
    source.specialMode = true;
    auto t = MakeTest();
    int hr = 0, rpm = 0;
    EXPECT_TRUE(WaitUntil([&] {
        t->ReturnHrRpm(t->IsConnected(), hr, rpm);
        EXPECT_FALSE(t->IsConnected());
        return source.searchCalls >= 3;
    }));
    EXPECT_GE(source.searchCalls, 3);
    EXPECT_TRUE(source.ergometer->Calls().empty());
}

TEST_F(TestEngine, StartWaitsForASearchInFlight) {
    source.holdSearches = true;
    auto t = MakeTest();
    int hr = 0, rpm = 0;
    t->ReturnHrRpm(false, hr, rpm);
    // Start blocks this thread until the search is through, so the release has to come from
    // another one. It is joined before the locals it captures go out of scope.
    std::thread release([&] {
        std::this_thread::sleep_for(50ms);
        source.Release();
    });
    EXPECT_TRUE(t->Start());
    release.join();
    // Start took the bike that the search delivered and made no connection of its own.
    EXPECT_EQ(source.mustConnectCalls, 0);
}

TEST_F(TestEngine, KindCanMoveTheSecondCounter) {
    auto t = MakeTest();
    ASSERT_TRUE(t->Start());
    TickTo(*t, 5);
    // TickTo ended on a counting tick, so a display tick comes next and shows the new second 2;
    // the count then goes on to 3, not 6. The force of 7 set here gives way to the measured 4.
    t->SetCurrentSample({2, 0, 0, 7, 0});
    source.ergometer->force = 4;
    EXPECT_EQ(t->Tick().Data.Second, 2);
    EXPECT_EQ(t->Tick().Data.Second, 3);
    EXPECT_EQ(t->GetSamples().back(), (TestData{3, 0, 0, 4, 0}));
}
