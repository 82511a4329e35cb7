#include <gtest/gtest.h>

#include <QTest>

#include "config/TextCtrl.h"
#include "exercise/protocols/ui/AddStepForm.h"
#include "exercise/protocols/ui/CreateIncrementalForm.h"
#include "exercise/protocols/ui/CreateRampForm.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/TempDir.h"
#include "support/ui/WidgetShots.h"

namespace {

class StepDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"); }

    std::vector<std::string> Texts() const { return prompts.Texts(); }

    RecordingPrompts prompts;
    std::uint32_t level = 0, duration = 0;
};

void ClickTimes(QToolButton* button, int times) {
    for (int i = 0; i < times; ++i) button->click();
}

}  // namespace

TEST_F(StepDialogsTest, AStepOfNoTimeIsRefusedAndTheDialogStaysOpen) {
    const std::int32_t mode = 0;
    TAddStepForm form(nullptr, &mode, &level, &duration);
    form.show();
    form.OkButton()->click();
    EXPECT_EQ(Texts(), std::vector<std::string>{TextCtrl::Instance().GetText("AddStepForm", "_Step1s")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);

    form.MinEdit()->setValue(2);
    form.SecEdit()->setValue(30);
    form.Level().whole->setValue(150);
    form.OkButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(duration, 150u);
    EXPECT_EQ(level, 150u);
}

TEST_F(StepDialogsTest, LitresPerMinuteAreEnteredAsWholeAndTenths) {
    const std::int32_t mode = 2;
    TAddStepForm add(nullptr, &mode, &level, &duration);
    EXPECT_EQ(add.PowerGroupBox()->title().toStdString(), TextCtrl::Instance().GetText("AddStepForm", "_VO2LMIN"));
    add.show();
    EXPECT_TRUE(add.Level().tenths->isVisible());
    add.SecEdit()->setValue(30);
    add.Level().whole->setValue(2);
    add.Level().tenths->setValue(5);
    add.OkBitBtnClick();
    EXPECT_EQ(level, 25u);

    duration = 90;
    TAddStepForm edit(nullptr, &mode, &level, &duration);
    EXPECT_EQ(edit.Level().whole->value(), 2);
    EXPECT_EQ(edit.Level().tenths->value(), 5);
    EXPECT_EQ(edit.MinEdit()->value(), 1);
    EXPECT_EQ(edit.SecEdit()->value(), 30);
    level = 0;
    edit.OkBitBtnClick();
    EXPECT_EQ(level, 25u);

    edit.Level().whole->setValue(25);
    edit.Level().tenths->setValue(9);
    EXPECT_EQ(edit.Level().whole->value(), 20);
    EXPECT_EQ(edit.Level().tenths->value(), 0) << "20.0 l/min is the most a run takes";
}

TEST_F(StepDialogsTest, ArrowsStopAtTheLevelsTheRunAccepts) {
    {
        ScopedFlywheel flywheel{14};
        const std::int32_t force = 1;
        TAddStepForm form(nullptr, &force, &level, &duration);
        ClickTimes(form.Level().oneStep->Up(), 3);
        EXPECT_EQ(form.Level().whole->value(), 3) << "one step, not ten";
        for (int i = 0; i < 20; ++i) form.Level().whole->stepUp();
        EXPECT_EQ(form.Level().whole->value(), 70);
    }
    const std::int32_t power = 0;
    level = 1400;
    TAddStepForm form(nullptr, &power, &level, &duration);
    form.Level().oneStep->Up()->click();
    EXPECT_EQ(form.Level().whole->value(), 1400);
    form.Level().oneStep->Down()->click();
    EXPECT_EQ(form.Level().whole->value(), 1399);
}

TEST_F(StepDialogsTest, EnterNeitherClosesTheStepDialogNorMovesOn) {
    const std::int32_t mode = 0;
    duration = 60;
    TAddStepForm form(nullptr, &mode, &level, &duration);
    form.show();
    form.MinEdit()->setFocus();
    QTest::keyClick(form.MinEdit(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.focusWidget(), form.MinEdit());
}

TEST_F(StepDialogsTest, GeneratorsStartFromTheirDesignValues) {
    const std::int32_t power = 0;
    std::uint32_t interval = 99, initial = 99, increase = 99, length = 99;
    TCreateIncrementalForm form(nullptr, &power, &interval, &initial, &increase, &length);
    form.show();
    form.OkBitBtnClick();
    EXPECT_EQ(Texts(), std::vector<std::string>{TextCtrl::Instance().GetText("CreateIncrementalForm", "_ProtocolTime")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(length, 99u) << "nothing is written before OK";

    form.MinEdit()->setValue(10);
    form.OkBitBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(initial, 1u);
    EXPECT_EQ(increase, 1u);
    EXPECT_EQ(interval, 1u);

    const std::int32_t litres = 2;
    TCreateRampForm ramp(nullptr, &litres, &initial, &increase, &length);
    ramp.SecEdit()->setValue(1);
    ramp.OkBitBtnClick();
    EXPECT_EQ(initial, 11u);
    EXPECT_EQ(increase, 11u);
    ramp.Increase().whole->setValue(0);
    ramp.Increase().tenths->setValue(0);
    ramp.OkBitBtnClick();
    EXPECT_EQ(increase, 0u) << "0.0 l/min is allowed";
}

TEST_F(StepDialogsTest, GeneratorRangesAndArrows) {
    ScopedFlywheel flywheel{10};
    const std::int32_t force = 1;
    std::uint32_t interval = 0, initial = 0, increase = 0, length = 0;
    TCreateIncrementalForm form(nullptr, &force, &interval, &initial, &increase, &length);
    EXPECT_EQ(form.Initial().whole->maximum(), 70);
    EXPECT_EQ(form.Increase().whole->maximum(), 70);
    EXPECT_EQ(form.Increase().whole->minimum(), 1);
    form.Increase().whole->stepDown();
    EXPECT_EQ(form.Increase().whole->value(), 1);

    form.Initial().whole->stepUp();
    EXPECT_EQ(form.Initial().whole->value(), 11);
    form.Initial().whole->stepUp();
    EXPECT_EQ(form.Initial().whole->value(), 21);
    form.Initial().oneStep->Up()->click();
    EXPECT_EQ(form.Initial().whole->value(), 22);
    form.IntervalEdit()->stepUp();
    form.IntervalOneUpDown()->Up()->click();
    EXPECT_EQ(form.IntervalEdit()->value(), 12);

    form.MinEdit()->setValue(5000);
    form.SecEdit()->setValue(5000);
    form.OkBitBtnClick();
    EXPECT_EQ(length, 59999u);
    EXPECT_EQ(interval, 12u);
    EXPECT_EQ(initial, 22u);
}

TEST_F(StepDialogsTest, EnterInAGeneratorMovesToTheNextField) {
    const std::int32_t power = 0;
    std::uint32_t initial = 0, increase = 0, length = 0;
    TCreateRampForm form(nullptr, &power, &initial, &increase, &length);
    form.show();
    form.activateWindow();
    form.MinEdit()->setFocus();
    QTest::keyClick(form.MinEdit(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), form.SecEdit());
}

TEST_F(StepDialogsTest, Screenshots) {
    for (std::int32_t mode : {0, 2}) {
        TAddStepForm step(nullptr, &mode, &level, &duration);
        for (const auto& shot : widget_shots::ShootAtFontSizes(step, mode == 0 ? "add-step" : "add-step-litres"))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
        std::uint32_t interval = 0, initial = 0, increase = 0, length = 0;
        TCreateRampForm ramp(nullptr, &mode, &initial, &increase, &length);
        for (const auto& shot : widget_shots::ShootAtFontSizes(ramp, mode == 0 ? "create-ramp" : "create-ramp-litres"))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
        TCreateIncrementalForm inc(nullptr, &mode, &interval, &initial, &increase, &length);
        for (const auto& shot :
             widget_shots::ShootAtFontSizes(inc, mode == 0 ? "create-incremental" : "create-incremental-litres"))
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << ": " << shot.clipped.front();
    }
}
