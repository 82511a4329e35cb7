/*
 * Runs the printer and servo settings dialogs against a simulated ergometer: scripted replies
 * decide what a form reads as it is constructed, and the bytes the simulator receives show what a
 * save wrote. Replies and ScriptedServiceUi must therefore be in place before the form is built,
 * and the log is cleared before the step that is measured. A changed servo mode also restarts the
 * ergometer, which one test follows through a replaced pause hook.
 */
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <optional>

#include "DeviceDialogTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/ui/PrinterForm.h"
#include "service/ui/RadioGroup.h"
#include "service/ui/ServoSetupForm.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

using Ergometer = ErgometerOnCom3;

RadioGroup* Group(QWidget& form, const char* name) { return form.findChild<RadioGroup*>(name); }

// A template because SaveButtonClick is called on the concrete form, so one helper serves both
// dialogs.
template <typename Form>
std::string WrittenBySave(Form& form, ergosim::Simulator& sim) {
    return WrittenBy(form, sim, [&form] { form.SaveButtonClick(); });
}

TEST(PrinterForm, ReadsAndWritesOnlyWhatChanged) {
    Ergometer ergometer;
    // Three variables get a reply: 12 is taken as it is, "x" is no number and the logging box
    // shows 15, and 46 selects language item 1. The top and rows boxes have no scripted reply and
    // show 0 and 59.
    ergometer.Sim().ReplyTo("env prnlm", "12\r\n");
    ergometer.Sim().ReplyTo("env prnlogg", "x\r\n");
    ergometer.Sim().ReplyTo("env language", "46\r\n");
    ScriptedServiceUi ui;
    PrinterForm form;
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(form.findChild<QSpinBox*>("LeftCSpinEdit")->value(), 12);
    EXPECT_EQ(form.findChild<QSpinBox*>("TopCSpinEdit")->value(), 0);
    EXPECT_EQ(form.findChild<QSpinBox*>("LoggingCSpinEdit")->value(), 15);
    EXPECT_EQ(form.findChild<QSpinBox*>("RowsCSpinEdit")->value(), 59);
    EXPECT_EQ(Group(form, "LanguageRadioGroup")->ItemIndex(), 1);

    // Nothing is sent although the logging box shows 15 where the ergometer said "x": a fallback
    // value does not count as a change.
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
    form.findChild<QSpinBox*>("TopCSpinEdit")->setValue(3);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "env prntm=3\r");
    // The second save does not repeat prntm=3, so a value once saved is the new basis for
    // comparison.
    Group(form, "LanguageRadioGroup")->SetItemIndex(0);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "env language=44\r");
    EXPECT_EQ(ui.shown.back().caption, "Service Setup");
    // Default moves the left box from the 12 that was read to 8, yet the save after it sends
    // nothing: the defaults are not left pending as edits.
    form.DefaultButtonClick();
    EXPECT_EQ(form.findChild<QSpinBox*>("LeftCSpinEdit")->value(), 8);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
}

TEST(PrinterForm, UnknownLanguageIsWrittenOnlyWhenChosen) {
    Ergometer ergometer;
    // 45 is neither of the two codes the form writes, 44 and 46, so no item is selected and a save
    // must not replace it with a guess.
    ergometer.Sim().ReplyTo("env language", "45\r\n");
    ScriptedServiceUi ui;
    PrinterForm form;
    EXPECT_EQ(Group(form, "LanguageRadioGroup")->ItemIndex(), -1);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
    Group(form, "LanguageRadioGroup")->SetItemIndex(1);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "env language=46\r");
}

TEST(ServoSetupForm, ModeRepliesMatchExactly) {
    // The first two rows differ only in the final full stop: without it the reply matches no mode
    // and the index is -1.
    const std::pair<const char*, int> cases[] = {
        {"Power in kpm/min.", 3}, {"Power in kpm/min", -1}, {"Heart trainer. (BPM)", 6}, {"Force in Newtons.", 0}};
    for (const auto& [reply, item] : cases) {
        SCOPED_TRACE(reply);
        Ergometer ergometer;
        ergometer.Sim().ReplyTo("servo mode", std::string(reply) + "\r\n");
        ScriptedServiceUi ui;
        ServoSetupForm form;
        EXPECT_EQ(Group(form, "ModeRadioGroup")->ItemIndex(), item);
    }
}

