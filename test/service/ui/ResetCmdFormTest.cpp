#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../RefusedServicePorts.h"
#include "../ServiceTestSupport.h"
#include "AwaitQueued.h"
#include "ScriptedServiceUi.h"
#include "service/ComPortConnection.h"
#include "service/ui/RadioGroup.h"
#include "service/ui/ResetCmdForm.h"
#include "service/ui/ServiceDialogs.h"
#include "service/ui/ServiceForm.h"
#include "service/ui/TesvalCmdCtrl.h"
#include "support/ui/ShownWhole.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;
using widget_shots::ScopedFontSize;
using widget_shots::WhatIsNotWhole;

// An ergometer in another command type: it only echoes (the search takes it
// for one in special mode) and, once switched off and on, asks for a terminal;
// "cmdtype=" comes before its digit.
ergosim::Profile PoweringUp() {
    ergosim::Profile p = ProfileAnswering(std::nullopt);
    p.echo = true;
    p.cmdtype = "3";
    p.terminalAnswerUnended = true;
    p.cmdtypeDigitDelay = 500ms;
    return p;
}

bool PortIsFree(int port) {
    return static_cast<bool>(ComPortConnection().OpenCom("COM" + std::to_string(port)));
}

QPushButton* Button(ResetCmdForm& form, const char* name) { return form.findChild<QPushButton*>(name); }

TEST(TesvalCmdCtrl, FindsTheErgometerOfferItsTypeAndSavesTheNewOneOnItsPortOnly) {
    SimulatedErgometers ports({{5, PoweringUp()}, {6, PoweringUp()}});
    TesvalCmdCtrl ctrl({5, 6});
    ResetCmdForm& form = ctrl.Dialog();
    form.show();
    ASSERT_EQ(ctrl.Threads().size(), 2u);
    ASSERT_TRUE(Await([&] { return form.IsWaiting(); }));
    EXPECT_EQ(form.StatusText(), "Initializing serial port...");
    EXPECT_FALSE(Button(form, "SaveButton")->isEnabled());
    EXPECT_FALSE(form.findChild<RadioGroup*>("TypeRadioGroup")->isEnabled());

    ports.At(5).PowerCycle();
    ASSERT_TRUE(Await([&] { return form.StatusText() == "Set the new command mode"; }));
    // "cmdtype=" without its digit: Save is offered with nothing chosen; a click sends nothing.
    EXPECT_EQ(ctrl.ActiveThread(), ctrl.Threads()[0].get());
    EXPECT_FALSE(form.IsWaiting());
    EXPECT_EQ(form.Progress(), 1);
    EXPECT_EQ(form.CommandType(), -1);
    EXPECT_TRUE(Button(form, "SaveButton")->isEnabled());
    form.SaveButtonClick();
    EXPECT_FALSE(form.IsBusy());
    ASSERT_TRUE(Await([&] { return form.CommandType() == 3; }));
    EXPECT_TRUE(form.findChild<RadioGroup*>("TypeRadioGroup")->isEnabled());

    // While the exchange runs the window paints, its buttons are off and it does not close.
    std::vector<std::string> refused;
    ServiceTiming watching = FastServiceTiming();
    watching.pause = [&](ServiceTiming::ms duration) {
        QThread::msleep(static_cast<unsigned long>(duration.count()));
        QCoreApplication::processEvents();
        if (!form.IsBusy() || Button(form, "AbortButton")->isEnabled() || Button(form, "SaveButton")->isEnabled())
            refused.push_back("buttons on");
        form.reject();
        if (form.close() || !form.isVisible()) refused.push_back("closed");
    };
    ScopedServiceTiming during(watching);
    ports.At(5).ClearLog();
    form.findChild<RadioGroup*>("TypeRadioGroup")->SetItemIndex(1);
    form.SaveButtonClick();
    EXPECT_TRUE(refused.empty()) << refused.front();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.StatusText(), "Rebooting the ergometer...");
    EXPECT_EQ(form.Progress(), 9);
    ASSERT_TRUE(ports.At(5).WaitForReceived("reboot\n\r", kWaitLimit));
    EXPECT_EQ(ports.At(5).ReceivedBytes(), "env cmdtype=1\n\rsave\n\rreboot\n\r");
    EXPECT_EQ(ports.At(5).Env("cmdtype"), "1");
    EXPECT_EQ(ports.At(5).Reboots(), 1);
    EXPECT_TRUE(PortIsFree(5)) << "the active port is closed once its thread has ended";
    // The ergometer's echo of the new type does not offer the choice again.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Button(form, "SaveButton")->isEnabled());

    EXPECT_EQ(ports.At(6).ReceivedBytes(), "");
    EXPECT_FALSE(PortIsFree(6)) << "the other candidates keep their ports until the controller goes";
}

