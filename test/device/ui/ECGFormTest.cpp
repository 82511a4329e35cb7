#include <gtest/gtest.h>

#include <QPushButton>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "device/ComPortConnection.h"
#include "device/ui/CommandTypeGroup.h"
#include "device/ui/ECGForm.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedUiServices.h"
#include "device/ui/DeviceWindowTest.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"
#include "support/ui/EventWait.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;

namespace {

class CommandTypeForm : public DeviceWindowTest {
protected:

    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("ECGForm", key); }
    static ergosim::Profile WithCommandType(const std::string& type) {
        ergosim::Profile profile;
        profile.id = "V12";
        profile.prompt = ">";
        profile.cmdtype = type;
        return profile;
    }

    RecordingPrompts prompts_;
    ScriptedUiServices ui_;
};

}  // namespace

TEST_F(CommandTypeForm, SelectsTheTypeTheErgometerReports) {
    ergosim::Profile notDefined;  // echoes the question and has no such variable
    notDefined.echo = true;
    notDefined.prompt = ">";
    const std::pair<ergosim::Profile, int> cases[] = {
        {WithCommandType("2"), 2}, {WithCommandType("3"), 3}, {WithCommandType("x"), 0},
        {WithCommandType("7"), 0}, {notDefined, 0},
    };
    for (const auto& [profile, item] : cases) {
        SimulatedPort port(profile);
        TECGForm form(nullptr, ui_);
        ASSERT_TRUE(form.ReadCommandType());
        EXPECT_EQ(form.TypeRadioGroup->ItemIndex(), item) << profile.cmdtype.value_or("none");
        EXPECT_TRUE(form.SaveButton->isEnabled());
        EXPECT_TRUE(form.TypeRadioGroup->isEnabled());
    }
    EXPECT_EQ(ui_.waitCursorDepth, 0);
    EXPECT_EQ(prompts_.Count(), 0u);
}

TEST_F(CommandTypeForm, SaveWritesSavesRebootsAndConnectsAgain) {
    SimulatedPort port(WithCommandType("2"));
    TECGForm form(nullptr, ui_);
    ASSERT_TRUE(form.ReadCommandType());
    form.TypeRadioGroup->SetItemIndex(0);

    port.sim.ClearLog();
    form.SaveButton->click();  // the confirmation is cancelled
    EXPECT_EQ(prompts_.Questions().size(), 1u);
    EXPECT_EQ(prompts_.Questions()[0].text, Text("_SaveAnalog"));
    EXPECT_FALSE(form.IsSaving());

    prompts_.ScriptOkCancel({true});
    bool accepted = false;
    QObject::connect(&form, &QDialog::accepted, [&] { accepted = true; });
    form.SaveButton->click();
    EXPECT_FALSE(form.CloseBitBtn->isEnabled());
    form.reject();  // refused while the ergometer restarts
    ASSERT_TRUE(ProcessEventsUntil([&] { return accepted; }));
    EXPECT_EQ(ui_.waitCursorDepth, 0);
    const std::string wire = port.sim.ReceivedBytes();
    const std::string written = "env cmdtype=0\rsave\rreboot\rservo on\r";
    ASSERT_EQ(wire.substr(0, written.size()), written);
    EXPECT_NE(wire.find("id\r", written.size()), std::string::npos) << "connects again after the restart";
    EXPECT_EQ(port.sim.Env("cmdtype"), "0");
}

TEST_F(CommandTypeForm, ClosingSwitchesTheServoOnBeforeThePortCloses) {
    SimulatedPort port(WithCommandType("1"));
    {
        TECGForm form(nullptr, ui_);
        ASSERT_TRUE(form.ReadCommandType());
        port.sim.ClearLog();
        form.CloseBitBtn->click();
    }
    EXPECT_TRUE(port.sim.WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_EQ(port.sim.ReceivedBytes(), "servo on\r");
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name));
}

TEST_F(CommandTypeForm, NoErgometerIsReportedWithThePortName) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    TECGForm form(nullptr, ui_);
    EXPECT_FALSE(form.ReadCommandType());
    ASSERT_EQ(prompts_.Messages().size(), 1u);
    EXPECT_EQ(prompts_.Messages()[0].text, Text("_NoErgometer") + "COM5");
    EXPECT_EQ(prompts_.Messages()[0].caption, Text("_CommandType"));
    EXPECT_FALSE(form.SaveButton->isEnabled());
    EXPECT_EQ(ui_.waitCursorDepth, 0);
}

TEST_F(CommandTypeForm, ASpecialModeErgometerIsHandedToTheReset) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    for (const bool ok : {false, true}) {
        prompts_.ScriptOkCancel({ok});
        TECGForm form(nullptr, ui_);
        EXPECT_FALSE(form.ReadCommandType());
        ComPortConnection free;
        EXPECT_TRUE(free.OpenCom(port.name)) << "the port is let go before the reset opens it";
    }
    ASSERT_EQ(prompts_.Questions().size(), 2u);
    EXPECT_EQ(prompts_.Questions()[0].text, Text("_FoundSomething"));
    EXPECT_EQ(prompts_.Questions()[0].caption, Text("_Search"));
    EXPECT_EQ(prompts_.ResetPorts(), std::vector<int>{5});
}

TEST_F(CommandTypeForm, ScreenshotsShowEveryCaption) {
    SimulatedPort port(WithCommandType("2"));
    TECGForm form(nullptr, ui_);
    ASSERT_TRUE(form.ReadCommandType());
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "command-type-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
