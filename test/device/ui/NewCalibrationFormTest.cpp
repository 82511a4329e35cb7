#include <gtest/gtest.h>

#include <algorithm>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

#include "base/Paths.h"
#include "base/TextFormat.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "device/ComPortConnection.h"
#include "device/ui/DeviceWindowTest.h"
#include "device/ui/NewCalibrationForm.h"
#include "ergosim/Fault.h"
#include "support/CalibrationEndings.h"
#include "support/RecordingBeeper.h"
#include "support/SimulatedPort.h"
#include "support/SteppedPauses.h"
#include "support/WaitLimit.h"
#include "support/ui/EventWait.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;
using Event = CalibrationRun::Event;
using Tone = RecordingBeeper::Sound;

namespace {

class CalibrationForm : public DeviceWindowTest {
protected:

    static QString Text(const char* key) {
        return QString::fromStdString(TextCtrl::Instance().GetText("NewCalibrationForm", key));
    }
    static std::vector<int> BoldSteps(const TNewCalibrationForm& form) {
        std::vector<int> bold;
        for (int i = 0; i < TNewCalibrationForm::kSteps; ++i)
            if (form.StepLabels[i]->font().bold()) bold.push_back(i);
        return bold;
    }

    DeviceToolTiming Rounds(int rounds) {
        DeviceToolTiming timing = FastDeviceToolTiming();
        timing.calibrationRounds = rounds;
        return timing;
    }

    RecordingBeeper beeper_;
};

}  // namespace

TEST_F(CalibrationForm, OpensOnTheFirstInstructionsAndMovesToTheSecond) {
    SimulatedPort port;
    TNewCalibrationForm form(nullptr, Rounds(5));
    EXPECT_EQ(form.PressCounter(), 1);
    EXPECT_EQ(form.MemoLines(), (QStringList{Text("_Phase0"), "", Text("_Phase01")}));
    EXPECT_EQ(form.ArrowStep(), 0);
    EXPECT_EQ(BoldSteps(form), std::vector<int>{0});
    EXPECT_EQ(form.StepLabels[4]->text(), Text("Hold4KpLabel"));

    form.ContinueButton->click();
    EXPECT_EQ(form.PressCounter(), 2);
    EXPECT_EQ(form.MemoLines(), (QStringList{Text("_Phase1"), "", Text("_Phase11")}));
    EXPECT_EQ(form.ContinueButton->text(), Text("_CalibrateButton"));
    EXPECT_EQ(form.ArrowStep(), 1);
    EXPECT_EQ(BoldSteps(form), std::vector<int>{1});
    EXPECT_EQ(port.sim.ReceivedBytes(), "") << "instructions only: the port is not touched";
}

TEST_F(CalibrationForm, HoldRepliesMoveTheArrowAndBeep) {
    TNewCalibrationForm form(nullptr, Rounds(5));
    form.ShowStep(3);
    beeper_.Clear();
    form.OnRunEvent({Event::Round, 5, "Hold 4 kp"});
    EXPECT_EQ(beeper_.Tones(), (std::vector<Tone>{{1000, 100}}));
    EXPECT_EQ(form.ArrowStep(), 4);
    EXPECT_FALSE(form.StepLabels[3]->font().bold());
    EXPECT_TRUE(form.StepLabels[4]->font().bold());
    EXPECT_EQ(form.MemoLines().back(), "Hold 4 kp");

    form.OnRunEvent({Event::Round, 6, "Hold 0 kp\r\nHold 2 kp"});
    EXPECT_EQ(form.ArrowStep(), 3) << "the last digit found wins";
    const auto lines = form.MemoLines().size();
    form.OnRunEvent({Event::Round, 7, ""});
    EXPECT_EQ(form.MemoLines().size(), lines) << "a silent round adds nothing";
    EXPECT_EQ(beeper_.Tones().size(), 2u);
}