TEST(TesvalCmdCtrl, AbortBeforeAnyAnswerStopsEveryThreadAndWritesNothing) {
    SimulatedErgometers ports({{5, PoweringUp()}, {6, PoweringUp()}});
    ScriptedServiceUi ui;
    int result = 0;
    {
        TesvalCmdCtrl ctrl({5, 6, 9});
        EXPECT_FALSE(ctrl.Threads()[2]->HasPort());
        EXPECT_FALSE(PortIsFree(5));
        QTimer::singleShot(0, [&] { Button(ctrl.Dialog(), "AbortButton")->click(); });
        result = ctrl.ShowDialog();
    }
    EXPECT_EQ(result, QMessageBox::Abort);
    EXPECT_TRUE(PortIsFree(5));
    EXPECT_TRUE(PortIsFree(6));
    EXPECT_EQ(ports.At(5).ReceivedBytes(), "");
    EXPECT_EQ(ports.At(6).ReceivedBytes(), "");
    EXPECT_TRUE(ui.shown.empty());
}

std::string ServiceRefusal(SimulatedErgometers& ports, int port) {
    return RefusedServicePorts::Refusal("COM" + std::to_string(port), ports.At(port).SlavePath());
}

// The technician loses the serial-port group between the search and the OK to the reset:
// the dialog names both candidates at once and asks for no power cycle that could not help.
TEST(TesvalCmdCtrl, CandidatesRefusedAfterTheSearchAreNamedAndNotWaitedOn) {
    struct Restore {
        ~Restore() { CommandModeReset::Install({}); }
    } restore;
    TesvalCmdCtrl::Install();
    SimulatedErgometers ports({{5, PoweringUp()}, {6, PoweringUp()}});
    const std::string refusals = ServiceRefusal(ports, 5) + "\n" + ServiceRefusal(ports, 6);
    ScriptedServiceUi ui;
    std::optional<RefusedServicePorts> refused;
    std::string status = "no reset dialog", refusalLine;
    bool waiting = true;
    QObject guard;
    ui.onMessage = [&](const ScriptedServiceUi::Shown& shown) {
        if (shown.caption != "Search" || refused) return;
        refused.emplace(std::set<std::string>{ports.At(5).SlavePath(), ports.At(6).SlavePath()});
        QTimer::singleShot(0, &guard, [&] {
            auto* reset = qobject_cast<ResetCmdForm*>(QApplication::activeModalWidget());
            if (!reset) return;
            // A refused port's thread reports nothing: every report was posted before the dialog opened.
            QCoreApplication::sendPostedEvents(reset);
            status = reset->StatusText().toStdString();
            refusalLine = reset->RefusalText().toStdString();
            waiting = reset->IsWaiting();
            Button(*reset, "AbortButton")->click();
        });
    };
    ServiceForm form({});
    EXPECT_EQ(status, refusals);
    EXPECT_FALSE(waiting);
    EXPECT_EQ(refusalLine, "") << "said once, in the status";
    // The search after Abort meets the refusals itself and says no "not found".
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text.toStdString(), ServiceRefusal(ports, 5) + "\n\n" + ServiceRefusal(ports, 6));
}

