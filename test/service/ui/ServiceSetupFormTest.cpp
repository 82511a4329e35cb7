/*
 * Runs ServiceSetupForm against a simulated ergometer and checks both directions: variables read
 * into controls while the form is built, and commands sent when Save is called. The ergometer is
 * set up first, the scripted user interface second and the form last, because the constructor
 * already reads the variables and may show a message. Save is checked by comparing the exact bytes
 * written, so the order of the commands counts as much as their content. The last tests cover a
 * port without an ergometer, the release on closing, and clipped captions.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "DeviceDialogTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/TesvalFactory.h"
#include "service/ui/RadioGroup.h"
#include "service/ui/ServiceSetupForm.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// An ergometer on COM3 with the set-up variables as the dialog reads them.
struct SetupErgometer : ErgometerOnCom3 {
    // The base values for these tests. No belbpm value is scripted, so the form also has to cope
    // with a variable that gets no reply.
    SetupErgometer() {
        // Weight and miles answer with the bare value and a line end, while SetEnv answers in the
        // form name=value; the form has to read both.
        Sim().ReplyTo("env weight", "1\r\n");
        Sim().ReplyTo("env miles", "0\r\n");
        for (const auto& [name, value] : {std::pair{"ledbpm", "on"}, {"ledmet", "off"}, {"buzbpm", "off"},
                                          {"buzmet", "off"}, {"belmet", "on"}, {"bpmala", "off"},
                                          {"rpmref", "70"}, {"rpmmin", "25"}})
            Sim().SetSetting(name, value);
    }
    // Answers "env <name>" with "<name>=<value>". Call it before the form is built, or the
    // constructor reads without it. The lambda copies both strings because it runs later, when the
    // references passed in may no longer be valid.
    void SetEnv(const std::string& name, const std::string& value) {
        Sim().OnCommand("env " + name, [value, name](ergosim::Simulator& sim, const std::string&) {
            sim.SendReply(name + "=" + value);
        });
    }
};

// Finds the control by type and object name. A mismatch gives a null pointer that the tests
// dereference, so renaming a control in the form means renaming it here too.
RadioGroup* SetupGroup(QWidget& form, const char* name) { return form.findChild<RadioGroup*>(name); }
QSpinBox* Box(QWidget& form, const char* name) { return form.findChild<QSpinBox*>(name); }

// What Save puts on the wire, the confirmation answered with OK.
std::string WrittenBySave(ServiceSetupForm& form, ergosim::Simulator& sim) {
    return WrittenBy(form, sim, [&form] { form.SaveButtonClick(); });
}

TEST(ServiceSetupForm, ReadsEveryVariableIntoItsControl) {
    SetupErgometer ergometer;
    // Overrides the base value "off", so both LED variables are on and the group must settle on
    // one choice, index 1.
    ergometer.Sim().SetSetting("ledmet", "on");
    ergometer.SetEnv("cykelk", "1.04");
    ergometer.SetEnv("bpmdevi", "7");
    ScriptedServiceUi ui;
    ServiceSetupForm form;
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(VisibleSplashes().empty());
    EXPECT_EQ(SetupGroup(form, "WeightRadioGroup")->ItemIndex(), 1);
    EXPECT_EQ(SetupGroup(form, "DistanceRadioGroup")->ItemIndex(), 0);
    EXPECT_EQ(SetupGroup(form, "LedRadioGroup")->ItemIndex(), 1);  // on + on: the metronome
    // With buzbpm and buzmet both off, the group shows its third choice, index 2.
    EXPECT_EQ(SetupGroup(form, "BuzzerRadioGroup")->ItemIndex(), 2);
    EXPECT_EQ(SetupGroup(form, "BelRadioGroup")->ItemIndex(), 1);  // no belbpm reply
    EXPECT_FALSE(form.findChild<QCheckBox*>("PCheckCheckBox")->isChecked());
    EXPECT_EQ(Box(form, "PRefEdit")->value(), 70);
    EXPECT_EQ(Box(form, "PMinEdit")->value(), 25);
    EXPECT_EQ(Box(form, "MaxPulseEdit")->value(), 7);
    // Compares text, not value, because the leading zero matters: 1.04 is split into "1" and "04",
    // and the number 4 alone would not show the padding.
    EXPECT_EQ(Box(form, "CykelEdit")->text(), "1");
    EXPECT_EQ(Box(form, "CykelDecEdit")->text(), "04");
}

// The reply may use a decimal comma or point. Both must give the same two boxes and the same
// stored float, whatever the locale of the machine.
TEST(ServiceSetupForm, CycleConstantReadsWithEitherSeparator) {
    for (const char* reply : {"1,04", "1.04"}) {
        SCOPED_TRACE(reply);
        SetupErgometer ergometer;
        ergometer.SetEnv("cykelk", reply);
        ScriptedServiceUi ui;
        ServiceSetupForm form;
        EXPECT_EQ(Box(form, "CykelEdit")->text(), "1");
        EXPECT_EQ(Box(form, "CykelDecEdit")->text(), "04");
        EXPECT_FLOAT_EQ(form.LastKnown().cycleConstant, 1.04f);
    }
}

// Walks one form through seven saves. Each save is compared with the state left by the one before,
// so the blocks depend on their order and can't be moved about freely.
TEST(ServiceSetupForm, SaveWritesOnlyWhatChanged) {
    SetupErgometer ergometer;
    ergometer.SetEnv("cykelk", "1.00");
    ergometer.SetEnv("bpmdevi", "5");
    // An unknown value shows as a ticked box, yet it doesn't count as "on". The first Save
    // therefore writes "bpmala on" although nobody touched a control, and the second Save finds
    // nothing left to write.
    ergometer.Sim().SetSetting("bpmala", "x");  // neither on nor off
    ScriptedServiceUi ui;
    ServiceSetupForm form;
    EXPECT_TRUE(form.findChild<QCheckBox*>("PCheckCheckBox")->isChecked());
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "bpmala on\r");
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");

    // Changing a group writes three commands: both variables off, then the chosen one on. With
    // index 0 that is belbpm; belmet, which was on before, is cleared on the way.
    SetupGroup(form, "BelRadioGroup")->SetItemIndex(0);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "belbpm off\rbelmet off\rbelbpm on\r");
    SetupGroup(form, "BuzzerRadioGroup")->SetItemIndex(1);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "buzbpm off\rbuzmet off\rbuzmet on\r");

    // Setting 4 turns 1.00 into 1.04, not 1.4: the hundredths go out with two digits. The empty
    // Save afterwards shows that the written constant became the new basis for comparison.
    Box(form, "CykelDecEdit")->setValue(4);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "env cykelk=1.04\r");
    EXPECT_EQ(Box(form, "CykelEdit")->text(), "1");
    EXPECT_EQ(Box(form, "CykelDecEdit")->text(), "04");
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");

    // Three changes in one Save go out in the form's own order: weight, rpmref, bpmdevi. The
    // variables left alone are not sent.
    SetupGroup(form, "WeightRadioGroup")->SetItemIndex(0);
    Box(form, "PRefEdit")->setValue(80);
    Box(form, "MaxPulseEdit")->setValue(9);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "env weight=0\rrpmref 80\renv bpmdevi=9\r");

    // Seven saves give seven questions, including the two that wrote nothing, so the form asks
    // before it knows whether there is anything to send.
    ASSERT_EQ(ui.shown.size(), 7u);
    EXPECT_EQ(ui.shown[0].caption, "Service Setup");
    EXPECT_EQ(ui.shown[0].text, "Are you sure you want to save new values to the ergometer?");
    EXPECT_EQ(ui.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(ServiceSetupForm, CancelledOrAfterDefaultSaveWritesNothing) {
    SetupErgometer ergometer;
    ScriptedServiceUi ui;
    ServiceSetupForm form;
    // Makes a real change first; otherwise the empty result after Cancel would prove nothing.
    SetupGroup(form, "WeightRadioGroup")->SetItemIndex(0);
    ui.answers = {QMessageBox::Cancel};
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
    // The defaults leave the LED group with no choice, index -1, and set PRefEdit to 65 where the
    // ergometer reported 70. In spite of that difference the next Save writes nothing.
    form.DefaultButtonClick();
    EXPECT_EQ(SetupGroup(form, "LedRadioGroup")->ItemIndex(), -1);
    EXPECT_EQ(Box(form, "PRefEdit")->value(), 65);
    EXPECT_EQ(Box(form, "CykelDecEdit")->text(), "00");
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
}

TEST(ServiceSetupForm, HundredthsSpinPastEitherEndCarries) {
    SetupErgometer ergometer;
    ScriptedServiceUi ui;
    ServiceSetupForm form;
    QSpinBox* whole = Box(form, "CykelEdit");
    QSpinBox* hundredths = Box(form, "CykelDecEdit");
    whole->setValue(1);
    hundredths->setValue(99);
    // The two boxes act as one number: a step up from 1.99 gives 2.00, and a step down from there
    // returns to 1.99. Without the carry the hundredths would wrap while the whole part stood
    // still.
    hundredths->stepUp();
    EXPECT_EQ(hundredths->text(), "00");
    EXPECT_EQ(whole->value(), 2);
    hundredths->stepDown();
    EXPECT_EQ(hundredths->text(), "99");
    EXPECT_EQ(whole->value(), 1);
    hundredths->setValue(5);
    EXPECT_EQ(hundredths->text(), "05");
}

TEST(ServiceSetupForm, WithoutErgometerOnlyCloseWorks) {
    SimulatedErgometers none;
    // Port 3 is configured but no simulated ergometer is attached to it, so the form's search for
    // a connection fails.
    ServiceSettings::Instance().SetPort(3);
    ScriptedServiceUi ui;
    ServiceSetupForm form;
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Service Setup");
    EXPECT_EQ(ui.shown[0].text, "No Tesval R30E/R60E Ergometer Connection!");
    EXPECT_EQ(ui.shown[0].buttons, QMessageBox::Ok);
    EXPECT_TRUE(VisibleSplashes().empty());
    for (QWidget* w : form.findChildren<QWidget*>()) {
        // findChildren also returns labels and the inner parts of compound widgets, so the check
        // is limited to the four kinds of control a user operates.
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QSpinBox*>(w) || qobject_cast<RadioGroup*>(w) ||
            qobject_cast<QCheckBox*>(w)) {
            EXPECT_EQ(w->isEnabled(), w->objectName() == "CloseButton") << w->objectName().toStdString();
        }
    }
    // Calls the handler directly, since a click on the disabled button would do nothing. The count
    // goes from one message to two and no splash is left on screen.
    form.SaveButtonClick();  // only the confirmation
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(ServiceSetupForm, ClosingReleasesTheErgometer) {
    SetupErgometer ergometer;
    ScriptedServiceUi ui;
    {
        ServiceSetupForm form;
        // Drops the traffic from construction, so the log holds just what closing the form sends.
        ergometer.Sim().ClearLog();
    }
    EXPECT_TRUE(ergometer.Sim().WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_EQ(ergometer.Sim().ReceivedBytes(), "servo on\r");
    // Closing the form switches the servo on but keeps the factory's link, so the connection
    // outlives the form.
    EXPECT_NE(TesvalFactory::Instance().GetComPortConnection().link, nullptr);
}

TEST(ServiceSetupForm, CaptionsFitAtNineAndTwelvePoints) {
    SetupErgometer ergometer;
    ScriptedServiceUi ui;
    ServiceSetupForm form;
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "ServiceSetupForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
