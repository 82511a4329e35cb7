#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "config/TextCtrl.h"
#include "app/ui/ProgramTexts.h"
#include "base/Paths.h"
#include "base/ui/QtUserPrompts.h"
#include "device/ui/CommandTypeGroup.h"
#include "device/ui/ResetCmdForm.h"
#include "support/OpenEndedTest.h"
#include "support/RefusedPorts.h"
#include "support/ScriptedUiServices.h"
#include "support/SimulatedPort.h"
#include "support/ui/EventWait.h"
#include "support/ui/ShownWhole.h"
#include "support/ui/WidgetShots.h"

using namespace std::chrono_literals;

namespace {

class ResetCmdFormTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml")); }
    static QString Text(const char* section, const char* key) {
        return QString::fromStdString(TextCtrl::Instance().GetText(section, key));
    }
    ScopedDeviceToolTiming timing_;
};

}  // namespace

TEST_F(ResetCmdFormTest, ResetsOnTheSimulatorWhileStayingResponsive) {
    auto profile = *ergosim::Profile::Named("special");
    profile.cmdtypeDigitDelay = 200ms;
    SimulatedPort port(profile);
    TResetCmdForm form(5, nullptr);
    form.show();
    EXPECT_EQ(form.windowTitle(), Text("ResetCmdForm", "Caption"));
    EXPECT_EQ(form.TypeRadioGroup->Items()[2]->text(), Text("ResetCmdForm", "TypeRadioGroup2"));
    EXPECT_FALSE(form.SaveButton->isEnabled());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.PointTimer->isActive(); }));

    port.sim.PowerCycle();
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.SaveButton->isEnabled(); }));
    EXPECT_FALSE(form.PointTimer->isActive());
    ASSERT_TRUE(ProcessEventsUntil([&] { return form.TypeRadioGroup->ItemIndex() == 3; }));
    EXPECT_EQ(form.MainLabel->text(), Text("TesvalCmdCtrl", "_SetNewCommand"));

    form.TypeRadioGroup->SetItemIndex(1);
    port.sim.ClearLog();
    bool accepted = false;
    QObject::connect(&form, &QDialog::accepted, [&] { accepted = true; });
    form.SaveButton->click();
    EXPECT_FALSE(form.AbortBitBtn->isEnabled());
    form.reject();  // the close box during the reboot wait
    EXPECT_TRUE(form.isVisible());
    int turnsWhileRebooting = 0;
    ASSERT_TRUE(ProcessEventsUntil([&] {
        if (form.IsRebooting()) ++turnsWhileRebooting;
        return accepted;
    }));
    EXPECT_GT(turnsWhileRebooting, 1) << "the dialog's events ran during the wait";
    EXPECT_EQ(form.ProgressBar->value(), 9);
    EXPECT_EQ(port.sim.ReceivedBytes(), "env cmdtype=1\r\nsave\r\nreboot\r\n");
}

TEST_F(ResetCmdFormTest, TheWaitingTextCyclesThroughZeroToSixDots) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    TResetCmdForm form(5, nullptr);
    const QString base = Text("ResetCmdForm", "_SwitchOnOff");
    QStringList seen;
    for (int i = 0; i < 8; ++i) {
        form.PointTimerTimer();
        seen << form.MainLabel->text().mid(base.size());
    }
    EXPECT_EQ(seen, (QStringList{"", ".", "..", "...", "....", ".....", "......", ""}));
}

TEST_F(ResetCmdFormTest, AbortFreesThePortAtOnce) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    {
        TResetCmdForm form(5, nullptr);
        QTimer::singleShot(0, form.AbortBitBtn, &QPushButton::click);
        EXPECT_EQ(form.exec(), QDialog::Rejected);
    }
    ComPortConnection again;
    EXPECT_TRUE(again.OpenCom(port.name));
}

TEST_F(ResetCmdFormTest, ATestStartOnASpecialModeErgometerRunsTheResetOnItsPort) {
    SimulatedPort port(*ergosim::Profile::Named("special"), "COM12");
    ScriptedUiServices ui;
    ui.okCancelAnswers = {true};
    QtUserPrompts prompts(ui, ProgramCommandModeReset());
    UserPrompts::Install(&prompts);

    int resetPort = 0;
    bool powered = false, saved = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* form = dynamic_cast<TResetCmdForm*>(QApplication::activeModalWidget());
        if (!form) return;
        resetPort = form->PortNumber();
        if (!powered) port.sim.PowerCycle(), powered = true;
        if (!saved && form->SaveButton->isEnabled() && form->TypeRadioGroup->ItemIndex() == 3) {
            form->TypeRadioGroup->SetItemIndex(0);
            form->SaveButton->click();
            // After the reboot the ergometer answers as the PC's again.
            port.sim.SetProfile(*ergosim::Profile::Named("v12"));
            saved = true;
        }
    });
    driver.start(10);

    OpenEndedTest test(port.name, 60, false);
    EXPECT_TRUE(test.Start());
    UserPrompts::Install(nullptr);
    EXPECT_EQ(resetPort, 12);
    EXPECT_TRUE(saved);
    EXPECT_EQ(port.sim.Env("cmdtype"), "0");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, TextCtrl::Instance().GetText("Test", "_FoundSomething"));
}

