/*
 * These tests cover the dialog that shows the ergometer's command type, saves a new one and
 * reboots the device. Opening the form reads the type from a simulated ergometer; saving asks
 * first, then writes, reboots, waits and opens a new interface before the dialog closes. The
 * checks compare the bytes on the wire, the questions shown and the dialog's result.
 */
#include <QPushButton>
#include <gtest/gtest.h>

#include "DeviceDialogTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/ui/ECGForm.h"
#include "service/ui/RadioGroup.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

struct Ergometer : ErgometerOnCom3 {
    Ergometer() {
        // The answer stays 2 whatever is saved, so a saved type is checked on the wire and not by
        // reading it back.
        Sim().OnCommand("env cmdtype", [](ergosim::Simulator& sim, const std::string&) { sim.SendReply("cmdtype=2"); });
    }
};

TEST(ECGForm, SavesTheTypeRebootsAndClosesWithOk) {
    Ergometer ergometer;
    ergosim::Profile restarting = ergometer.Sim().GetProfile();
    restarting.rebootSilence = 1s;  // longer than the identity queries of a search
    ergometer.Sim().SetProfile(restarting);
    ServiceTiming steps = FastServiceTiming();
    // The simulator is silent for 1 s after a reboot, and ten steps of 120 ms make 1.2 s. With
    // shorter steps the search would query a device that is still restarting.
    steps.rebootStep = 120ms;  // the ten steps outlast the restart
    ScopedServiceTiming waiting(steps);
    ScriptedServiceUi ui;
    ECGForm form;
    RadioGroup* type = form.findChild<RadioGroup*>("TypeRadioGroup");
    EXPECT_EQ(type->ItemIndex(), 2);
    type->SetItemIndex(0);

    ui.answers = {QMessageBox::Cancel};
    // Cleared before the cancelled click, not after it. The log must begin with the second click's
    // commands, which proves that Cancel sent nothing.
    ergometer.Sim().ClearLog();
    form.SaveButtonClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);

    form.SaveButtonClick();
    // The last wake-up command of the new interface: once it is there, the log holds the whole
    // save and restart.
    ASSERT_TRUE(ergometer.Sim().WaitForReceived("belbpm off\r", kWaitLimit));  // the reopened interface
    const std::string wire = ergometer.Sim().ReceivedBytes();
    // rfind with position 0 matches at the start only, so this asks whether the log begins with
    // these commands; the wake-up that follows is left open.
    EXPECT_EQ(wire.rfind("env cmdtype=0\rsave\rreboot\rservo on\r", 0), 0u) << wire;
    ASSERT_NE(form.Link().Current(), nullptr);
    EXPECT_FALSE(form.Link().Current()->IsSpecialMode()) << "the new interface came after the restart";
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ergometer.Sim().Reboots(), 1);
    // One question for each of the two clicks. The list of answers held just one Cancel, and the
    // second click went through.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].caption, "Command Type");
    EXPECT_EQ(ui.shown[1].text, "Are you sure you want to save new analog settings?\n\nThe ergometer will be rebooted.");
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(ECGForm, WithoutErgometerSaveIsOff) {
    SimulatedErgometers none;
    ServiceSettings::Instance().SetPort(3);
    ScriptedServiceUi ui;
    ECGForm form;
    ASSERT_EQ(ui.Captions(), std::vector<QString>{"Command Type"});
    EXPECT_EQ(ui.shown[0].text, "No Tesval R30E/R60E Ergometer Connection!");
    EXPECT_FALSE(form.findChild<QPushButton*>("SaveButton")->isEnabled());
    // Calling the handler directly goes round the disabled button, so the handler itself must also
    // refuse to accept without a link.
    form.SaveButtonClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
}

TEST(ECGForm, CaptionsFitAtNineAndTwelvePoints) {
    // With an ergometer present the form opens as in normal use, with no message about a missing
    // connection.
    Ergometer ergometer;
    ScriptedServiceUi ui;
    ECGForm form;
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "ECGForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