// One candidate refused, one opened: the refusal is named below the status while the
// dialog still waits on the port that opened, and the ergometer there is found.
TEST(TesvalCmdCtrl, ARefusedCandidateIsNamedWhileTheOpenOneIsStillWaitedOnAndFound) {
    SimulatedErgometers ports({{5, PoweringUp()}, {6, PoweringUp()}});
    const RefusedServicePorts refused({ports.At(5).SlavePath()});
    TesvalCmdCtrl ctrl({5, 6});
    ResetCmdForm& form = ctrl.Dialog();
    form.show();
    // The open port's thread reports nothing before the ergometer powers up.
    QCoreApplication::sendPostedEvents(&form);
    EXPECT_EQ(form.RefusalText().toStdString(), ServiceRefusal(ports, 5));
    EXPECT_TRUE(form.IsWaiting());
    EXPECT_FALSE(ctrl.Threads()[0]->HasPort());
    EXPECT_TRUE(ctrl.Threads()[1]->HasPort());

    ports.At(6).PowerCycle();
    ASSERT_TRUE(Await([&] { return form.CommandType() == 3; }));
    EXPECT_EQ(ctrl.ActiveThread(), ctrl.Threads()[1].get());
    EXPECT_EQ(form.StatusText(), "Set the new command mode");
    EXPECT_EQ(form.RefusalText().toStdString(), ServiceRefusal(ports, 5));
}

TEST(ResetCmdForm, WaitingAnimationCountsSixDotsThenStartsOver) {
    SimulatedErgometers none;
    TesvalCmdCtrl ctrl({});
    QStringList texts;
    for (int i = 0; i < 8; ++i) {
        ctrl.Dialog().PointTimerTimer();
        texts << ctrl.Dialog().StatusText().mid(QString("Switch power off and back on - Waiting").size());
    }
    EXPECT_EQ(texts, QStringList({"", ".", "..", "...", "....", ".....", "......", ""}));
    EXPECT_TRUE(ctrl.Dialog().StatusText().startsWith("Switch power off and back on - Waiting"));
}