// The user loses the serial-port group between the test's search and the OK to the reset: the
// dialog says the refusal at once instead of asking to switch the ergometer off and on.
TEST_F(ResetCmdFormTest, APortRefusedAfterTheSearchIsNamedAndNotWaitedOn) {
    SimulatedPort port(*ergosim::Profile::Named("special"), "COM12");
    ScriptedUiServices ui;
    ui.okCancelAnswers = {true};
    std::optional<RefusedPorts> refused;
    QString said = "no reset dialog";
    bool waiting = true;
    QObject guard;
    QtUserPrompts prompts(ui, [&, reset = ProgramCommandModeReset()](int portNumber) {
        refused.emplace(std::vector<std::string>{port.name});
        QTimer::singleShot(0, &guard, [&] {
            auto* form = dynamic_cast<TResetCmdForm*>(QApplication::activeModalWidget());
            if (!form) return;
            // A refused port's thread reports nothing: every report was posted before the dialog opened.
            QCoreApplication::sendPostedEvents(form);
            said = form->MainLabel->text();
            waiting = form->PointTimer->isActive();
            form->AbortBitBtn->click();
        });
        reset(portNumber);
    });
    struct Uninstall {
        ~Uninstall() { UserPrompts::Install(nullptr); }
    } uninstall;
    UserPrompts::Install(&prompts);

    OpenEndedTest test(port.name, 60, false);
    std::string connectionSaid;
    try {
        test.Start();
    } catch (const ::Test::EConnectFailed& e) {
        connectionSaid = e.opening.Refusal();
    }
    const std::string refusal = RefusedPorts::Refusal(port.name);
    EXPECT_EQ(said.toStdString(), refusal);
    EXPECT_FALSE(waiting);
    // The test's connection after the dialog names the refusal as any refused port.
    EXPECT_EQ(connectionSaid, refusal);
}

TEST_F(ResetCmdFormTest, ScreenshotsShowEveryCaption) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    TResetCmdForm form(5, nullptr);
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "reset-cmd-form"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

// The dialog opens centred for its first text and grows as the reset's texts arrive: on any
// screen it stays within the available area, moving left or up, and only a line wider than
// that area is broken (a path after a "/", "-" or "_").
TEST_F(ResetCmdFormTest, StaysOnTheScreenWithEveryLineWholeAsItGrows) {
    SimulatedPort port(*ergosim::Profile::Named("special"));
    const auto refusal = [](const QString& name, const QString& device) {
        return name + " (" + device + ") cannot be opened: permission denied";
    };
    QStringList eight;
    for (int i = 0; i < 8; ++i) eight << refusal("COM" + QString::number(3 + i), "/dev/ttyUSB" + QString::number(i));
    const struct {
        const char* name;
        QString status;
    } cases[] = {
        {"its port refused, named by its id", refusal("COM5", widget_shots::kAdapterById)},
        {"eight ports refused", eight.join('\n')},
    };
    for (const QRect& area : widget_shots::ScreenAreas())
        for (const int pointSize : {9, 12}) {
            const widget_shots::ScopedFontSize font(pointSize);
            for (const auto& c : cases) {
                const std::string where = std::string(c.name) + " at " + std::to_string(pointSize) + " pt on " +
                                          widget_shots::Described(area);
                TResetCmdForm form(5, nullptr);
                form.KeepWithin(area);
                const QPoint openedAt = widget_shots::ShownCentredIn(form, area);
                // The silent ergometer's waiting dots would replace the text the test shows.
                form.PointTimer->stop();
                form.ShowStatus(c.status);
                QApplication::processEvents();
                EXPECT_EQ(widget_shots::WhatIsNotWhole(form), std::vector<std::string>{}) << where;
                EXPECT_EQ(widget_shots::OffTheArea(form, area, openedAt), std::vector<std::string>{}) << where;
                EXPECT_EQ(widget_shots::ScreenReaderName(*form.MainLabel), c.status) << where;
                // Only a line the area cannot hold is broken.
                int widest = 0;
                for (const QString& line : c.status.split('\n'))
                    widest = std::max(widest, form.MainLabel->fontMetrics().horizontalAdvance(line));
                const int around = form.frameGeometry().width() - form.MainLabel->width();
                if (form.MainLabel->text() != c.status) {
                    EXPECT_GT(widest + around, area.width()) << where << " broke a line that fits";
                }
            }
        }
}
