#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/ui/Cal2Form.h"
#include "service/ui/ServiceBeeper.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

struct RecordingBeeper : ServiceBeeper {
    RecordingBeeper() { ServiceBeeper::Install(this); }
    ~RecordingBeeper() override { ServiceBeeper::Install(nullptr); }
    void Beep(int hertz, int milliseconds) override {
        beeps.emplace_back(hertz, milliseconds);
        if (onBeep) onBeep();
    }
    std::vector<std::pair<int, int>> beeps;
    std::function<void()> onBeep;
};

// An ergometer on COM3 whose calibration says `said` at once, and reads that
// fall silent quickly, so the 70 reads of a run pass fast.
struct CalibratingErgometer {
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
    std::optional<ScopedServiceTiming> timing;
};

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
    EXPECT_TRUE(Memo(form).startsWith("First check the brake \nbelt tension."));
    form.ContinueButtonClick();
    EXPECT_EQ(Button(form, "ContinueButton")->text(), "Calibrate");
    EXPECT_TRUE(Memo(form).startsWith("Adjust the scale mechanically"));
    EXPECT_EQ(form.ArrowStep(), 1);

    bool closeRefused = false;
    beeper.onBeep = [&] {
        if (beeper.beeps.size() == 1) {
            EXPECT_FALSE(Button(form, "AbortBitBtn")->isEnabled());
            closeRefused = !form.close();
            ergometer.Sim().Send("Hold 4 kp\r\n");
        } else if (beeper.beeps.size() == 2) {
            EXPECT_EQ(form.ArrowStep(), 3);  // 0 and 2 in one read: the arrow ended at HOLD 2 kp
            EXPECT_TRUE(Bold(form, "Hold2KpLabel"));
            EXPECT_FALSE(Bold(form, "Hold0KpLabel"));
        }
    };
    form.ContinueButtonClick();
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(ergometer.Sim().ReceivedBytes().find("servo off\rcal\r") != std::string::npos);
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
    EXPECT_EQ(form.Counter(), 3);
    EXPECT_TRUE(form.isVisible());

    ergometer.Sim().ClearLog();
    form.AbortBitBtnClick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(ergometer.Sim().WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_TRUE(ui.shown.empty());
}

TEST(Cal2Form, ErrorEndsTheRunAndStartsOver) {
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
    EXPECT_EQ(form.Counter(), 3);
    EXPECT_TRUE(beeper.beeps.empty());
    EXPECT_TRUE(ui.shown.empty());
    form.ContinueButtonClick();
    EXPECT_TRUE(Memo(form).isEmpty());
}

TEST(Cal2Form, CaptionsFitAtNineAndTwelvePoints) {
    Cal2Form form;
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "Cal2Form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