TEST(ServoSetupForm, NewModeIsSavedAndTheErgometerRebooted) {
    Ergometer ergometer;
    ergometer.Sim().ReplyTo("servo", "off\r\n");
    ScriptedServiceUi ui;
    ServoSetupForm form;
    // Drops what the form sent while opening, so that the empty check below covers only the save
    // and the selection.
    ergometer.Sim().ClearLog();
    form.SaveButtonClick();  // nothing selected: nothing to write
    Group(form, "ModeRadioGroup")->SetItemIndex(2);
    EXPECT_EQ(ergometer.Sim().ReceivedBytes(), "");
    // What the splash shows while each of the restart's waits runs.
    std::vector<std::string> splashDuringWaits;
    ServiceTiming watched = FastServiceTiming();
    watched.rebootStep = 1ms;
    // The hook records and returns at once, so the restart's waits take no time here.
    watched.pause = [&](ServiceTiming::ms) {
        const auto splashes = VisibleSplashes();
        // Anything but exactly one visible splash is recorded as a text that cannot match, so the
        // comparison shows at which wait it happened.
        splashDuringWaits.push_back(splashes.size() != 1 ? "no single splash"
                                                         : splashes[0]->Text().toStdString() + " " +
                                                               std::to_string(splashes[0]->Minimum()) + ".." +
                                                               std::to_string(splashes[0]->Maximum()));
    };
    // Held in an optional so that the watching timing ends right after the save and later pauses
    // add nothing to the list.
    std::optional<ScopedServiceTiming> watching(std::in_place, watched);
    form.SaveButtonClick();
    watching.reset();
    EXPECT_EQ(splashDuringWaits, std::vector<std::string>(10, "Rebooting the ergometer... 0..10"));
    ASSERT_TRUE(ergometer.Sim().WaitForReceived("servo on\r", kWaitLimit)) << ergometer.Sim().ReceivedBytes();
    const std::string wire = ergometer.Sim().ReceivedBytes();
    // The number sent is the item index plus one: item 2 becomes srvmode=3.
    const size_t reboot = wire.find("env srvmode=3\rsave\rreboot\r");
    ASSERT_NE(reboot, std::string::npos) << wire;
    // The search starts at the restart's position, so a "servo on" sent before it does not count.
    EXPECT_NE(wire.find("servo on\r", reboot), std::string::npos);
    EXPECT_NE(form.Link().Current(), nullptr);  // a new interface after the restart
    EXPECT_TRUE(ergometer.Sim().WaitForReceived("belbpm off\r", kWaitLimit));  // its opening
    EXPECT_EQ(ui.shown.back().text, "Are you sure you want to save new servo settings?");
    EXPECT_EQ(ui.shown.back().caption, "Servo");
    EXPECT_TRUE(VisibleSplashes().empty());

    // The mode the ergometer has now: nothing is written and it is not restarted.
    ergometer.Sim().ClearLog();
    form.SaveButtonClick();
    // A marker sent over the same link: whatever the save had written would stand before it, so a
    // log holding the marker alone proves that nothing was.
    form.Link().Open()->SendSetting("mark", "end");
    ASSERT_TRUE(ergometer.Sim().WaitForReceived("mark end\r", kWaitLimit));
    EXPECT_EQ(ergometer.Sim().ReceivedBytes(), "mark end\r");
}

TEST(ServoSetupForm, UnknownServoStateBlocksTheWriteUntilDefault) {
    Ergometer ergometer;
    ergometer.Sim().ReplyTo("servo", "maybe\r\n");
    ergometer.Sim().ReplyTo("servo mode", "Force in kp.\r\n");
    ScriptedServiceUi ui;
    ServoSetupForm form;
    EXPECT_EQ(form.State(), ServoState::Unknown);
    Group(form, "ModeRadioGroup")->SetItemIndex(4);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
    // Default makes the state known again: the same choice of item 4 that was held back above is
    // now written, as srvmode=5.
    form.DefaultButtonClick();
    EXPECT_EQ(Group(form, "ModeRadioGroup")->ItemIndex(), 0);
    EXPECT_EQ(WrittenBySave(form, ergometer.Sim()), "");
    Group(form, "ModeRadioGroup")->SetItemIndex(4);
    ergometer.Sim().ClearLog();
    form.SaveButtonClick();
    EXPECT_TRUE(ergometer.Sim().WaitForReceived("env srvmode=5\rsave\rreboot\r", kWaitLimit));
}

TEST(PrinterAndServo, WithoutErgometerTheMessageShowsOnceAndSaveIsOff) {
    SimulatedErgometers none;
    // No search runs here, so the port is chosen by hand; nothing answers on it.
    ServiceSettings::Instance().SetPort(3);
    ScriptedServiceUi ui;
    PrinterForm printer;
    ServoSetupForm servo;
    ASSERT_EQ(ui.Captions(), std::vector<QString>({"Printer Settings", "Servo"}));
    for (const auto& shown : ui.shown) EXPECT_EQ(shown.text, "No Tesval R30E/R60E Ergometer Connection!");
    // Close stays enabled, or the technician could not leave a dialog that has no connection.
    for (QDialog* form : std::initializer_list<QDialog*>{&printer, &servo}) {
        EXPECT_FALSE(form->findChild<QPushButton*>("SaveButton")->isEnabled());
        EXPECT_FALSE(form->findChild<QPushButton*>("DefaultButton")->isEnabled());
        EXPECT_TRUE(form->findChild<QPushButton*>("CloseButton")->isEnabled());
    }
    EXPECT_FALSE(Group(servo, "ModeRadioGroup")->isEnabled());
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(PrinterAndServo, CaptionsFitAtNineAndTwelvePoints) {
    Ergometer ergometer;
    ScriptedServiceUi ui;
    PrinterForm printer;
    ServoSetupForm servo;
    // The streamed clipped.front() is evaluated only when the expectation fails, which is when
    // clipped has an entry.
    for (const auto& shot : widget_shots::ShootAtFontSizes(printer, "PrinterForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
    for (const auto& shot : widget_shots::ShootAtFontSizes(servo, "ServoSetupForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
