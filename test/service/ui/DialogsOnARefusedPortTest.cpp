// A technician outside the serial-port group: the search met only refused
// ports, and every dialog opened after it names the refusal where it would
// otherwise speak of a missing connection, or say nothing at all.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <functional>

#include "../RefusedServicePorts.h"
#include "../ServiceTestSupport.h"
#include "AwaitQueued.h"
#include "ScriptedServiceUi.h"
#include "service/PortNotices.h"
#include "service/ui/AnalogForm.h"
#include "service/ui/Cal2Form.h"
#include "service/ui/ECGForm.h"
#include "service/ui/MotorBrakeForm.h"
#include "service/ui/PotentiometerForm.h"
#include "service/ui/PrinterForm.h"
#include "service/ui/ServiceForm.h"
#include "service/ui/ServiceSetupForm.h"
#include "service/ui/ServoSetupForm.h"
#include "service/ui/TesvalTerminalForm.h"
#include "service/ui/VariablesForm.h"

namespace {

QStringList MessagesShown(const ScriptedServiceUi& ui) {
    QStringList texts;
    for (const auto& shown : ui.shown) texts << shown.text;
    return texts;
}

QStringList RefusedDialogMemoLines(QWidget& form, const char* memo) {
    return form.findChild<QPlainTextEdit*>(memo)->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// A dialog that reads when it opens: what its messages said.
template <class Form>
QStringList ReadingDialogSaid(ScriptedServiceUi& ui) {
    Form form;
    return MessagesShown(ui);
}

TEST(ServiceDialogsOnARefusedPort, EachSaysThePortIsRefusedAndNothingOfAConnection) {
    ScriptedServiceUi ui;
    SimulatedErgometers ports({{5, ProfileAnswering("R30E V11")}, {6, ProfileAnswering("R60E V11")}});
    const RefusedServicePorts refused({ports.At(5).SlavePath(), ports.At(6).SlavePath()});
    {
        ServiceForm search({});
    }
    ASSERT_EQ(ServiceSettings::Instance().GetPort(), 5);
    const QString refusal = QString::fromStdString(RefusedServicePorts::Refusal("COM5", ports.At(5).SlavePath()));

    struct Case {
        const char* dialog;
        // Opens the dialog as the technician does and gives what it said.
        std::function<QStringList()> said;
        int times;  // how often the refusal is said
    };
    const Case cases[] = {
        {"Terminal, at opening and at Enter",
         [] {
             TesvalTerminalForm form;
             EXPECT_TRUE(Await([&] { return !form.IsConnecting() && !form.MemoText().isEmpty(); }));
             form.findChild<QLineEdit*>("CommandEdit")->setText("id");
             form.CommandEditEnter();
             EXPECT_TRUE(Await([&] { return !form.IsConnecting() && form.MemoText().count('\n') == 1; }));
             EXPECT_FALSE(form.IsConnected());
             return RefusedDialogMemoLines(form, "TerminalMemo");
         },
         2},
        {"Digital Control",
         [&ui] {
             ECGForm form;
             EXPECT_FALSE(form.findChild<QPushButton*>("SaveButton")->isEnabled());
             EXPECT_EQ(ui.Captions(), std::vector<QString>{"Command Type"});
             return MessagesShown(ui);
         },
         1},
        {"Potentiometer",
         [&ui] {
             PotentiometerForm form;
             EXPECT_FALSE(form.IsRefreshing());
             EXPECT_EQ(form.findChild<QLabel*>("CurrentLabel")->text(), "-");
             return MessagesShown(ui);
         },
         1},
        {"Calibration: Calibrate",
         [&ui] {
             Cal2Form form;
             form.ContinueButtonClick();
             form.ContinueButtonClick();
             EXPECT_FALSE(form.IsRunning());
             return RefusedDialogMemoLines(form, "CalMemo") + MessagesShown(ui);
         },
         1},
        {"Service Setup", [&ui] { return ReadingDialogSaid<ServiceSetupForm>(ui); }, 1},
        {"Analog Control", [&ui] { return ReadingDialogSaid<AnalogForm>(ui); }, 1},
        {"Servo", [&ui] { return ReadingDialogSaid<ServoSetupForm>(ui); }, 1},
        {"Printer", [&ui] { return ReadingDialogSaid<PrinterForm>(ui); }, 1},
        // The two that say nothing of an ergometer that does not answer.
        {"Environment variables", [&ui] { return ReadingDialogSaid<VariablesForm>(ui); }, 1},
        {"Motor, at opening and at Save",
         [&ui] {
             MotorBrakeForm form;
             form.SaveButtonClick();
             return MessagesShown(ui);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        ui.shown.clear();
        // Joined, so that a failure prints the texts.
        EXPECT_EQ(c.said().join('\n').toStdString(), QStringList(c.times, refusal).join('\n').toStdString());
        EXPECT_EQ(ports.At(5).ReceivedBytes(), "") << "the port was never opened";
    }
    // Said by the dialogs: the next search names only what it meets itself.
    EXPECT_TRUE(PortNotices::Instance().Take().empty());
}

}  // namespace