TEST(ResetCmdForm, CaptionsFitAtNineAndTwelvePoints) {
    SimulatedErgometers none;
    TesvalCmdCtrl ctrl({});
    ctrl.Dialog().SetStatusText("Ergometer Found - Reading current command mode...");
    ctrl.Dialog().SetRefusals(
        "COM5 (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5069RR4-if00-port0) cannot be "
        "opened: permission denied\nCOM6 (/dev/ttyS5) cannot be opened: permission denied");
    for (const auto& shot : widget_shots::ShootAtFontSizes(ctrl.Dialog(), "ResetCmdForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

// The refusals of `count` candidates on USB adapters, one a line.
QString RefusalLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromStdString(
            RefusedServicePorts::Refusal("COM" + std::to_string(3 + i), "/dev/ttyUSB" + std::to_string(i)));
    return lines.join('\n');
}

// The reset's texts reach the dialog once it is on screen, so its first size was
// taken for other texts: each new one must still be read whole.
TEST(ResetCmdForm, TextsArrivingOnceItIsShownAreShownWhole) {
    const QString byId = QString::fromStdString(RefusedServicePorts::Refusal(
        "COM5", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5069RR4-if00-port0"));
    const QString waiting = "Switch power off and back on - Waiting...";
    const struct {
        const char* name;
        QString status;
        QString refusals;
    } cases[] = {
        {"an ergometer found", "Ergometer Found - Reading current command mode...", ""},
        {"every candidate refused", RefusalLines(4), ""},
        {"a refused candidate named by its id", byId + "\n" + RefusalLines(1), ""},
        {"two refused beside an open one", waiting, RefusalLines(2)},
        {"four refused beside an open one", waiting, RefusalLines(4)},
    };
    for (const int pointSize : {9, 12}) {
        const ScopedFontSize font(pointSize);
        for (const auto& c : cases) {
            ResetCmdForm form([](int) {});
            form.show();
            QApplication::processEvents();
            const int shownWidth = form.width();
            form.SetStatusText(c.status);
            form.SetRefusals(c.refusals);
            QApplication::processEvents();
            EXPECT_EQ(WhatIsNotWhole(form), std::vector<std::string>{})
                << c.name << " at " << pointSize << " pt";
            EXPECT_GE(form.width(), shownWidth) << c.name << " at " << pointSize << " pt";
            // However the lines are kept from wrapping inside a word, the texts read back as given.
            EXPECT_EQ(form.StatusText(), c.status);
            EXPECT_EQ(form.RefusalText(), c.refusals);
        }
    }
}

// A reset that finds its ergometer beside refused ports: the waiting dots come and
// go, then shorter texts follow. Every text is read whole, and the dialog never
// shrinks back, so it does not jump while the technician reads it.
TEST(ResetCmdForm, KeepsItsSizeWhileTheTextsOfAResetFollowEachOther) {
    for (const int pointSize : {9, 12}) {
        const ScopedFontSize font(pointSize);
        ResetCmdForm form([](int) {});
        form.show();
        QApplication::processEvents();
        QSize before = form.size();
        const auto check = [&](const std::string& step) {
            QApplication::processEvents();
            EXPECT_EQ(WhatIsNotWhole(form), std::vector<std::string>{})
                << step << " at " << pointSize << " pt";
            EXPECT_TRUE(form.width() >= before.width() && form.height() >= before.height())
                << step << " at " << pointSize << " pt: " << before.width() << "x" << before.height()
                << " became " << form.width() << "x" << form.height();
            before = form.size();
        };
        form.SetRefusals(RefusalLines(2));
        check("the refusals");
        for (int tick = 0; tick < 14; ++tick) {
            form.PointTimerTimer();
            check("waiting, tick " + std::to_string(tick));
        }
        for (const char* status :
             {"Ergometer Found - Reading current command mode...", "Set the new command mode"}) {
            form.SetStatusText(status);
            check(status);
        }
    }
}

// The dialog opens centred for its first texts and grows as the reset's texts arrive:
// on any screen it stays within the available area, moving left or up, and only a
// path wider than that area is split, after a "/", "-" or "_".
TEST(ResetCmdForm, StaysOnTheScreenWithEveryLineWholeAsItGrows) {
    const QString byId = QString::fromStdString(RefusedServicePorts::Refusal("COM5", widget_shots::kAdapterById));
    const struct {
        const char* name;
        QString status;
        QString refusals;
    } cases[] = {
        {"every candidate refused, one named by its id", byId + "\n" + RefusalLines(1), ""},
        {"eight refused beside an open one", "Switch power off and back on - Waiting...", RefusalLines(8)},
    };
    for (const QRect& area : widget_shots::ScreenAreas())
        for (const int pointSize : {9, 12}) {
            const ScopedFontSize font(pointSize);
            for (const auto& c : cases) {
                const std::string where = std::string(c.name) + " at " + std::to_string(pointSize) + " pt on " +
                                          widget_shots::Described(area);
                ResetCmdForm form([](int) {});
                form.KeepWithin(area);
                const QPoint openedAt = widget_shots::ShownCentredIn(form, area);
                form.SetStatusText(c.status);
                form.SetRefusals(c.refusals);
                QApplication::processEvents();
                EXPECT_EQ(WhatIsNotWhole(form), std::vector<std::string>{}) << where;
                EXPECT_EQ(widget_shots::OffTheArea(form, area, openedAt), std::vector<std::string>{}) << where;
                // A box, a log or a screen reader gets the texts as they were given.
                EXPECT_EQ(form.StatusText(), c.status) << where;
                EXPECT_EQ(form.RefusalText(), c.refusals) << where;
                EXPECT_EQ(widget_shots::ScreenReaderName(*form.findChild<QLabel*>("MainLabel")), c.status) << where;
                EXPECT_EQ(widget_shots::ScreenReaderName(*form.findChild<QLabel*>("RefusalLabel")), c.refusals)
                    << where;
            }
        }
}

// The installed reset runs from the main window's search: it opens the reset
// dialog for the silent port, and after Abort asks again.
TEST(TesvalCmdCtrl, InstalledResetRunsFromTheSearch) {
    struct Restore {
        ~Restore() { CommandModeReset::Install({}); }
    } restore;
    TesvalCmdCtrl::Install();
    SimulatedErgometers ports({{5, PoweringUp()}});
    ScriptedServiceUi ui;
    ui.answers = {QMessageBox::Ok, QMessageBox::Cancel};
    QStringList dialogs;
    QObject guard;  // no click is left waiting once the test is over
    ui.onMessage = [&](const ScriptedServiceUi::Shown&) {
        QTimer::singleShot(0, &guard, [&] {
            if (auto* reset = qobject_cast<ResetCmdForm*>(QApplication::activeModalWidget())) {
                dialogs << reset->windowTitle();
                reset->findChild<QPushButton*>("AbortButton")->click();
            }
        });
    };
    ServiceForm form({});
    EXPECT_EQ(dialogs, QStringList({"Change Control Mode"}));
    EXPECT_EQ(ui.Captions(), std::vector<QString>({"Search", "Search", "Search done..."}));
    EXPECT_TRUE(PortIsFree(5));
}

}  // namespace
