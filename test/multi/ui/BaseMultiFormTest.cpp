/*
 * Exercises the separate test window as an operator would, with mouse presses on its real widgets,
 * and checks the labels, lamps, menu and chart lines that result. A controller from the fixture
 * stands behind the form, so a click travels from the widget to Bike(i) and the outcome is read on
 * both sides. No test waits for real time: repeats of a held button come from calling the timer's
 * slot, and test time from Beat(i), which advances half a second.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QRegularExpression>
#include <algorithm>

#include "exercise/frame/ui/BaseTestForm.h"
#include "multi/ui/SeparateWindowFixture.h"
#include "support/ui/HeartRateGap.h"

// Works on the separate windows of SeparateWindowFixture and adds the short way to a running test.
// That helper reports failure by its result, so callers wrap it in ASSERT_TRUE.
class BaseMultiFormTest : public SeparateWindowFixture {
protected:
    // One ergometer running a manual test for a chosen person.
    bool StartOneManualTest() {
        // Person and ergometer have to exist before Run, and the person must be chosen before
        // StartAll will start the bike.
        const int ola = AddPerson("Ola");
        AddErgometer("COM5");
        if (!Run(Choice(MultiTestKind::Manual, 1))) return false;
        Bike(0).OnPersonSelected(ola);
        controller->StartAll();
        return true;
    }
};

TEST_F(BaseMultiFormTest, HeldWorkloadButtonStepsAtOnceThenAfterASecondThenEvery100Ms) {
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Manual, 1)));  // power in W: 0..700 by 5
    TSeparateMultiForm& form = Form(0);
    form.show();
    // Starts four steps of 5 W below the maximum of 700, near enough for the repeats to run into
    // it.
    ASSERT_TRUE(form.SetWorkload(680));

    QTest::mousePress(form.PlusBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.Workload().Value(), 685u);
    EXPECT_EQ(form.AdjustedWorkloadLabel->text(), "685");
    EXPECT_TRUE(form.AdjustTimer().isActive());
    EXPECT_EQ(form.AdjustTimer().interval(), 1000);
    std::vector<unsigned> repeats;
    // The slot is called directly in place of waiting. Its first call shortens the interval from
    // 1000 to 100 ms, and later calls leave it there.
    for (int i = 0; i < 5; ++i) {
        form.AdjustTimerTimer();
        repeats.push_back(form.Workload().Value());
        EXPECT_EQ(form.AdjustTimer().interval(), 100);
    }
    // The press itself gave 685, so three repeats reach 700 and the last two change nothing. The
    // timer keeps running at the limit until the button is released.
    EXPECT_EQ(repeats, (std::vector<unsigned>{690, 695, 700, 700, 700})) << "up to the maximum";
    QTest::mouseRelease(form.PlusBitBtn, Qt::LeftButton);
    EXPECT_FALSE(form.AdjustTimer().isActive());

    QTest::mousePress(form.MinusBitBtn, Qt::LeftButton);
    EXPECT_EQ(form.Workload().Value(), 695u);
    EXPECT_EQ(form.AdjustTimer().interval(), 1000) << "a new press waits a second again";
    QTest::mouseRelease(form.MinusBitBtn, Qt::LeftButton);

    // The right button must neither step the workload nor start the timer; 695 is what the left
    // press on minus left behind.
    for (QToolButton* button : {form.PlusBitBtn, form.MinusBitBtn}) {
        QTest::mousePress(button, Qt::RightButton);
        EXPECT_EQ(form.Workload().Value(), 695u) << button->objectName().toStdString();
        EXPECT_FALSE(form.AdjustTimer().isActive());
        QTest::mouseRelease(button, Qt::RightButton);
    }
}

TEST_F(BaseMultiFormTest, TestTickAfterTheEndPausesTheBeatAndNoTickFollows) {
    ASSERT_TRUE(StartOneManualTest());
    TSeparateMultiForm& form = Form(0);
    form.show();
    ASSERT_NE(form.Beat(), nullptr);
    // Two beats make one second, so six beats bring the count to 3.
    for (int i = 0; i < 6; ++i) Beat(0);
    EXPECT_EQ(form.Seconds().Seconds(), 3);
    EXPECT_NE(form.TimeLabel->text(), "00:00") << "the tick shows its readings";

    QTest::mouseClick(form.StopSpeedButton, Qt::LeftButton);
    EXPECT_FALSE(form.StopSpeedButton->isEnabled());
    ASSERT_TRUE(Bike(0).IsFinished());
    EXPECT_TRUE(Bike(0).Succeeded());
    // The test has already finished, but the beat pauses only when the next tick finds it so;
    // hence one more beat before the check.
    Beat(0);
    EXPECT_TRUE(form.Beat()->IsPaused());
    // Four beats would add two seconds if the paused beat still delivered ticks.
    const int seconds = form.Seconds().Seconds();
    for (int i = 0; i < 4; ++i) Beat(0);
    EXPECT_EQ(form.Seconds().Seconds(), seconds);

    // Stopping the timers gives up the beat altogether, which is more than the pause above: the
    // form then has none.
    form.StopTimers();
    EXPECT_EQ(form.Beat(), nullptr);
}

TEST_F(BaseMultiFormTest, PanelDestroyedWithATickOwedGetsNone) {
    AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Manual, 2)));
    const int ola = AddPerson("Ola"), per = AddPerson("Per");
    Bike(0).OnPersonSelected(ola);
    Bike(1).OnPersonSelected(per);
    controller->StartAll();
    // Both beats fall due; the panels go before either is delivered.
    clock.now += std::chrono::seconds(2);
    ASSERT_EQ(Form(0).Beat()->TimeUntilDue().count(), 0);
    ASSERT_EQ(Form(1).Beat()->TimeUntilDue().count(), 0);
    // Destroying the controller takes both panels along while their ticks are due. The event loop
    // is then run once so that a tick still queued for a dead panel would strike here.
    controller.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(mainWindow.enabled);
}

TEST_F(BaseMultiFormTest, CadenceLampsWalkInFromTheRedLeftEnd) {
    ASSERT_TRUE(StartOneManualTest());
    TSeparateMultiForm& form = Form(0);
    form.SetMetronomeRpm(60);
    // Collects the lamps by the end of their object names. isVisibleTo is used because the form
    // itself is never shown here, and isVisible would then be false for every lamp. Sorting makes
    // the result independent of the order in which Qt lists the children.
    const auto lit = [&] {
        std::vector<std::string> names;
        for (QFrame* lamp : form.findChildren<QFrame*>(QRegularExpression("Shape$")))
            if (lamp->isVisibleTo(&form)) names.push_back(lamp->objectName().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    };
    form.ShowCadence(50);
    EXPECT_EQ(lit(), (std::vector<std::string>{"L3Shape", "LeftMetronomeShape", "RightMetronomeShape"}));
    // The lit lamp lags behind the cadence: the first 60 after a 50 still lights L2, although 60
    // is exactly the metronome's rate. It takes two further readings of 60 until no side lamp is
    // lit.
    form.ShowCadence(60);
    EXPECT_EQ(lit(), (std::vector<std::string>{"L2Shape", "LeftMetronomeShape", "RightMetronomeShape"}));
    form.ShowCadence(60);
    form.ShowCadence(60);
    EXPECT_EQ(lit(), (std::vector<std::string>{"LeftMetronomeShape", "RightMetronomeShape"}));
    // From the centre, 70 lights the first lamp on the right at once. The two metronome lamps stay
    // lit throughout.
    form.ShowCadence(70);
    EXPECT_EQ(lit(), (std::vector<std::string>{"LeftMetronomeShape", "R1Shape", "RightMetronomeShape"}));
}

TEST_F(BaseMultiFormTest, PersonMenuPopsUnderItsLabelAndChoosesUntilTheStart) {
    const int ola = AddPerson("Ola");
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Manual, 1)));
    TSeparateMultiForm& form = Form(0);
    form.show();
    QTest::mouseClick(form.PersonLabel, Qt::LeftButton);
    ASSERT_TRUE(form.PopupMenu->isVisible());
    EXPECT_EQ(form.PopupMenu->pos(), form.PersonLabel->mapToGlobal(QPoint(0, form.PersonLabel->height())));
    form.PopupMenu->hide();

    // Persons are listed in a submenu that bears their club's name, so the entry is found by its
    // text and not by its position.
    QAction* group = nullptr;
    for (QAction* a : form.PopupMenu->actions())
        if (a->text() == "Club") group = a;
    ASSERT_NE(group, nullptr);
    ASSERT_NE(group->menu(), nullptr);
    ASSERT_EQ(group->menu()->actions().size(), 1);
    EXPECT_EQ(group->menu()->actions().front()->text(), "Ola Berg");
    // Triggering the action stands for the operator's choice; it must reach the controller as well
    // as the label.
    group->menu()->actions().front()->trigger();
    EXPECT_EQ(Bike(0).PersonId(), ola);
    EXPECT_EQ(form.PersonLabel->text(), "Ola Berg");
    EXPECT_TRUE(form.PersonSettingsPanel->isVisible());

    controller->StartAll();
    QTest::mouseClick(form.PersonLabel, Qt::LeftButton);
    EXPECT_FALSE(form.PopupMenu->isVisible()) << "the person is locked once the test runs";
    EXPECT_FALSE(form.PersonSettingsPanel->isVisible());
}

TEST_F(BaseMultiFormTest, MaxHeartRateTheOperatorSetsIsTakenAndRedrawn) {
    const int ola = AddPerson("Ola");
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    Bike(0).OnPersonSelected(ola);
    TSeparateMultiForm& form = Form(0);
    ASSERT_TRUE(form.MaxHrUpDown->isEnabled());
    // setValue raises the same change signal as typing does, so the new maximum goes the
    // operator's way to the controller.
    form.MaxHrUpDown->setValue(190);
    EXPECT_EQ(Bike(0).MaxHr(), 190);
    ASSERT_EQ(form.MaxHRSeries->count(), 4);
    EXPECT_EQ(form.MaxHRSeries->at(0).y(), 190);
    // 0.85 x 190 = 161.5: the line runs at 85 % of the maximum, whatever the 75 in its name
    // suggests.
    EXPECT_EQ(form.SeventyFiveMaxHRSeries->at(0).y(), 161.5);
    EXPECT_EQ(TBaseTestForm::LineLabel(form.MaxHRSeries), Text("SeparateMultiForm", "_MaxHR"));
    EXPECT_EQ(TBaseTestForm::LineLabel(form.SeventyFiveMaxHRSeries),
              Text("SeparateMultiForm", "_75PercentHR"));
    EXPECT_EQ(form.MaxHRSeries->at(1).x(), 0.2 * 1440) << "label a fifth of the way across";
}

// What the panel showed was measured before the loss: the heart rate shows as
// missing, as any heart rate not read, the cadence as "-".
TEST_F(BaseMultiFormTest, ALostLinkShowsNoHeartRateAndADashForTheCadence) {
    ASSERT_TRUE(StartOneManualTest());
    TSeparateMultiForm& form = Form(0);
    // Two seconds of readings put 120 on the label first, so that its absence below can only come
    // from the loss.
    for (int i = 0; i < 4; ++i) Beat(0);
    ASSERT_EQ(form.HRLabel->text(), "120");
    // Both flags are needed: without a reading alone the panel takes it as aged and keeps what it
    // shows.
    ergometers["COM5"]->reading = false;
    ergometers["COM5"]->linkLost = true;
    Beat(0);
    ASSERT_TRUE(form.IsLinkLostShown());
    EXPECT_EQ(form.HRLabel->text(), NoHeartRateText());
    EXPECT_EQ(form.RpmLabel->text(), "-");
}
