/*
 * Tests the terminal window and the splitting of received text into lines. The form connects in
 * the background after its constructor returns, so the tests wait with Await until the connection
 * stands or has failed before they judge the result. Typed commands are checked at the simulator's
 * end and incoming text in the memo. The simulator's log is cleared after connecting where the
 * traffic of the connection itself would blur the result.
 */
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "../ServiceTestSupport.h"
#include "AwaitQueued.h"
#include "ScriptedServiceUi.h"
#include "service/TerminalWorker.h"
#include "service/ui/TesvalTerminalForm.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// Fills the command line and calls the Enter handler directly, without a key event; the test with
// real key presses does that part.
void Type(TesvalTerminalForm& form, const QString& text) {
    form.findChild<QLineEdit*>("CommandEdit")->setText(text);
    form.CommandEditEnter();
}

TEST(TerminalLines, DropsCarriageReturnsAndPromptsAndKeepsTheRest) {
    // The prompt is removed but the line it stood on remains, which gives the empty third entry.
    // That entry is what makes the memo text end in a line break in the next test.
    EXPECT_EQ(TerminalLines("a=1\r\nb=2\r\n>"), (std::vector<std::string>{"a=1", "b=2", ""}));
    EXPECT_EQ(TerminalLines("abc"), (std::vector<std::string>{"abc"}));
}

TEST(TesvalTerminalForm, ShowsWhatArrivesAndSendsWhatIsTyped) {
    SimulatedErgometers ports({{3, ProfileAnswering("V11")}});
    ServiceSettings::Instance().SetPort(3);
    TesvalTerminalForm form;
    ASSERT_TRUE(Await([&] { return form.IsConnected(); }));
    ports.At(3).Send("a=1\r\nb=2\r\n>");
    ASSERT_TRUE(Await([&] { return form.MemoText().contains("b=2"); }));
    EXPECT_EQ(form.MemoText(), "a=1\nb=2\n");

    ports.At(3).ClearLog();
    // Lower-case "cls" clears the memo and is not sent, while "CLS" goes out like other commands.
    // The exact comparison of the bytes proves both, since a sent "cls" would appear in the log
    // too.
    Type(form, "cls");
    EXPECT_TRUE(form.MemoText().isEmpty());
    Type(form, "CLS");
    EXPECT_TRUE(ports.At(3).WaitForReceived("CLS\r", kWaitLimit));
    EXPECT_EQ(ports.At(3).ReceivedBytes(), "CLS\r");
    EXPECT_TRUE(form.findChild<QLineEdit*>("CommandEdit")->hasSelectedText());
}

// Enter in the command line, as a technician types: the text goes out with its
// carriage return, stands selected for the next command, and the window stays.
TEST(TesvalTerminalForm, EnterSendsTheCommandAndKeepsTheWindowOpen) {
    SimulatedErgometers ports({{3, ProfileAnswering("V11")}});
    ServiceSettings::Instance().SetPort(3);
    TesvalTerminalForm form;
    form.show();
    ASSERT_TRUE(Await([&] { return form.IsConnected(); }));
    ports.At(3).ClearLog();
    auto* command = form.findChild<QLineEdit*>("CommandEdit");
    // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        command->setText("env pot0");
        QTest::keyClick(command, enter);
        EXPECT_TRUE(form.isVisible()) << enter;
        EXPECT_EQ(command->selectedText(), "env pot0") << enter;
    }
    // The 2 stands for the two key presses: one command on the wire would not be enough.
    EXPECT_TRUE(ports.At(3).WaitForReceived("env pot0\r", kWaitLimit, 2)) << ports.At(3).ReceivedBytes();
}

TEST(TesvalTerminalForm, EchoingErgometerIsTakenOutOfItsShell) {
    ergosim::Profile echoing = ProfileAnswering("V11");
    echoing.echo = true;
    SimulatedErgometers ports({{3, echoing}});
    ServiceSettings::Instance().SetPort(3);
    TesvalTerminalForm form;
    ASSERT_TRUE(Await([&] { return form.IsConnected(); }));
    // An ergometer that echoes gets four checks, then the byte 0x14 with its own carriage return.
    // The connection succeeds all the same, as the wait above shows.
    EXPECT_TRUE(ports.At(3).WaitForReceived("check\r check\r check\r check\r\x14\r", kWaitLimit));
}

TEST(TesvalTerminalForm, SilentPortReportsTheFailureAndSendsNothing) {
    // With no version to answer, the port exists but stays silent, which is a different case from
    // having no port at all.
    SimulatedErgometers ports({{3, ProfileAnswering(std::nullopt)}});
    ServiceSettings::Instance().SetPort(3);
    TesvalTerminalForm form;
    EXPECT_TRUE(form.IsConnecting());  // the window is up while the line is still tried
    ASSERT_TRUE(Await([&] { return !form.IsConnecting(); }));
    EXPECT_EQ(form.MemoText(), kTerminalFailedText);
    ports.At(3).ClearLog();
    // Typing after a failure starts another attempt instead of sending. It fails as well, so the
    // memo holds the failure text twice and "env" never reaches the port.
    Type(form, "env");
    ASSERT_TRUE(Await([&] { return !form.IsConnecting(); }));
    EXPECT_EQ(form.MemoText(), QString(kTerminalFailedText) + "\n" + kTerminalFailedText);
    EXPECT_EQ(ports.At(3).CountReceived("env"), 0u);
}

TEST(TesvalTerminalForm, CaptionsFitAtNineAndTwelvePoints) {
    SimulatedErgometers none;
    TesvalTerminalForm form;
    for (const auto& shot : widget_shots::ShootAtFontSizes(form, "TesvalTerminalForm"))
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
}

}  // namespace
