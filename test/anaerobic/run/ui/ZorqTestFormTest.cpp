// The anaerobic run window over a fake bike line, hand-fired bout ticks, its
// own timers on a manual clock and a real database file: what it shows in
// each state, the cadence it displays, the rest between bouts with its beeps,
// a stop during a rest, and a lost link.
#include "anaerobic/run/ui/ZorqTestForm.h"

#include <gtest/gtest.h>

#include "anaerobic/run/ui/ZorqRunWindowFixture.h"
#include "support/ui/WidgetShots.h"

// The first click on Start arms the bout for each start type. Only with -1 does the button stay
// enabled, and a second click then starts the timing; the other types wait for the ergometer and
// leave just Stop to press.
TEST_F(ZorqRunWindow, ArmedViewsByStartType) {
    const struct {
        int startType;
        const char* how;
        bool startOn;
    } cases[] = {{0, "_StartAuto", false},
                 {3, "_StartDown", false},
                 {2, "_StartAutoRpm", false},
                 {-1, "_StartManually", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startType);
        TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}, c.startType));
        // Type 3 is the one case that asks for the basket to be down before the start.
        EXPECT_EQ(Info(), RunKey(c.startType == 3 ? "_LoadBasketDown" : "_LoadBasket"));
        EXPECT_TRUE(run.StartBitBtn()->isEnabled());
        EXPECT_FALSE(run.StopBitBtn()->isEnabled());
        run.StartBitBtn()->click();
        Settle();
        EXPECT_EQ(run.Controller().State(), Armed);
        EXPECT_EQ(Info(), RunKey("_AccelerateMax") + "\n \n" + RunKey(c.how));
        EXPECT_EQ(run.StartBitBtn()->isEnabled(), c.startOn);
        EXPECT_TRUE(run.StopBitBtn()->isEnabled());
        EXPECT_EQ(Status(0), RunKey("_Running"));
        if (c.startOn) {
            EXPECT_EQ(run.StartBitBtn()->text().toStdString(), RunKey("_StartTimer"));
            run.StartBitBtn()->click();
            Settle();
            EXPECT_EQ(run.Controller().State(), Running) << "the button times the bout";
            EXPECT_EQ(Info(), RunKey("_ContinuePedaling"));
        }
        // Each case needs a window of its own, so this one goes before the next is opened.
        window.reset();
    }
}

// The large label shows the first bout in pounds, 7.5 * 2.2046 = 16.53 and so "16,5" with a
// decimal comma, while the list of bouts stays in kilograms.
TEST_F(ZorqRunWindow, ProtocolPersonAndBrakeWeightInPounds) {
    CIxoTesvalZorqProtocol protocol = StoredProtocol({7.5, 8.0}, 2);
    TTesvalZorqTestForm& run = Open(protocol, false);
    EXPECT_EQ(run.BrakeWeightLabel()->text(), "16,5");
    EXPECT_EQ(run.BrakeWeightGroupBox()->title().toStdString(), RunKey("_BrakeWeightLB"));
    EXPECT_EQ(run.StartTypeLabel()->text().toStdString(), FormatText(RunKey("_FullyAutomatic"), {80}));
    EXPECT_EQ(run.windowTitle().toStdString(), FormatText(RunKey("Caption"), {"Eva", "Lund"}));
    ASSERT_EQ(run.BoutListView()->topLevelItemCount(), 2);
    EXPECT_EQ(run.BoutListView()->topLevelItem(1)->text(1), "8,0 kg");
    // No bout has been armed yet, so the second status field holds only a dash.
    EXPECT_EQ(Status(1), "-");
}