TEST_F(CalibrationForm, AnErrorGoesBackToTheStart) {
    TNewCalibrationForm form(nullptr, Rounds(5));
    form.ContinueButton->click();
    beeper_.Clear();
    form.ContinueButton->setEnabled(false);
    form.AbortBitBtn->setEnabled(false);
    form.OnRunEvent({Event::Round, 10, "ERROR"});
    EXPECT_EQ(beeper_.Tones(), (std::vector<Tone>{{2000, 200}}));
    EXPECT_EQ(form.PressCounter(), 0);
    EXPECT_TRUE(form.ContinueButton->isEnabled());
    EXPECT_TRUE(form.AbortBitBtn->isEnabled());
    EXPECT_EQ(form.ContinueButton->text(), "Start");
    EXPECT_EQ(form.MemoLines().back(), "ERROR");
    form.ContinueButton->click();
    EXPECT_EQ(form.MemoLines().front(), Text("_Phase0"));
}

TEST_F(CalibrationForm, RunsTheCalibrationOnTheSimulatorAndReleasesTheBrakeOnClose) {
    ergosim::Profile profile;
    profile.calibration = ergosim::Profile::StandardCalibration(250ms);
    SimulatedPort port(profile);
    TNewCalibrationForm form(nullptr, Rounds(14));
    form.show();
    form.ContinueButton->click();
    form.ContinueButton->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.IsRunning() && !form.AbortBitBtn->isEnabled(); }));
    form.reject();  // a close request during the run is refused
    EXPECT_TRUE(form.isVisible());

    ASSERT_TRUE(ProcessEventsUntil([&] { return form.PressCounter() == 3; }));
    EXPECT_EQ(form.ArrowStep(), 6);
    EXPECT_EQ(form.PotLabels[1]->text(), "401");
    EXPECT_EQ(form.PotLabels[3]->text(), "538");
    EXPECT_EQ(form.MemoLines(), (QStringList{"Set 0 kp", "Hold 0 kp", "Hold 2 kp", "Hold 4 kp", "Hold 6 kp",
                                             Text("_CalibrationFinished")}));
    EXPECT_FALSE(form.ContinueButton->isEnabled());
    EXPECT_TRUE(form.AbortBitBtn->isEnabled());
    // One short beep per read round that brought a "Hold" reply: four rounds on a quiet machine,
    // fewer when a loaded one reads two replies in one round. Then the three long ones of the end.
    const std::vector<Tone> tones = beeper_.Tones();
    ASSERT_GE(tones.size(), 4u);
    ASSERT_LE(tones.size(), 7u);
    const auto longOnes = tones.end() - 3;
    EXPECT_EQ(std::vector<Tone>(longOnes, tones.end()), (std::vector<Tone>{{1000, 300}, {1000, 300}, {1000, 300}}));
    EXPECT_EQ(std::count(tones.begin(), longOnes, Tone{1000, 100}), longOnes - tones.begin());
    form.ContinueButton->setEnabled(true);
    form.ContinueButton->click();
    EXPECT_EQ(form.PressCounter(), 3) << "a finished wizard does nothing more";

    port.sim.ClearLog();
    form.AbortBitBtn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(port.sim.WaitForReceived("servo on\r", kWaitLimit, 2));
    EXPECT_EQ(port.sim.ReceivedBytes(), "servo on\rservo on\r");
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name)) << "the port is closed";
}

namespace {

// The memo's lines however the ergometer's lines fell into the run's reads.
QStringList ReadLines(const TNewCalibrationForm& form) {
    return form.CalMemo->toPlainText().remove('\r').split('\n', Qt::SkipEmptyParts);
}

class CalibrationEndingOnSimulator : public CalibrationForm,
                                     public ::testing::WithParamInterface<CalibrationEnding> {};

}  // namespace

