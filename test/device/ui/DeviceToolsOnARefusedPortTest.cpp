// The ergometer tools on a port the system refuses to the user: each names the
// refusal where it would otherwise speak of an ergometer that does not answer,
// or say nothing at all.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

#include "device/ui/DeviceWindowTest.h"
#include "device/ui/ECGForm.h"
#include "device/ui/NewCalibrationForm.h"
#include "device/ui/TesvalTerminalForm.h"
#include "support/RecordingBeeper.h"
#include "support/RecordingPrompts.h"
#include "support/RefusedPorts.h"
#include "support/ScriptedUiServices.h"
#include "support/SimulatedPort.h"
#include "support/ui/EventWait.h"

namespace {

class DeviceToolsOnARefusedPort : public DeviceWindowTest {
protected:
    RecordingPrompts prompts_;
    ScriptedUiServices ui_;
    RecordingBeeper beeper_;
};

QStringList MessageTexts(const RecordingPrompts& prompts) {
    QStringList texts;
    for (const std::string& text : prompts.Texts()) texts << QString::fromStdString(text);
    return texts;
}

}  // namespace

TEST_F(DeviceToolsOnARefusedPort, EachSaysThePortIsRefusedAndNothingOfTheErgometer) {
    struct Case {
        const char* tool;
        // Uses the tool as the user does and gives what it showed.
        std::function<QStringList()> shown;
        int times;  // how often the refusal is said
    };
    const Case cases[] = {
        {"Terminal: at opening and at Enter",
         [] {
             TTesvalTerminalForm form(nullptr);
             EXPECT_TRUE(
                 ProcessEventsUntil([&] { return !form.MemoLines().isEmpty() && !form.IsConnecting(); }));
             form.CommandEdit->setText("id");
             form.CommandEditEnter();
             EXPECT_TRUE(
                 ProcessEventsUntil([&] { return form.MemoLines().size() == 2 && !form.IsConnecting(); }));
             EXPECT_FALSE(form.IsConnected());
             return form.MemoLines();
         },
         2},
        {"Command Type",
         [this] {
             TECGForm form(nullptr, ui_);
             EXPECT_FALSE(form.ReadCommandType());
             EXPECT_FALSE(form.SaveButton->isEnabled());
             for (const auto& message : prompts_.Messages())
                 EXPECT_EQ(message.caption, TextCtrl::Instance().GetText("ECGForm", "_CommandType"));
             return MessageTexts(prompts_);
         },
         1},
        {"Check Calibration: Calibrate",
         [this] {
             TNewCalibrationForm form(nullptr, FastDeviceToolTiming());
             form.ContinueButton->click();
             form.ContinueButton->click();
             EXPECT_TRUE(ProcessEventsUntil([&] { return form.PressCounter() == 3; }));
             EXPECT_TRUE(form.ContinueButton->isEnabled());
             EXPECT_TRUE(form.AbortBitBtn->isEnabled());
             EXPECT_TRUE(beeper_.Tones().empty());
             return form.MemoLines() + MessageTexts(prompts_);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        SimulatedPort port;  // an ergometer that would answer
        const RefusedPorts refused({"COM5"});
        const QString refusal = QString::fromStdString(RefusedPorts::Refusal("COM5"));
        prompts_.Clear();
        EXPECT_EQ(c.shown(), QStringList(c.times, refusal));
        EXPECT_EQ(port.sim.ReceivedBytes(), "") << "the port was never opened";
    }
}