// The mean spans four revolutions. One magnet gives 4 values and six give 24, and the label stays
// at 0 until that many have come in and one more arrives. The two sampling values differ by the
// same factor: 2692 / 6 is about 449.
TEST_F(ZorqRunWindow, TheShownCadenceIsTheMeanOfTheLastFourTimesTheMagnets) {
    const struct {
        int sampling;
        int magnets;
    } cases[] = {{2692, 1}, {449, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sampling);
        Settings::Instance().SamplingVariable = c.sampling;
        TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
        for (int i = 0; i < 4 * c.magnets; ++i) {
            // The values rise by 2 from 100, so the mean of the first n is 100 + (n - 1): 100,
            // 102, 104 and 106 give 103, and 24 values up to 146 give 123.
            run.OnDataMessage(100 + 2 * i, 0);
            // The timer's handler is called directly after each value, so every message gets one
            // display update without waiting for the timer.
            run.DataUpdatingTimerTimer();
            EXPECT_EQ(run.RpmLabel()->text(), "0") << i;
        }
        // This further message brings the mean onto the label, but its 0 is not part of it; with
        // it the four values 102, 104, 106 and 0 would give 78.
        run.OnDataMessage(0, 0);
        run.DataUpdatingTimerTimer();
        EXPECT_EQ(run.RpmLabel()->text(), QString::number(100 + (4 * c.magnets - 1))) << "their integer mean";
        window.reset();
    }
}

// The rest of 10 seconds starts as soon as the first bout is done. The controller stays Finished
// while the window counts down, and the next bout is armed when the count reaches zero.
TEST_F(ZorqRunWindow, TheRestCountsDownWithBeepsAndArmsTheNextBout) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5, 8.0}, 0, 10));
    run.StartBitBtn()->click();
    Settle();
    RunArmedBout();
    ASSERT_EQ(run.Controller().State(), Finished);
    EXPECT_FALSE(run.RestPanel()->isHidden());
    EXPECT_EQ(Status(0), RunKey("_Completed"));
    EXPECT_EQ(Status(1), RunKey("_Waiting"));
    EXPECT_EQ(Info(), RunKey("_BoutFinished") + "\n \n" + RunKey("_PleaseContinue"));
    // The label already shows the second bout's weight, so the basket can be loaded during the
    // rest.
    EXPECT_EQ(run.BrakeWeightLabel()->text(), "8,0");
    // Drops the sounds made up to here, so the list checked below holds only those of the
    // countdown.
    beeper.Clear();

    // The text before the first tick belongs to the sequence: ten ticks make eleven entries, from
    // 0:10 to 0:00.
    std::vector<std::string> shown{run.DurationLabel()->text().toStdString()};
    for (int i = 0; i < 10; ++i) {
        RestTick();
        shown.push_back(run.DurationLabel()->text().toStdString());
        // A delay is set only while a beep is waiting, so the beep's beat is fired just on those
        // ticks.
        if (run.BeepDelay()) Beat(*run.BeepDelay(), clock, std::chrono::milliseconds(150));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0:10", "0:09", "0:08", "0:07", "0:06", "0:05", "0:04", "0:03",
                                               "0:02", "0:01", "0:00"}));
    EXPECT_EQ(beeper.Tones(), (std::vector<RecordingBeeper::Sound>{{800, 100}, {800, 100}, {1000, 600}}));
    EXPECT_TRUE(prompts.Messages().empty()) << "the bout was kept";
    Settle();
    EXPECT_EQ(run.Controller().State(), Armed);
    EXPECT_TRUE(run.RestPanel()->isHidden());
    EXPECT_EQ(Status(1), RunKey("_Running"));
    // One more tick after the arming must leave the label alone; a countdown still running would
    // go on changing it.
    RestTick();
    EXPECT_EQ(run.DurationLabel()->text(), "0:00") << "the countdown has stopped";
}

TEST_F(ZorqRunWindow, ARestOfNoSecondsArmsTheNextBoutAtItsFirstTick) {
    TTesvalZorqTestForm& run = FirstBoutDoneWithoutRest();
    EXPECT_EQ(run.Controller().State(), Armed);
    EXPECT_TRUE(run.RestPanel()->isHidden());
}

