#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "config/TextCtrl.h"
#include "base/Beeper.h"
#include "exercise/frame/ui/BorgsIndexForm.h"
#include "exercise/frame/ui/Clock.h"
#include "exercise/frame/ui/PTimer.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;

namespace {

class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override { TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"); }
};

void ExpectUncutAt9And12(QWidget& window, const std::string& name) {
    for (const auto& shot : widget_shots::ShootAtFontSizes(window, name))
        EXPECT_TRUE(shot.clipped.empty()) << name << " at " << shot.pointSize << " pt: " << shot.clipped.front();
}

QAbstractButton* Button(QWidget& window, const char* name) { return window.findChild<QAbstractButton*>(name); }

}  // namespace

TEST_F(ToolWindows, WorkloadSelectorHoldsAButtonDownAndRepeats) {
    TWorkloadSelForm form(nullptr, false);
    form.SetRange(300, 1500, false, 150, 300, 600);
    EXPECT_EQ(form.ShownValue(), "300");
    QAbstractButton* plus = Button(form, "PlusBitBtn");
    ASSERT_TRUE(plus);
    QTest::mousePress(plus, Qt::LeftButton);
    EXPECT_EQ(form.ShownValue(), "450") << "the press steps at once";
    EXPECT_TRUE(form.AdjustTimer().isActive());
    EXPECT_EQ(form.AdjustTimer().interval(), 1000);
    form.AdjustTimerTimer();
    EXPECT_EQ(form.ShownValue(), "600");
    EXPECT_EQ(form.AdjustTimer().interval(), 100) << "then every 100 ms";
    QTest::mouseRelease(plus, Qt::LeftButton);
    EXPECT_FALSE(form.AdjustTimer().isActive());
    EXPECT_EQ(form.AdjustTimer().interval(), 1000);
    EXPECT_TRUE(form.IsModified());
    EXPECT_EQ(form.GetValue(), 600u);
    EXPECT_FALSE(form.IsModified());

    QTest::mousePress(plus, Qt::RightButton);
    EXPECT_EQ(form.ShownValue(), "600") << "other mouse buttons do nothing";
    // QTest keeps the buttons held for the whole process: a later click would come with this one down.
    QTest::mouseRelease(plus, Qt::RightButton);

    form.LockSimpleButtons(true);
    EXPECT_FALSE(plus->isEnabled());
    form.LockSimpleButtons(false);
    form.DisableButtons();
    EXPECT_FALSE(Button(form, "Plus1SpeedButton")->isEnabled());
    EXPECT_FALSE(Button(form, "MinusBitBtn")->isEnabled());
}

TEST_F(ToolWindows, WorkloadSelectorShowsTenthsAndStepHints) {
    TWorkloadSelForm form(nullptr, true);
    form.SetRange(0, 100, true, 1, 5, 10);
    form.SetValue(25);
    EXPECT_EQ(form.ShownValue(), "2,5");
    form.show();
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Button(form, "Minus3SpeedButton"), &enter);
    auto* minus = form.findChild<QLabel*>("MinusLabel");
    auto* plus = form.findChild<QLabel*>("PlusLabel");
    EXPECT_TRUE(minus->isVisible());
    EXPECT_EQ(minus->text(), "-0,1");
    QApplication::sendEvent(Button(form, "Plus1SpeedButton"), &enter);
    EXPECT_FALSE(minus->isVisible());
    EXPECT_EQ(plus->text(), "+1");
    QApplication::sendEvent(form.findChild<QWidget*>("Panel1"), &enter);
    EXPECT_FALSE(plus->isVisible());
}

TEST_F(ToolWindows, MetronomeFlashesTheCentreAndWalksTheDeviationLamp) {
    TMetronomeForm form;
    form.show();
    form.SetTargetRpm(65);
    EXPECT_EQ(form.BeatIntervalMs(), 461);
    form.SetTargetRpm(60);
    form.SetActualRpm(60);
    form.Start();
    std::vector<std::string> lit;
    for (int beat = 0; beat < 4; ++beat) {
        form.MetronomeTimerTimer();
        EXPECT_TRUE(form.RightCentreLamp()->isVisible());
        for (int p = -4; p <= 4; ++p)
            if (p != 0 && form.Lamp(p)->isVisible()) lit.push_back(form.Lamp(p)->objectName().toStdString());
        form.HelperTimerTimer();
        EXPECT_FALSE(form.RightCentreLamp()->isVisible());
    }
    EXPECT_EQ(lit, (std::vector<std::string>{"L3Shape", "L2Shape", "L1Shape"})) << "then the centre";
    EXPECT_FALSE(form.Lamp(0)->isVisible()) << "the flash end hides the centre lamp too";
    form.Stop();
    EXPECT_FALSE(form.IsBeating());
}

