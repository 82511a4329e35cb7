/*
 * Tests the bar window that holds a multi-ergometer test together: its start, delayed start, save
 * and close buttons, and the headings above the rows. RunUnderBar hands the controller to the bar,
 * so deleting or closing the bar also ends the test, and a test body can run several in turn.
 * Answers to questions are scripted before the click that asks them, and the counts of questions
 * asked keep growing over a whole test body. Delays are played by calling the timer's slot.
 */
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QTest>

#include "multi/ui/BarFixture.h"
#include "multi/ui/RowColumnsAtFont.h"
#include "support/SqliteTestFile.h"
#include "support/ui/WidgetShots.h"

using MainMultiFormTest = BarFixture;

namespace {

// Gathers which beat each panel is on, in the order of the bikes. The panels come through a
// function because BarPanel is protected in the fixture: a lambda made in a test body may call it,
// this free function may not.
std::vector<RecordingPanel::Beat> Beats(BarFixture& f, int count,
                                        const std::function<RecordingPanel&(int)>& panel) {
    std::vector<RecordingPanel::Beat> beats;
    for (int i = 0; i < count; ++i) beats.push_back(panel(i).beat);
    return beats;
}

}  // namespace

TEST_F(MainMultiFormTest, DelayedStartStartsOneBikePerDelayAndStopsAfterTheLast) {
    using B = RecordingPanel::Beat;
    Settings::Instance().MultiStartDelay = 5;
    // Three bikes show the sequence, a single one the edge case in which the click has already
    // started the last bike.
    for (int bikes : {3, 1}) {
        SCOPED_TRACE(bikes);
        for (int i = 0; i < bikes; ++i) AddErgometer("COM" + std::to_string(5 + i));
        ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::WHO, bikes)));
        for (int i = 0; i < bikes; ++i) BarBike(i).OnPersonSelected(AddPerson("P" + std::to_string(i)));
        const auto panel = [this](int i) -> RecordingPanel& { return BarPanel(i); };
        ASSERT_TRUE(Bar().DelayStartSpeedButton->isEnabled());
        // The setting is in seconds and the timer in milliseconds: 5 becomes 5000.
        EXPECT_EQ(Bar().StartTimer.interval(), 5000);

        QTest::mouseClick(Bar().DelayStartSpeedButton, Qt::LeftButton);
        EXPECT_FALSE(Bar().StartSpeedButton->isEnabled());
        EXPECT_FALSE(Bar().DelayStartSpeedButton->isEnabled());
        // The click starts the first bike without waiting; the others stay idle until their tick.
        std::vector<B> expected(static_cast<size_t>(bikes), B::Idle);
        expected[0] = B::Test;
        EXPECT_EQ(Beats(*this, bikes, panel), expected) << "at the click";
        EXPECT_TRUE(Bar().StartTimer.isActive());
        // With three bikes the starts fall at 0, 5 and 10 seconds. The timer stays active even
        // after the last start and is stopped by the tick at 15. A single bike skips this loop.
        for (int tick = 1; tick < bikes; ++tick) {
            Bar().StartTimerTimer();
            expected[static_cast<size_t>(tick)] = B::Test;
            EXPECT_EQ(Beats(*this, bikes, panel), expected) << "at " << 5 * tick << " s";
            EXPECT_TRUE(Bar().StartTimer.isActive());
        }
        Bar().StartTimerTimer();
        EXPECT_FALSE(Bar().StartTimer.isActive()) << "the tick after the last bike stops the timer";
        // Takes the controller along, which leaves the ports and the bar pointer free for the next
        // round.
        delete barWindow.data();
    }
}

TEST_F(MainMultiFormTest, CloseDuringADelayedStartStopsTheTimerBeforeTheControllerGoes) {
    Settings::Instance().MultiStartDelay = 5;
    AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::WHO, 2)));
    for (int i = 0; i < 2; ++i) BarBike(i).OnPersonSelected(AddPerson("P" + std::to_string(i)));
    // Starts bike 0 and leaves bike 1 waiting for the timer, which is the state the close has to
    // cope with.
    Bar().DelayStartSpeedButtonClick();
    ASSERT_TRUE(Bar().StartTimer.isActive());
    EXPECT_FALSE(mainWindow.enabled);

    // Bike 0 runs: stopped, and its stopped test not saved.
    prompts.ScriptYesNo({true, false});
    QTest::mouseClick(Bar().CancelSpeedButton, Qt::LeftButton);
    EXPECT_EQ(prompts.YesNoQuestions().size(), 2u);
    // A timer left active would call for bike 1's start on a controller that no longer exists.
    EXPECT_FALSE(Bar().StartTimer.isActive());
    EXPECT_EQ(Bar().Controller(), nullptr);
    EXPECT_TRUE(mainWindow.enabled) << "the controller was deleted";
    // The bar is deleted later, through an event, because it is still handling the click when it
    // closes. No event loop runs here, so the event is delivered by hand; until then the bar can
    // still be asked for its controller.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(barWindow.isNull()) << "the bar went after its controller";
}