// One of three bouts is done when the stop comes in the rest. Saying yes to saving stores that
// single bout, and Start stays off because the test is over.
TEST_F(ZorqRunWindow, StopInARestOffersToSaveAndAYesEnablesAnalysis) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5, 8.0, 8.5}, 0, 10));
    run.StartBitBtn()->click();
    Settle();
    RunArmedBout();
    RestTick();
    StopAndSave();
    EXPECT_TRUE(run.RestPanel()->isHidden());
    EXPECT_FALSE(run.StartBitBtn()->isEnabled());
    EXPECT_EQ(modals.shown, (std::vector<std::string>{"NewTestInfoForm"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqBouts"), 1);
    // The text is compared before and after a further tick, so the check does not depend on how
    // far the countdown had come.
    const std::string countdown = run.DurationLabel()->text().toStdString();
    RestTick();
    EXPECT_EQ(run.DurationLabel()->text().toStdString(), countdown) << "the rest is cancelled";
}

// A stop during an only bout, with no as the answer, does not end the test: Start turns into
// Restart, and pressing it arms the same bout again.
TEST_F(ZorqRunWindow, AStoppedBoutIsArmedAgainByRestart) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
    run.StartBitBtn()->click();
    Settle();
    // The answer is queued before the click, because the stop is what uses it up.
    prompts.ScriptYesNo({false});
    run.StopBitBtn()->click();
    Settle();
    EXPECT_EQ(Info(), RunKey("_TestFailed") + "\n \n" + RunKey("_ClickRestart"));
    EXPECT_EQ(run.StartBitBtn()->text().toStdString(), RunKey("_Restart"));
    EXPECT_EQ(run.NextStartAction(), TTesvalZorqTestForm::StartAction::Restart);
    run.StartBitBtn()->click();
    Settle();
    EXPECT_EQ(run.Controller().State(), Armed);
}

// The first bout is complete and the second is running when the ergometer falls silent. The
// interrupted bout may be restarted or the test stopped, and stopping stores only the completed
// one.
TEST_F(ZorqRunWindow, ALostLinkIsShownAtOnceTheChartStopsAndStopOffersToSaveTheBoutsDone) {
    TTesvalZorqTestForm& run = FirstBoutDoneWithoutRest();
    ASSERT_EQ(run.Controller().State(), Armed);
    StartArmedBout();
    DisplayTick();
    EXPECT_FALSE(NoticeShown());

    // Moves the link's manual clock on by the whole silence limit, so the loss is found without
    // waiting that long; events are then processed until the window has taken note.
    linkClock.Advance(LinkTiming::Current().linkLostAfter);
    ASSERT_TRUE(ProcessEventsUntil([&] { return run.StartBitBtn()->isEnabled(); }));
    EXPECT_EQ(run.Controller().State(), Interrupted);
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(run.StopBitBtn()->isEnabled());
    EXPECT_EQ(run.LinkLossNotice()->text().toStdString(), RunKey("_ConnectionLost"));
    EXPECT_EQ(Info(), RunKey("_ConnectionLost") + "\n \n" + RunKey("_BoutInterrupted"));
    EXPECT_EQ(run.RpmLabel()->text(), "-");
    EXPECT_TRUE(run.StartBitBtn()->isEnabled());
    EXPECT_EQ(run.NextStartAction(), TTesvalZorqTestForm::StartAction::Restart);
    // A display tick normally adds to the chart; an equal count on both sides of one shows that
    // the last cadence is not drawn on as if pedalling went on.
    const int points = ChartPoints();
    DisplayTick();
    EXPECT_EQ(ChartPoints(), points) << "the last cadence is not drawn on";
    // Bout ticks that still arrive after the loss must not carry the interrupted bout to its end.
    for (int i = 0; i < 2; ++i) timers.Tick();
    Settle();
    EXPECT_EQ(Status(1), RunKey("_Running")) << "not completed";

    StopAndSave();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqBouts"), 1) << "the bout done before the loss";
}

// Here the line itself reports the failure, where the test above lets the link fall silent. The
// bout can be armed again after data has come in, and the one row at the end is that of the
// repeated bout.
TEST_F(ZorqRunWindow, AfterALostLinkTheBoutRunsAgainOnceTheErgometerAnswers) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
    run.StartBitBtn()->click();
    Settle();
    StartArmedBout();
    line->SetFailed(true);
    // The notice and the enabled button are awaited separately, as they need not change in the
    // same round of events.
    ASSERT_TRUE(ProcessEventsUntil([&] { return NoticeShown(); }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return run.StartBitBtn()->isEnabled(); }));

    line->SetFailed(false);
    // A single packet from the ergometer is enough to take the notice away; the line has to work
    // again before it can be read.
    line->Feed(RunPacket(BikeDataReader::kBeat, 2000));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !NoticeShown(); }));
    run.StartBitBtn()->click();
    Settle();
    EXPECT_EQ(run.Controller().State(), Armed);
    RunArmedBout();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqBouts"), 1);
}