TEST_F(ToolWindows, BorgPanelStoresTheValueShownAtTheEndOfThePrompt) {
    struct RecordingBeeper : Beeper {
        int beeps = 0;
        void Beep() override { ++beeps; }
    } beeper;
    Beeper::Install(&beeper);
    TBorgsIndexForm form;
    form.show();
    auto* label = form.findChild<QLabel*>("Label8");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(form.EnteredValue(), 6) << "a label does nothing without a prompt";
    form.StartPrompt();
    EXPECT_EQ(beeper.beeps, 1);
    EXPECT_TRUE(form.findChild<QLabel*>("PleaseLabel")->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(form.EnteredValue(), 13);
    for (int i = 0; i < 15; ++i) form.BorgIndexTimerTimer();
    EXPECT_FALSE(form.IsPrompting());
    EXPECT_FALSE(form.findChild<QLabel*>("PleaseLabel")->isVisible());
    EXPECT_EQ(form.GetBorgValues(), std::vector<int>{13});
    form.StartPrompt();
    form.CancelPrompt();
    form.RollBackTo(250);
    EXPECT_EQ(form.GetBorgValues(), (std::vector<int>{13, 0, 0, 0}));
    Beeper::Install(nullptr);
}

TEST_F(ToolWindows, BorgPanelTogglesItsScale) {
    TBorgsIndexForm form;
    form.show();
    const int compact = form.height();
    EXPECT_GE(compact, TBorgsIndexForm::kCompactHeight);
    form.ScaleButtonClick();
    EXPECT_TRUE(form.IsScaleShown());
    EXPECT_GE(form.height(), TBorgsIndexForm::kScaleHeight);
    form.ScaleButtonClick();
    EXPECT_EQ(form.height(), compact);
}

TEST_F(ToolWindows, TagWindowStampsTheSelectedRow) {
    TTagForm form;
    form.show();
    auto* add = Button(form, "AddTagBitBtn");
    auto* remove = Button(form, "RemoveTagBitBtn");
    auto* stamp = Button(form, "StopBitBtn");
    EXPECT_FALSE(remove->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(form.View()->topLevelItemCount(), 2);
    form.StartTagClock();
    EXPECT_TRUE(form.IsClockRunning());
    for (int i = 0; i < 65; ++i) form.TagIndexTimerTimer();
    form.View()->setCurrentItem(form.View()->topLevelItem(0));
    ASSERT_TRUE(stamp->isEnabled());
    QTest::mouseClick(stamp, Qt::LeftButton);
    EXPECT_EQ(form.View()->topLevelItem(0)->text(1), "01:05");
    EXPECT_FALSE(stamp->isEnabled()) << "the next stamp needs a fresh selection";
    form.View()->topLevelItem(1)->setText(0, "Dizzy");
    form.StopTagClock();
    const auto tags = form.GetTags(46000, "TesvalR60AstrandTests");
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].Seconds, 65);
    EXPECT_EQ(tags[1].Info, "Dizzy");
    EXPECT_EQ(tags[1].Seconds, 0);

    for (int i = 0; i < 25; ++i) QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(form.View()->topLevelItemCount(), 20);
    EXPECT_FALSE(add->isEnabled());
}

TEST_F(ToolWindows, ClockFollowsTheInjectedClockAndAlarmsOnce) {
    std::chrono::steady_clock::time_point now{};
    TClock clock(nullptr, [&] { return now; });
    QSignalSpy seconds(&clock, &TClock::OnEverySecond);
    QSignalSpy alarms(&clock, &TClock::OnAlarm);
    clock.AlarmSet(1, 0);
    clock.StartClock();
    now += 60s;
    clock.Timer().OnInternalTimer();
    now += 65s;  // the events in between were lost
    clock.Timer().OnInternalTimer();
    EXPECT_EQ(clock.Minute(), 2);
    EXPECT_EQ(clock.Second(), 5);
    ASSERT_EQ(seconds.size(), 2);
    EXPECT_EQ(seconds.last(), (QList<QVariant>{2, 5}));
    EXPECT_EQ(alarms.size(), 1);
    clock.resize(300, 200);
    EXPECT_EQ(clock.Geometry().radius, 90);
    EXPECT_EQ(clock.Geometry().secondHand, 85);
    EXPECT_EQ(clock.Geometry().minuteHand, 82);
}

TEST_F(ToolWindows, APrecisionTimerStopsOnANewInterval) {
    TPTimer timer;
    timer.SetEnabled(true);
    timer.SetInterval(500);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 500u);
}

TEST_F(ToolWindows, ScreenshotsShowEveryCaptionWhole) {
    TWorkloadSelForm workload(nullptr, true);
    workload.SetRange(300, 1500, false, 150, 300, 600);
    ExpectUncutAt9And12(workload, "workload-selector");
    TWorkloadSelForm simple(nullptr, false);
    ExpectUncutAt9And12(simple, "workload-selector-simple");
    TMetronomeForm metronome;
    ExpectUncutAt9And12(metronome, "metronome");
    TBorgsIndexForm borg;
    borg.ScaleButtonClick();
    borg.StartPrompt();
    ExpectUncutAt9And12(borg, "borg-panel");
    TTagForm tags;
    tags.AddTagBitBtnClick();
    tags.AddTagBitBtnClick();
    ExpectUncutAt9And12(tags, "tag-window");
    TClock clock;
    ExpectUncutAt9And12(clock, "clock");
}
