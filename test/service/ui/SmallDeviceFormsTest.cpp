/*
 * Checks three small dialogs, for the potentiometer, the analog control and the motor brake,
 * against a simulated ergometer. The pattern is the same throughout: script the replies, build the
 * form, which reads them at once, then call its handlers and compare the labels or the bytes
 * written. The dialogs differ in what they ask and what they allow without a connection, and the
 * tests hold those differences in place. Shared state such as the application font and the locale
 * must come out of a test unchanged.
 */
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <clocale>
#include <gtest/gtest.h>

#include "DeviceDialogTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/ui/AnalogForm.h"
#include "service/ui/MotorBrakeForm.h"
#include "service/ui/PotentiometerForm.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

using Ergometer = ErgometerOnCom3;


// The label must exist under this object name, as the pointer is used without a check.
QString Label(QWidget& form, const char* name) { return form.findChild<QLabel*>(name)->text(); }

TEST(PotentiometerForm, ShowsStoredPositionsAndTheReadingScaledByTheFlywheel) {
    Ergometer ergometer;
    ergometer.Sim().OnCommand("env pot0", [](ergosim::Simulator& sim, const std::string&) { sim.SendReply("pot0=42"); });
    ergometer.Sim().OnCommand("env pot6", [](ergosim::Simulator& sim, const std::string&) { sim.SendReply("pot6=87"); });
    ScriptedServiceUi ui;
    PotentiometerForm form;
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(Label(form, "PotLabel"), "42");
    EXPECT_EQ(Label(form, "Pot6Label"), "87");
    EXPECT_TRUE(form.IsRefreshing());

    // Calling setlocale with a null pointer only queries. The result is copied into a string
    // because a later setlocale call may overwrite the buffer it points to.
    const std::string localeBefore = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale qtLocaleBefore;
    // The shown value is the reading times flywheel / 7, with two decimals: 4.2 * 10 / 7 = 6.00
    // and 4.2 * 14 / 7 = 8.40, while 7 leaves it as it is. A reply that is no number counts as
    // -999 and is scaled as well, which gives -1998.00 at 14.
    const struct {
        const char* reply;
        int flywheel;
        const char* shown;
    } cases[] = {{"4.2", 10, "6.00"}, {"4.2", 14, "8.40"}, {"4.2", 7, "4.20"}, {"4,2", 7, "4.20"},
                 {"x", 7, "-999.00"},  {"x", 14, "-1998.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " at " + std::to_string(c.flywheel));
        // Changes one field in a copy of the current profile and hands the copy back, so the rest
        // of the simulator's profile stays as it was.
        ergosim::Profile reading = ergometer.Sim().GetProfile();
        reading.kp = c.reply;
        ergometer.Sim().SetProfile(reading);
        ServiceSettings::Instance().Flywheel = c.flywheel;
        // Calls the timer's handler directly, so the test doesn't have to wait for the refresh
        // interval.
        form.TimerTimer();
        EXPECT_EQ(Label(form, "CurrentLabel"), c.shown);
    }
    // Reading "4,2" and "4.2" alike must not be done by switching the C or Qt locale, which the
    // whole process shares.
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), localeBefore);
    EXPECT_EQ(QLocale(), qtLocaleBefore);
}

TEST(AnalogForm, ReadsWritesBothVariablesEveryTimeAndTurnsOn) {
    Ergometer ergometer;
    ergometer.Sim().OnCommand("env analog.mode",
                              [](ergosim::Simulator& sim, const std::string&) { sim.SendReply("analog.mode=4"); });
    // An echo without a value leaves MaxEdit at 1.
    ergometer.Sim().ReplyTo("env analog.max", "env analog.max");  // only the echo: "Not Defined!!!"
    ScriptedServiceUi ui;
    AnalogForm form;
    EXPECT_EQ(form.findChild<QSpinBox*>("MaxEdit")->value(), 1);
    EXPECT_EQ(form.findChild<QSpinBox*>("ModeEdit")->value(), 4);
    // Saving twice without a change sends the same two commands both times, maximum before mode.
    // Unlike the set-up form, this one doesn't compare with what it read, so the 1 shown for an
    // undefined maximum is written too.
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.SaveButtonClick(); }), "env analog.max=1\renv analog.mode=4\r");
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.SaveButtonClick(); }), "env analog.max=1\renv analog.mode=4\r");
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.OnOffButtonClick(); }), "remote\r");
    // Two saves and one turn-on make three questions, all under the same caption.
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_EQ(ui.shown[0].text, "Are you sure you want to save new analog settings?");
    EXPECT_EQ(ui.shown[2].text, "Are you sure you want to turn on the analog control?");
    EXPECT_EQ(ui.Captions(), std::vector<QString>(3, "Analog Control"));
    // One Cancel for each of the two handlers called in the lambda; neither may send anything.
    ui.answers = {QMessageBox::Cancel, QMessageBox::Cancel};
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.SaveButtonClick(); form.OnOffButtonClick(); }), "");
}

