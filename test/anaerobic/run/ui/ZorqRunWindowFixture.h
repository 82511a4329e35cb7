#pragma once
// The anaerobic run window over a fake bike line, hand-fired bout ticks, its
// own timers on a manual clock and a real database file.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/ZorqTestController.h"
#include "anaerobic/run/ui/ZorqTestForm.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/LinkTiming.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "support/DataManagerFixture.h"
#include "support/FakeBikeLink.h"
#include "support/HandFiredTimers.h"
#include "support/RecordingBeeper.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedFactoryCreators.h"
#include "support/ScopedSettings.h"
#include "support/SteppedClock.h"
#include "support/ui/EventWait.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedModalRunner.h"

class ZorqRunWindow : public DataManagerFixture {
protected:
    static std::string RunKey(const char* key) {
        return TextCtrl::Instance().GetText("TesvalZorqTestForm", key);
    }

    static std::vector<std::uint8_t> RunPacket(std::uint8_t kind, std::uint32_t value) {
        std::vector<std::uint8_t> bytes{kind};
        for (int shift = 24; shift >= 0; shift -= 4)
            bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xF));
        return bytes;
    }

    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        Settings::Instance().SamplingVariable = 2692;
        FormatSettings::Process().DecimalSeparator = ',';
        settings.PersonWeight = 80.0;
        eva->SetFirstName("Eva");
    }
    void TearDown() override { window.reset(); }

    CIxoTesvalZorqProtocol StoredProtocol(std::vector<double> weights, int startType = 0, int restTime = 10) {
        CIxoTesvalZorqProtocol p;
        p.SetName("Sprints");
        p.BrakeWeights = std::move(weights);
        p.SetWorkTime(2);
        p.SetRestTime(restTime);
        p.SetStartType(startType);
        p.SetRPMForAutoStart(80);
        return m->AddZorqProtocol(p);
    }
    TTesvalZorqTestForm& Open(const CIxoTesvalZorqProtocol& protocol, bool si = true) {
        window = std::make_unique<TTesvalZorqTestForm>(nullptr, settings, protocol, si, protocol.StartType,
                                                       *eva, *m, &mainWindow, clock.Get());
        Settle();
        return *window;
    }
    // Lets the window take what the run posted.
    void Settle() { QCoreApplication::processEvents(); }
    std::string Info() const { return window->InfoMemo()->toPlainText().toStdString(); }
    std::string Status(int row) const {
        return window->BoutListView()->topLevelItem(row)->text(2).toStdString();
    }

    // The armed bout started by the bike's event, with its pulses read.
    void StartArmedBout() {
        FeedPulses(3);
        line->Feed(RunPacket(BikeDataReader::kEvent, stamp_ + 100));
        FeedPulses(3);
        ASSERT_TRUE(ProcessEventsUntil([&] { return window->Controller().State() == Running; }));
        ASSERT_TRUE(ReaderCaughtUp());
    }
    // The reader has taken in the last packet once it comes back to the emptied line for more.
    bool ReaderCaughtUp() {
        if (!ProcessEventsUntil([&] { return line->Drained(); })) return false;
        const std::size_t reads = line->Reads();
        return ProcessEventsUntil([&] { return line->Reads() > reads; });
    }
    // The armed bout started by the bike's event and ticked to its end.
    void RunArmedBout() {
        const std::size_t boutsBefore = window->Controller().Test().BoutCount();
        // The bout's analysis needs its pulses logged before the ticks end it.
        StartArmedBout();
        for (int i = 0; i < 2; ++i) timers.Tick();
        ASSERT_TRUE(ProcessEventsUntil([&] { return Status(0) == RunKey("_Completed"); }));
        // The window shows the end before the reader thread tells the controller, which then
        // takes the bout in on this thread: wait for that too, as a user's next click always does.
        ASSERT_TRUE(
            ProcessEventsUntil([&] { return window->Controller().Test().BoutCount() > boutsBefore; }));
    }
    void FeedPulses(int count) {
        for (int i = 0; i < count; ++i) line->Feed(RunPacket(BikeDataReader::kPulse, stamp_ += 5000));
    }
    void RestTick() { Beat(window->RestBeat(), clock, std::chrono::milliseconds(1000)); }
    // A two-bout test with a rest of 0 s, its first bout done and the rest's first tick past.
    TTesvalZorqTestForm& FirstBoutDoneWithoutRest() {
        TTesvalZorqTestForm& run = Open(StoredProtocol({7.5, 8.0}, 0, 0));
        run.StartBitBtn()->click();
        Settle();
        RunArmedBout();
        RestTick();
        Settle();
        return run;
    }
    void DisplayTick() {
        Beat(window->DisplayBeat(), clock, std::chrono::milliseconds(window->DisplayIntervalMs()));
    }
    int ChartPoints() const {
        return static_cast<QLineSeries*>(window->TestDataChart()->series().front())->count();
    }
    bool NoticeShown() const { return window->LinkLossNotice()->isVisibleTo(window.get()); }
    // Stop, answering the offer to save the bouts done with Yes.
    void StopAndSave() {
        prompts.ScriptYesNo({true});
        window->StopBitBtn()->click();
        Settle();
        ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
        EXPECT_EQ(prompts.YesNoQuestions()[0].text,
                  TextCtrl::Instance().GetText("testcontroller", "_SaveIncomplete"));
        EXPECT_TRUE(window->AnalysisBitBtn()->isEnabled());
    }

    ScopedSettings keepSettings;
    std::shared_ptr<FakeBikeLine> line = std::make_shared<FakeBikeLine>();
    SteppedClock linkClock;
    ScopedFactoryCreators creators{FakeLine()};
    HandFiredTimers timers;
    RecordingBeeper beeper;
    ScriptedModalRunner modals;
    ManualClock clock;
    FakeMainWindow mainWindow;
    CIxoTesvalZorqTestSettings settings{nullptr};
    std::unique_ptr<TTesvalZorqTestForm> window;

private:
    std::uint32_t stamp_ = 1000;
    SystemFactory::Creators FakeLine() {
        SystemFactory::Creators c = SystemFactory::Instance().GetCreators();
        c.bikeInterface = [this] { return std::make_unique<FakeBikeLink>(line); };
        c.clock = linkClock.Get();
        return c;
    }
};