// A run whose ergometer is lost or sends no readings never says it finished: it ends as after
// "ERROR", with a line that says why; a listing with readings finishes, a missing one leaving its
// label empty.
TEST_P(CalibrationEndingOnSimulator, FinishesOnlyWithReadingsFromAnErgometerThatStayed) {
    using End = CalibrationEnding::End;
    const CalibrationEnding& c = GetParam();
    SimulatedPort port(c.Profile({}));
    SteppedPauses rounds;
    DeviceToolTiming timing = Rounds(20);
    timing.pause = rounds.Pause();
    TNewCalibrationForm form(nullptr, timing);
    const auto letTheRunEnd = qScopeGuard([&] { rounds.Open(); });  // before the window waits for it
    form.ContinueButton->click();
    form.ContinueButton->click();

    if (c.fault) {
        // Round by round until the window shows the lines; the run waits before its next read.
        const auto heldAtNextRound = [&] {
            const bool held = ProcessEventsUntil([&] { return rounds.Held() || form.PressCounter() != 2; });
            QCoreApplication::sendPostedEvents();
            return held && form.PressCounter() == 2;
        };
        ASSERT_TRUE(heldAtNextRound());
        while (ReadLines(form).size() < c.faultAfterLines) {
            rounds.Step();
            ASSERT_TRUE(heldAtNextRound()) << "the run ended before the ergometer's lines";
        }
        ergosim::SwitchFault(port.sim, *c.fault, true);
    }
    rounds.Open();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.PressCounter() != 2; }));

    const char* pots[] = {"pot0", "pot2", "pot4", "pot6"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.PotLabels[i]->text().toStdString(), c.PotShown(pots[i])) << pots[i];
    QStringList lines;
    for (const std::string& line : c.LinesShown()) lines << QString::fromStdString(line);
    const std::vector<Tone> tones = beeper_.Tones();
    ASSERT_FALSE(tones.empty());
    if (c.end == End::Finished) {
        EXPECT_EQ(ReadLines(form), lines << Text("_CalibrationFinished"));
        EXPECT_EQ(std::vector<Tone>(tones.end() - 3, tones.end()),
                  (std::vector<Tone>{{1000, 300}, {1000, 300}, {1000, 300}}));
        EXPECT_EQ(form.PressCounter(), 3);
        EXPECT_FALSE(form.ContinueButton->isEnabled());
        EXPECT_EQ(form.ArrowStep(), 6);
    } else {
        const auto onPort = [&](const char* key) {
            return QString::fromStdString(FormatText(Text(key).toStdString(), {port.name}));
        };
        const QString why = c.end == End::LinkLost     ? onPort("_CalibrationLinkLost")
                            : c.end == End::Unreadable ? onPort("_CalibrationUnreadable")
                                                       : Text("_CalibrationNoReadings");
        QStringList shown = ReadLines(form);
        // A machine that holds the simulator back for longer than a read's silence cuts pieces off the
        // flood, which come as replies of their own; only a read the flood never lets end ends the run.
        if (c.fault == ergosim::Fault::Endless)
            shown.removeIf([](const QString& line) {
                return std::all_of(line.begin(), line.end(), [](QChar ch) { return ch.isDigit(); });
            });
        EXPECT_EQ(shown, lines << why);
        EXPECT_EQ(tones.back(), (Tone{2000, 200}));
        EXPECT_EQ(std::count(tones.begin(), tones.end(), Tone{1000, 300}), 0) << "no finish beeps";
        EXPECT_EQ(form.PressCounter(), 0);
        EXPECT_TRUE(form.ContinueButton->isEnabled());
        EXPECT_EQ(form.ContinueButton->text(), "Start");
        EXPECT_NE(form.ArrowStep(), 6);
        EXPECT_FALSE(form.StepLabels[6]->font().bold());
    }
    EXPECT_TRUE(form.AbortBitBtn->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Endings, CalibrationEndingOnSimulator, ::testing::ValuesIn(CalibrationEndings()),
                         CalibrationEndingName);

TEST_F(CalibrationForm, WithoutAnErgometerFurtherPressesDoNothing) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    TNewCalibrationForm form(nullptr, Rounds(5));
    form.ContinueButton->click();
    form.ContinueButton->click();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.PressCounter() == 3; }));
    EXPECT_TRUE(form.ContinueButton->isEnabled());
    EXPECT_TRUE(form.AbortBitBtn->isEnabled());
    EXPECT_EQ(form.CalMemo->toPlainText(), "");
    EXPECT_TRUE(beeper_.Tones().empty());
}

TEST_F(CalibrationForm, ScreenshotsShowEveryCaption) {
    TNewCalibrationForm form(nullptr);
    form.ContinueButton->click();
    form.PotLabels[1]->setText("401");
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "calibration-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
