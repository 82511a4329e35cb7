/*
 * These tests click through the calibration dialog against a simulated ergometer and check its
 * prompts, arrow, beeps, labels and buttons. The first click on a new form shows the second page
 * of instructions; the next one runs the whole calibration and returns when it has ended. Whatever
 * must happen during a run is therefore done from inside it, by a callback on a beep or on a pause
 * between reads. The beeper and the timing are installed globally for the length of a test, and a
 * scripted user interface records message boxes, which a run is expected not to show.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../ServiceTestSupport.h"
#include "ScriptedServiceUi.h"
#include "ergosim/Fault.h"
#include "service/ui/Cal2Form.h"
#include "service/ui/ServiceBeeper.h"
#include "support/CalibrationEndings.h"
#include "support/WaitLimit.h"
#include "support/ui/WidgetShots.h"

namespace {

using namespace std::chrono_literals;

// Stands in for the real beeper from construction to destruction. The installed pointer is global
// and is reset to null at the end, so two of these must not overlap.
struct RecordingBeeper : ServiceBeeper {
    RecordingBeeper() { ServiceBeeper::Install(this); }
    ~RecordingBeeper() override { ServiceBeeper::Install(nullptr); }
    void Beep(int hertz, int milliseconds) override {
        beeps.emplace_back(hertz, milliseconds);
        // Called after the beep is stored, so inside the callback beeps.size() already counts the
        // current one. It runs within the dialog's click handler.
        if (onBeep) onBeep();
    }
    std::vector<std::pair<int, int>> beeps;
    std::function<void()> onBeep;
};

// An ergometer on COM3 whose calibration says `said` at once, and reads that
// fall silent quickly, so the 70 reads of a run pass fast.
struct CalibratingErgometer {
    // The replies are scripted before a form exists. The "env" reply begins with the command's
    // echo, which must not be taken for a variable, and its last line has no line end, so 44 also
    // checks that a final value is read whole.
    explicit CalibratingErgometer(const std::string& said) : ports({{3, ProfileAnswering("V11")}}) {
        ServiceSettings::Instance().SetPort(3);
        ServiceTiming t = FastServiceTiming();
        t.readSilence = 30ms;
        timing.emplace(t);
        Sim().ReplyTo("cal", said);
        Sim().ReplyTo("env", "env\r\npot0=11\r\npot2=22\r\npot4=33\r\npot6=44");
    }
    ergosim::Simulator& Sim() { return ports.At(3); }
    SimulatedErgometers ports;
    // Optional because the timing is put together in the constructor body. As the last member it
    // is destroyed first, before the simulator goes.
    std::optional<ScopedServiceTiming> timing;
};

// Widgets are found by object name and type, and findChild gives null when nothing matches, so the
// names used here must be those the form sets.
QString Text(QWidget& form, const char* name) { return form.findChild<QLabel*>(name)->text(); }
bool Bold(QWidget& form, const char* name) { return form.findChild<QLabel*>(name)->font().bold(); }
QString Memo(QWidget& form) { return form.findChild<QPlainTextEdit*>("CalMemo")->toPlainText(); }
QPushButton* Button(QWidget& form, const char* name) { return form.findChild<QPushButton*>(name); }

TEST(Cal2Form, RunFollowsThePromptsAndReadsTheStoredPositions) {
    CalibratingErgometer ergometer("Hold 0 kp\r\nHold 2 kp\r\n");
    RecordingBeeper beeper;
    ScriptedServiceUi ui;
    Cal2Form form;
    form.show();
    EXPECT_EQ(form.ArrowStep(), 0);
    // A new form already shows this page, with a line break inside the sentence. The same page
    // shown again after an error has no such break, as the error test below expects.
    EXPECT_TRUE(Memo(form).startsWith("First check the brake \nbelt tension."));
    form.ContinueButtonClick();
    EXPECT_EQ(Button(form, "ContinueButton")->text(), "Calibrate");
    EXPECT_TRUE(Memo(form).startsWith("Adjust the scale mechanically"));
    EXPECT_EQ(form.ArrowStep(), 1);

    bool closeRefused = false;
    // This runs inside the second ContinueButtonClick below, the one that calibrates, so it sees
    // the form in the middle of a run.
    beeper.onBeep = [&] {
        if (beeper.beeps.size() == 1) {
            EXPECT_FALSE(Button(form, "AbortBitBtn")->isEnabled());
            // close() returns false when the form refuses. The answer is kept and checked after
            // the run, which also shows that the attempt did not end the run.
            closeRefused = !form.close();
            // Sent from the first beep, so this prompt comes while the run is under way and causes
            // the second beep. At that beep the arrow still stands at 3, the place of the prompt
            // before it.
            ergometer.Sim().Send("Hold 4 kp\r\n");
        } else if (beeper.beeps.size() == 2) {
            EXPECT_EQ(form.ArrowStep(), 3);  // 0 and 2 in one read: the arrow ended at HOLD 2 kp
            EXPECT_TRUE(Bold(form, "Hold2KpLabel"));
            EXPECT_FALSE(Bold(form, "Hold0KpLabel"));
        }
    };
    form.ContinueButtonClick();
    EXPECT_TRUE(closeRefused);
    // The servo has to be off before "cal" goes out, so the two are looked for as one piece, in
    // this order.
    EXPECT_TRUE(ergometer.Sim().ReceivedBytes().find("servo off\rcal\r") != std::string::npos);
    // Two short beeps for the prompts, although there were three: 0 and 2 came together and share
    // one. The three long ones mark the finish.
    EXPECT_EQ(beeper.beeps, (std::vector<std::pair<int, int>>{{1000, 100}, {1000, 100}, {1000, 300},
                                                              {1000, 300}, {1000, 300}}));
    EXPECT_EQ(form.ArrowStep(), 6);
    for (const auto& [label, value] : {std::pair{"Pot0Label", "11"}, {"Pot2Label", "22"}, {"Pot4Label", "33"},
                                       {"Pot6Label", "44"}})
        EXPECT_EQ(Text(form, label), value);
    EXPECT_TRUE(Memo(form).startsWith("Hold 0 kp"));
    EXPECT_TRUE(Memo(form).endsWith("Calibration finished!"));
    EXPECT_FALSE(Button(form, "ContinueButton")->isEnabled());
    EXPECT_TRUE(Button(form, "AbortBitBtn")->isEnabled());
    // At 3 the run is over and Continue is off, which leaves the Abort button as the way out.
    EXPECT_EQ(form.Counter(), 3);
    EXPECT_TRUE(form.isVisible());

    // Cleared so that the "servo on" found below can come from closing the dialog and not from
    // anything sent earlier.
    ergometer.Sim().ClearLog();
    form.AbortBitBtnClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(ergometer.Sim().WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(Cal2Form, ErrorEndsTheRunAndStartsOver) {
    // Prompt and error arrive in one reply, and both must take effect: the arrow moves to 4 and
    // stays there, and a short beep is followed by the error beep.
    CalibratingErgometer ergometer("Hold 4 kp\r\nERROR\r\n");
    RecordingBeeper beeper;
    ScriptedServiceUi ui;
    Cal2Form form;
    form.ContinueButtonClick();
    form.ContinueButtonClick();
    EXPECT_EQ(form.ArrowStep(), 4);
    EXPECT_TRUE(Memo(form).contains("ERROR"));
    EXPECT_EQ(beeper.beeps, (std::vector<std::pair<int, int>>{{1000, 100}, {2000, 200}}));
    EXPECT_EQ(form.Counter(), 0);
    EXPECT_TRUE(Button(form, "ContinueButton")->isEnabled());
    EXPECT_TRUE(Button(form, "AbortBitBtn")->isEnabled());
    EXPECT_EQ(Button(form, "ContinueButton")->text(), "Start");
    // After an error Counter is 0, one step before the state of a new form, so this click brings
    // back the first page instead of moving on to the second.
    form.ContinueButtonClick();
    EXPECT_TRUE(Memo(form).startsWith("First check the brake belt tension."));
    EXPECT_EQ(form.Counter(), 1);
}

TEST(Cal2Form, WithoutErgometerTheRunIsSilent) {
    SimulatedErgometers none;
    ServiceSettings::Instance().SetPort(3);
    RecordingBeeper beeper;
    ScriptedServiceUi ui;
    Cal2Form form;
    form.ContinueButtonClick();
    form.ContinueButtonClick();
    EXPECT_TRUE(Memo(form).isEmpty());
    // Counter reaches 3 here as well, so it alone does not say that a calibration finished; the
    // empty memo and the missing beeps tell the difference. A further click changes nothing.
    EXPECT_EQ(form.Counter(), 3);
    EXPECT_TRUE(beeper.beeps.empty());
    EXPECT_TRUE(ui.shown.empty());
    form.ContinueButtonClick();
    EXPECT_TRUE(Memo(form).isEmpty());
}

// The memo's lines however the ergometer's lines fell into the run's reads.
QStringList ReadLines(QWidget& form) { return Memo(form).remove('\r').split('\n', Qt::SkipEmptyParts); }

// Runs the same dialog test once for each entry of a shared list, which gives the fault, the
// moment it strikes and the expected ending.
class CalibrationEndingOnSimulator : public ::testing::TestWithParam<CalibrationEnding> {};

// A run whose ergometer is lost, floods or sends no readings never says it finished: it ends as after
// "ERROR", with a line that says why; a listing with readings finishes, a missing one leaving its
// label empty.
TEST_P(CalibrationEndingOnSimulator, FinishesOnlyWithReadingsFromAnErgometerThatStayed) {
    using End = CalibrationEnding::End;
    const CalibrationEnding& c = GetParam();
    SimulatedErgometers ports({{3, c.Profile(ProfileAnswering("V11"))}});
    ServiceSettings::Instance().SetPort(3);
    // The run pauses before each of its reads: there the fault is switched once the window shows the lines.
    Cal2Form* shown = nullptr;
    // Without a fault there is nothing to switch: the hook then returns at once and the check
    // after the run holds.
    bool switched = !c.fault;
    ServiceTiming timing = FastServiceTiming();
    // A flood's bytes come 5 ms apart: only a stalled simulator could make it fall silent for 100 ms.
    timing.readSilence = c.fault == ergosim::Fault::Endless ? 100ms : 30ms;
    timing.calibrationPass = 1ms;  // the one pause that is not nothing, so the one that reaches the hook
    // Called during the second click. It waits until the run is going and the memo has the wanted
    // number of lines, then switches the fault once. The first test also keeps it from using
    // `shown` after its work is done; `shown` must be set before a pause can happen.
    timing.pause = [&](ServiceTiming::ms) {
        if (switched || !shown->IsRunning() || ReadLines(*shown).size() < c.faultAfterLines) return;
        ergosim::SwitchFault(ports.At(3), *c.fault, true);
        switched = true;
    };
    // Made before the form and destroyed after it, so the form has this timing for its whole life.
    ScopedServiceTiming installed(timing);
    RecordingBeeper beeper;
    ScriptedServiceUi ui;
    Cal2Form form;
    shown = &form;
    form.ContinueButtonClick();
    form.ContinueButtonClick();
    // If the fault never struck, the checks below would judge an undisturbed run.
    ASSERT_TRUE(switched) << "the run ended before the ergometer's lines";

    // Skipping three characters leaves the digit, so "pot4" leads to "Pot4Label".
    for (const char* pot : {"pot0", "pot2", "pot4", "pot6"})
        EXPECT_EQ(Text(form, ("Pot" + std::string(pot + 3) + "Label").c_str()).toStdString(), c.PotShown(pot))
            << pot;
    QStringList lines;
    for (const std::string& line : c.LinesShown()) lines << QString::fromStdString(line);
    const auto& beeps = beeper.beeps;
    // The last beep is read below, which needs at least one.
    ASSERT_FALSE(beeps.empty());
    const std::pair<int, int> finishBeep{1000, 300};
    if (c.end == End::Finished) {
        EXPECT_EQ(ReadLines(form), lines << "Calibration finished!");
        // Only the last three are compared: how many prompt beeps come before them depends on how
        // the lines fell into the reads.
        const std::vector<std::pair<int, int>> last(beeps.end() - 3, beeps.end());
        EXPECT_EQ(last, (std::vector<std::pair<int, int>>{finishBeep, finishBeep, finishBeep}));
        EXPECT_EQ(form.Counter(), 3);
        EXPECT_FALSE(Button(form, "ContinueButton")->isEnabled());
        EXPECT_EQ(form.ArrowStep(), 6);
    } else {
        // The three causes have their own texts because each asks something else of the
        // technician: a lost link, a device that does not stop sending, and one that sent no
        // readings.
        const char* why =
            c.end == End::LinkLost
                ? "The connection to the ergometer on COM3 was lost. The calibration did not "
                  "finish: run it again once the ergometer answers."
            : c.end == End::Unreadable
                ? "The replies of the ergometer on COM3 could not be read: it does not stop sending. The "
                  "calibration did not finish: switch the ergometer off and on, check its cable and run it "
                  "again."
                : "The ergometer sent no readings. The calibration did not finish: run it again once the "
                  "ergometer answers.";
        EXPECT_EQ(ReadLines(form), lines << why);
        EXPECT_EQ(beeps.back(), (std::pair<int, int>{2000, 200}));
        // The error beep alone is not enough: a run that first sounded the finish and then failed
        // would mislead whoever only listens.
        EXPECT_EQ(std::count(beeps.begin(), beeps.end(), finishBeep), 0) << "no finish beeps";
        EXPECT_EQ(form.Counter(), 0);
        EXPECT_TRUE(Button(form, "ContinueButton")->isEnabled());
        EXPECT_EQ(Button(form, "ContinueButton")->text(), "Start");
        EXPECT_NE(form.ArrowStep(), 6);
        EXPECT_FALSE(Bold(form, "FinishedLabel"));
    }
    EXPECT_TRUE(Button(form, "AbortBitBtn")->isEnabled());
    EXPECT_TRUE(ui.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, CalibrationEndingOnSimulator, ::testing::ValuesIn(CalibrationEndings()),
                         CalibrationEndingName);

TEST(Cal2Form, CaptionsFitAtNineAndTwelvePoints) {
    Cal2Form form;
    // The message after EXPECT_TRUE is evaluated only on failure, so front() is not called on an
    // empty list.
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "Cal2Form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