TEST_F(ZorqRunWindow, TheTopBoxesShareThePanelByTheWindowsRule) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
    run.show();
    run.resize(run.width() + 101, run.height());
    Settle();
    // The expected places are worked out only after the events have settled, because they depend
    // on the panel's final width. The box names below must stand in the order of the places.
    const auto places = zorq_run_display::TopPanelBoxes(run.TopPanel()->width());
    const char* boxes[] = {"RpmGroupBox", "PulseGroupBox", "BrakeWeightGroupBox", "TimeGroupBox"};
    for (int i = 0; i < 4; ++i) {
        const QGroupBox* box = run.findChild<QGroupBox*>(boxes[i]);
        EXPECT_EQ(box->x(), places[i].left) << boxes[i];
        EXPECT_EQ(box->width(), places[i].width) << boxes[i];
        EXPECT_GE(box->width(), box->minimumSizeHint().width()) << boxes[i];
    }
}

TEST_F(ZorqRunWindow, AnalysisWithoutAStoredTestSaysSoAndTurnsOff) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
    // Enabled by hand, since a window without a stored test would not offer the button; the failed
    // opening must switch it off again.
    run.AnalysisBitBtn()->setEnabled(true);
    EXPECT_FALSE(run.OpenAnalysis());
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, RunKey("_AnalysisFailed"));
    EXPECT_FALSE(run.AnalysisBitBtn()->isEnabled());
}

// Analysis, the way out of a finished test's window, asks first when the test could not be stored.
TEST_F(ZorqRunWindow, AnalysisOfATestWhoseStoreFailedKeepsTheWindowUntilSavedAgain) {
    // The trigger makes SQLite abort each insert into this table, so storing the test fails while
    // the database stays open and readable.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON TesvalZorqTests BEGIN SELECT RAISE(ABORT, 'full'); END");
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
    run.show();
    run.StartBitBtn()->click();
    Settle();
    RunArmedBout();
    ASSERT_TRUE(run.AnalysisBitBtn()->isEnabled());
    run.AnalysisBitBtn()->click();
    EXPECT_TRUE(run.isVisible());
    // The failed store leads to one question, and without an answer scripted the window stays,
    // still holding the unsaved test.
    EXPECT_EQ(prompts.StoreQuestions().size(), 1u);

    Exec("DROP TRIGGER refuse");
    // Closing asks again, and Store now succeeds because the trigger is gone. The test and its
    // bout both reach the file, so the failed attempt lost neither.
    prompts.ScriptStoreChoices({StoreChoice::Store});
    run.close();
    EXPECT_FALSE(run.isVisible());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqTests"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalZorqBouts"), 1);
}

TEST_F(ZorqRunWindow, HelpNamesAMissingManual) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5}));
    // The fake shell records the path it is asked to open and answers that the file is missing,
    // which must turn into exactly one message.
    mainWindow.shell.answer = ShellOpener::kFileNotFound;
    run.HelpBitBtnClick();
    ASSERT_EQ(mainWindow.shell.opened.size(), 1u);
    EXPECT_NE(mainWindow.shell.opened[0].find("Tesval Manual.pdf"), std::string::npos);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, RunKey("_ManualNotFound"));
}

TEST_F(ZorqRunWindow, ScreenshotsArmedAndInARest) {
    TTesvalZorqTestForm& run = Open(StoredProtocol({7.5, 8.0}, 2, 10));
    run.StartBitBtn()->click();
    Settle();
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(run, "zorq-run-armed"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    // Finishing the first bout leads into the rest of 10 seconds. No rest tick is fired, so the
    // window keeps that state for all its shots.
    RunArmedBout();
    for (const auto& shot : widget_shots::ShootAtFontSizes(run, "zorq-run-rest"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