TEST(MotorBrakeForm, SavesTheLimitAndJogsWithTheServoOn) {
    Ergometer ergometer;
    ergometer.Sim().OnCommand("env motcur", [](ergosim::Simulator& sim, const std::string&) { sim.SendReply("motcur=350"); });
    ScriptedServiceUi ui;
    MotorBrakeForm form;
    // The limit from the reply "motcur=350" is in the box as soon as the form is built, and Stop
    // is the button that starts out checked.
    EXPECT_EQ(form.findChild<QSpinBox*>("MotCSpinEdit")->value(), 350);
    EXPECT_TRUE(form.findChild<QToolButton*>("StopSpeedButton")->isChecked());
    // Jogging sends fixed currents, -50 forward and 200 back, whatever the box holds; at this
    // point it still shows 350. The servo command has to come before the current.
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.ForwardSpeedButtonClick(); }), "servo on\renv motcur=-50\r");
    EXPECT_TRUE(form.findChild<QToolButton*>("ForwardSpeedButton")->isChecked());
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.StopSpeedButtonClick(); }), "");
    EXPECT_TRUE(form.findChild<QToolButton*>("StopSpeedButton")->isChecked());
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.BackSpeedButtonClick(); }), "servo on\renv motcur=200\r");
    // Save switches the servo off first, then writes the limit from the box. This dialog asks no
    // question, for saving or for jogging.
    form.findChild<QSpinBox*>("MotCSpinEdit")->setValue(200);
    EXPECT_EQ(WrittenBy(form, ergometer.Sim(), [&] { form.SaveButtonClick(); }), "env servo=off\renv motcur=200\r");
    EXPECT_TRUE(ui.shown.empty());
}

// Builds all three dialogs on a port with no ergometer, to show how differently they react.
TEST(SmallDeviceForms, WithoutErgometer) {
    SimulatedErgometers none;
    ServiceSettings::Instance().SetPort(3);
    ScriptedServiceUi ui;
    PotentiometerForm potentiometer;
    AnalogForm analog;
    MotorBrakeForm motor;
    // The captions come in the order of construction. The motor brake form adds none, so it opens
    // without a message.
    EXPECT_EQ(ui.Captions(), std::vector<QString>({"Potentiometer", "Analog Control"}));
    for (const char* label : {"PotLabel", "Pot6Label", "CurrentLabel"}) EXPECT_EQ(Label(potentiometer, label), "-");
    EXPECT_FALSE(potentiometer.IsRefreshing());
    // The analog form disables Save but leaves its on/off button usable, and the motor brake form
    // keeps Save enabled. The handlers must therefore cope with a missing connection themselves.
    EXPECT_FALSE(analog.findChild<QPushButton*>("SaveButton")->isEnabled());
    EXPECT_TRUE(analog.findChild<QPushButton*>("OnOffButton")->isEnabled());
    EXPECT_TRUE(motor.findChild<QPushButton*>("SaveButton")->isEnabled());
    // Two messages were shown during construction and the turn-on question makes three; the two
    // motor handlers return without showing one.
    analog.OnOffButtonClick();
    motor.SaveButtonClick();
    motor.ForwardSpeedButtonClick();
    EXPECT_EQ(ui.shown.size(), 3u);  // the Turn On question only
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(SmallDeviceForms, CaptionsFitAtNineAndTwelvePoints) {
    Ergometer ergometer;
    ScriptedServiceUi ui;
    PotentiometerForm potentiometer;
    AnalogForm analog;
    MotorBrakeForm motor;
    // Pairs each form with the name used for its shots and in the failure message, so a clipped
    // caption can be traced to its dialog.
    const std::pair<QWidget*, const char*> forms[] = {
        {&potentiometer, "PotentiometerForm"}, {&analog, "AnalogForm"}, {&motor, "MotorBrakeForm"}};
    for (const auto& [form, name] : forms)
        for (const auto& shot : widget_shots::ShootAtFontSizes(*form, name))
            EXPECT_TRUE(shot.clipped.empty()) << name << " " << shot.pointSize << " pt: " << shot.clipped.front();
}

// The explanation beside the current position wraps to more lines the narrower
// the window is; its group grows with it, down to the smallest window.
TEST(PotentiometerForm, TheExplanationIsWholeInTheSmallestWindow) {
    Ergometer ergometer;
    ScriptedServiceUi ui;
    PotentiometerForm form;
    // The application font is shared by all tests in this run, so it is kept here and put back at
    // the end.
    const QFont original = QApplication::font();
    for (const int pointSize : {9, 12}) {
        QFont font = original;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        form.setFont(font);
        form.show();
        // Lets the layout take in the new font before the minimum size is read; otherwise the form
        // could be shrunk to a size worked out for the old font.
        QApplication::processEvents();
        form.resize(form.minimumSizeHint());
        // The resize has to reach the layout before the captions are measured, because the
        // narrower width changes where the text wraps.
        QApplication::processEvents();
        // A failure here doesn't leave the test, so the font is still restored below.
        EXPECT_EQ(widget_shots::ClippedCaptions(form), std::vector<std::string>{}) << pointSize << " pt";
    }
    QApplication::setFont(original);
}

// The log is cleared while the form is open, so the "servo on" waited for can't be one left over
// from construction.
TEST(SmallDeviceForms, ClosingReleasesTheErgometer) {
    Ergometer ergometer;
    ScriptedServiceUi ui;
    { AnalogForm form; ergometer.Sim().ClearLog(); }
    EXPECT_TRUE(ergometer.Sim().WaitForReceived("servo on\r", kWaitLimit));
}

}  // namespace