TEST_F(MainMultiFormTest, TheSaveButtonShowsOneAmpersandAsTheLanguageFileWritesIt) {
    AddErgometer("COM5");
    ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::WHO, 1)));
    // A doubled ampersand is the caption's way of showing one, and makes no shortcut.
    EXPECT_EQ(Bar().SaveSpeedButton->text().toStdString(), "Save && Analyse");
    EXPECT_TRUE(QKeySequence::mnemonic(Bar().SaveSpeedButton->text()).isEmpty());
}

TEST_F(MainMultiFormTest, PersonHeadingLeavesTheStopButtonRoomForEveryKind) {
    for (MultiTestKind kind : {MultiTestKind::Astrand, MultiTestKind::WHO, MultiTestKind::YMCA,
                               MultiTestKind::Manual, MultiTestKind::Incremental}) {
        AddErgometer("COM5");
        ASSERT_TRUE(RunUnderBar(Choice(kind, 1, false)));
        // The stop button stands within the person column, so the heading gets that column's width
        // less the button's. The width is computed from the bar's own font and therefore holds on
        // machines with other fonts.
        EXPECT_EQ(Bar().PersonLabel->minimumWidth(),
                  RowColumnsAtFont(Bar().font()).Width(MultiRowColumns::Person) - MultiRowColumns::kStopWidth)
            << static_cast<int>(kind);
        delete barWindow.data();
    }
}

TEST_F(MainMultiFormTest, CloseWithTestsRunningOrUnsavedAsksOnceAndStoresWhatTheUserKeeps) {
    AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::Manual, 2)));
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    BarBike(0).OnPersonSelected(ola);
    BarBike(1).OnPersonSelected(eva);
    QTest::mouseClick(Bar().StartSpeedButton, Qt::LeftButton);
    for (int n = 0; n < 20; ++n) {
        BarPanel(0).TestTick();
        BarPanel(1).TestTick();
    }
    // Leaves one bike finished but unsaved and the other running, so a close has both to ask
    // about.
    BarBike(0).Stop();
    ASSERT_TRUE(BarBike(0).IsStorable());
    ASSERT_TRUE(BarBike(1).IsRunning());

    // Going on keeps everything; the safe answer is the default.
    QTest::mouseClick(Bar().CancelSpeedButton, Qt::LeftButton);
    ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
    EXPECT_EQ(prompts.YesNoQuestions()[0].text, Text("MainMultiForm", "_StopRunningTest"));
    EXPECT_FALSE(prompts.YesNoQuestions()[0].yesIsDefault);
    ASSERT_FALSE(barWindow.isNull());
    ASSERT_NE(Bar().Controller(), nullptr);
    EXPECT_TRUE(BarBike(1).IsRunning());

    // Stopped and saved, but the database refuses: the bar stays for another try.
    const auto readOnly = [](bool on) {
        return ExecSql(GetDataManager()->GetDatabase()->GetHandle(),
                       on ? "PRAGMA query_only = ON" : "PRAGMA query_only = OFF");
    };
    ASSERT_EQ(readOnly(true), 0);
    // The first yes stops bike 1, the second asks for the save. With the question from before,
    // that makes three in total.
    prompts.ScriptYesNo({true, true});
    QTest::mouseClick(Bar().CancelSpeedButton, Qt::LeftButton);
    ASSERT_EQ(prompts.YesNoQuestions().size(), 3u);
    EXPECT_EQ(prompts.YesNoQuestions()[2].text, Text("MainMultiForm", "_SaveBeforeClose"));
    EXPECT_TRUE(BarBike(1).IsStorable()) << "a manual test's stop is its success";
    ASSERT_NE(Bar().Controller(), nullptr);
    // Although the store failed, the tests are still held by the controller and can be saved
    // again.
    EXPECT_TRUE(Bar().SaveSpeedButton->isEnabled());
    EXPECT_TRUE(opened.empty());

    // Once nothing runs, the close after the failed store asks what becomes of the tests.
    ASSERT_EQ(readOnly(false), 0);
    prompts.ScriptStoreChoices({StoreChoice::Store});
    // Nothing runs any more, so this close asks its single question with the choice of storing. It
    // is counted apart, and the number of yes or no questions stays at three.
    QTest::mouseClick(Bar().CancelSpeedButton, Qt::LeftButton);
    EXPECT_EQ(prompts.YesNoQuestions().size(), 3u);
    EXPECT_EQ(prompts.StoreQuestions().size(), 1u);
    EXPECT_EQ(Bar().Controller(), nullptr) << "closed";
    // Storing on close opens the analysis too, once for each of the two persons, and their tests
    // are then found in the database.
    ASSERT_EQ(opened.size(), 2u);
    for (const int person : {ola, eva})
        EXPECT_EQ(GetDataManager()->GetManualTests(GetDataManager()->FindPersonById(person)).size(), 1u);
    delete barWindow.data();

    // A bar whose tests never ran closes without a word.
    const size_t asked = prompts.YesNoQuestions().size();
    ASSERT_TRUE(RunUnderBar(Choice(MultiTestKind::Manual, 2)));
    QTest::mouseClick(Bar().CancelSpeedButton, Qt::LeftButton);
    EXPECT_EQ(prompts.YesNoQuestions().size(), asked);
    EXPECT_EQ(Bar().Controller(), nullptr);
}

