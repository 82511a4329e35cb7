#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/Paths.h"
#include "device/ui/TesvalTerminalForm.h"
#include "device/ui/DeviceWindowTest.h"
#include "support/SimulatedPort.h"
#include "support/WaitLimit.h"
#include "support/ui/EventWait.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;

namespace {

class TerminalForm : public DeviceWindowTest {
protected:

    static QString Failed() {
        return QString::fromStdString(TextCtrl::Instance().GetText("TesvalTerminalForm", "_TesvalConnFailed"));
    }
    static void Enter(TTesvalTerminalForm& form, const QString& line) {
        form.CommandEdit->setText(line);
        form.CommandEditEnter();
    }

};

}  // namespace

TEST_F(TerminalForm, ShowsWhatArrivesLineByLine) {
    SimulatedPort port;
    TTesvalTerminalForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QString::fromStdString(TextCtrl::Instance().GetText("TesvalTerminalForm", "Caption")));
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.IsConnected(); }));
    EXPECT_TRUE(form.MemoLines().isEmpty());

    port.sim.Send("pedal\r\n63\r\n>");
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.MemoLines().size() == 3; }));
    EXPECT_EQ(form.MemoLines(), (QStringList{"pedal", "63", ""}));
    port.sim.Send(">");
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.MemoLines().size() == 4; }));
    EXPECT_EQ(form.MemoLines().back(), "");
}

TEST_F(TerminalForm, ClsClearsWhileOtherLinesGoOut) {
    SimulatedPort port;
    TTesvalTerminalForm form(nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.IsConnected(); }));
    port.sim.Send(">");
    ASSERT_TRUE(ProcessEventsUntil([&] { return !form.MemoLines().isEmpty(); }));
    port.sim.ClearLog();

    Enter(form, "cls");
    EXPECT_TRUE(form.MemoLines().isEmpty());
    EXPECT_EQ(form.CommandEdit->selectedText(), "cls") << "the line stays for a second Enter";
    Enter(form, "CLS");
    Enter(form, "servo on");
    EXPECT_TRUE(port.sim.WaitForReceived("servo on\r", kWaitLimit));
    EXPECT_EQ(port.sim.ReceivedBytes(), "CLS\rservo on\r");
}

TEST_F(TerminalForm, EnterWhileUnconnectedTriesAgainAndSendsNothing) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    TTesvalTerminalForm form(nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.MemoLines() == QStringList{Failed()}; }));
    port.sim.ClearLog();

    Enter(form, "pedal");
    EXPECT_TRUE(form.IsConnecting());
    int turnsWhileConnecting = 0;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        if (form.IsConnecting()) ++turnsWhileConnecting;
        return form.MemoLines().size() == 2;
    }));
    EXPECT_GT(turnsWhileConnecting, 1) << "the window ran its events while the port was silent";
    EXPECT_EQ(form.MemoLines(), (QStringList{Failed(), Failed()}));
    EXPECT_FALSE(form.IsConnected());
    EXPECT_EQ(port.sim.CountReceived("pedal"), 0u);
    EXPECT_EQ(port.sim.CountReceived("id\r"), static_cast<size_t>(FastDeviceToolTiming().terminalTries));
}

TEST_F(TerminalForm, ScreenshotsShowEveryCaption) {
    SimulatedPort port(*ergosim::Profile::Named("silent"));
    TTesvalTerminalForm form(nullptr);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !form.MemoLines().isEmpty(); }));
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "terminal-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}