// The headings belong to the bar and the values to separate row widgets, so nothing but equal
// column widths keeps them in line. Both are measured at two font sizes, since a width that does
// not grow with the font would show at one of them.
TEST_F(MainMultiFormTest, HeadingsAndRowsShareTheirColumnsAtEveryFontSize) {
    // Must come before RunUnderBar, which copies the panel maker into the window factory; set
    // later, it would have no effect on this run.
    UseRows();
    AddErgometer("COM5");
    AddErgometer("COM6");
    MultiChoice choice = Choice(MultiTestKind::WHO, 2, false);
    // Brings in the Borg column, so that the last heading has something to line up with.
    choice.borg = true;
    ASSERT_TRUE(RunUnderBar(choice));
    auto& row0 = dynamic_cast<TShortMultiForm&>(BarBike(0).Panel());
    auto& row1 = dynamic_cast<TShortMultiForm&>(BarBike(1).Panel());
    const auto shots = widget_shots::ShootAtFontSizes(Bar(), "multi-bar-two-rows", QSize(1031, 120), {9, 12});
    // The name of the first clipped widget is read only if the check fails, and then the list has
    // at least one entry.
    for (const auto& shot : shots)
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    for (int size : {9, 12}) {
        QFont font = QApplication::font();
        font.setPointSize(size);
        Bar().setFont(font);
        // The new font changes the layout, so the bar is resized and the pending layout events are
        // handled before any position is read.
        Bar().adjustSize();
        QApplication::processEvents();
        // Headings and row widgets have different parents, so their own x values cannot be
        // compared; both are converted to the window's coordinates.
        const auto left = [](QWidget* w) { return w->mapTo(w->window(), QPoint(0, 0)).x(); };
        const auto right = [&](QWidget* w) { return left(w) + w->width(); };
        for (TShortMultiForm* row : {&row0, &row1}) {
            SCOPED_TRACE(size);
            EXPECT_EQ(left(Bar().TheTimeLabel), left(row->BottomPanel));
            EXPECT_EQ(left(Bar().TopHRLabel), left(row->HRLabel));
            EXPECT_EQ(left(Bar().TopSpeedLabel), left(row->RpmLabel));
            // The workload column is compared at both edges, so its width has to match as well as
            // its start.
            EXPECT_EQ(left(Bar().TopWorkloadLabel), left(row->AdjustedWorkloadLabel));
            EXPECT_EQ(right(Bar().TopWorkloadLabel), right(row->AdjustedWorkloadLabel));
            EXPECT_EQ(left(Bar().TheBorgLabel), left(row->BorgPanel));
        }
    }
}
