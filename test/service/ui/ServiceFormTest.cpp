/*
 * Tests the main service window, whose constructor already searches the ports. Each test therefore
 * sets up the simulated devices and the scripted answers first, builds the form, and then reads
 * the outcome from the device list, the stored port and the recorded messages. A device that gives
 * an identity is listed, a silent one leads to the offer of a command-mode reset, and a modem
 * counts as nothing found. The stored port, the registered dialogs and the installed reset are
 * shared by the whole process, so a test that replaces a dialog or the reset has to take it out
 * again.
 */
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <set>

#include "../RefusedServicePorts.h"
#include "../ServiceTestSupport.h"
#include "ScriptedServiceUi.h"
#include "service/ComPortConnection.h"
#include "service/ServiceSettings.h"
#include "service/ui/ServiceForm.h"
#include "support/ui/WidgetShots.h"
#include "support/WaitLimit.h"

namespace {

using namespace std::chrono_literals;

// Compared as a whole, so any change to the form's wording or blank lines has to be made here too.
const QString kNotFound =
    "Tesval R30E/R60E ergometer not found!\n\nPlease make sure the ergometer is powered on and is connected to the PC.";
// Follows a line that names the silent ports, such as "Found device at COM5 ." and a blank line.
const QString kAdvice =
    "If the ergometer is connected to the PC, then it might be in a special control mode.\n\n"
    "Select 'OK' to set the ergometer to a different control mode.";

ergosim::Profile Ergometer(const std::string& id = "R30E V11") { return ProfileAnswering(id); }
// The device is present on its port but gives no identity, which is how one in a special control
// mode looks to the search.
ergosim::Profile Silent() { return ProfileAnswering(std::nullopt); }

QStringList Entries(const ServiceForm& form) {
    QStringList entries;
    for (int i = 0; i < form.DeviceBox()->count(); ++i) entries << form.DeviceBox()->itemText(i);
    return entries;
}

// Restores the command-mode reset and the dialogs a test replaces.
struct ScopedRegistrations {
    // Runs even when an ASSERT leaves the test early. The installed functions capture the test's
    // locals by reference and must not outlive them. Declared first in a test, it is destroyed
    // last, after the form.
    ~ScopedRegistrations() {
        CommandModeReset::Install({});
        ServiceDialogs::Instance().Unregister(ServiceDialog::DigitalControl);
    }
};

TEST(ServiceForm, PrinterSwitchShowsThePrinterRowInAnyPosition) {
    // The argument has to match as a whole but in any case: "Printer" shows the row, "printers"
    // and "-printer" do not.
    const std::pair<QStringList, bool> cases[] = {
        {{"PRINTER"}, true},        {{"PRINTER", "-x", "y"}, true}, {{"-x", "Printer", "y"}, true},
        {{"-x", "y", "printer"}, true}, {{}, false},               {{"printers", "-printer"}, false},
    };
    for (const auto& [arguments, shown] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        SimulatedErgometers none;
        ScriptedServiceUi ui;
        ServiceForm form(arguments);
        EXPECT_EQ(form.PrinterRowShown(), shown);
        // isHidden and not isVisible: the form is never shown here, so its children would count as
        // not visible in either case.
        EXPECT_EQ(form.findChild<QPushButton*>("PrinterSpeedButton")->isHidden(), !shown);
        if (shown) {
            EXPECT_GE(form.frameGeometry().height(), 485);
        }
    }
}

TEST(ServiceForm, ScanListsEveryErgometerWithItsIdentity) {
    SimulatedErgometers ports({{3, Ergometer("R30E V11.4")}, {7, Ergometer("R60E V11.9")}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    // The list is in port order, and its first entry is selected and becomes the stored port.
    EXPECT_EQ(Entries(form), QStringList({"COM3 - R30E V11.4", "COM7 - R60E V11.9"}));
    EXPECT_EQ(form.DeviceBox()->currentIndex(), 0);
    EXPECT_EQ(ServiceSettings::Instance().GetPort(), 3);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(ports.At(3).WaitForReceived("servo on\r", kWaitLimit));

    // The index is set and the change handler called directly, as a choice by the user would;
    // entry 1 is COM7, so the stored port goes from 3 to 7.
    form.DeviceBox()->setCurrentIndex(1);
    form.ComComboBoxChange();
    EXPECT_EQ(ServiceSettings::Instance().GetPort(), 7);
}

// After 62 adapters the machine's list numbers new ones from COM65 on; the search finds them too.
TEST(ServiceForm, AnAdapterNumberedAbove64IsSearchedToo) {
    SimulatedErgometers ports({{3, Ergometer("R30E V11.4")}, {70, Ergometer("R60E V11.9")}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    EXPECT_EQ(Entries(form), QStringList({"COM3 - R30E V11.4", "COM70 - R60E V11.9"}));
    EXPECT_TRUE(ui.shown.empty());
}

// A technician outside the serial-port group is told so. Where every port present was refused,
// nothing more is said: "not found … powered on and connected" would send him to the cable. The
// first refused port is current, so that a dialog opened next says the refusal too.
TEST(ServiceForm, APortTheUserMayNotOpenIsNamedAfterTheSearch) {
    ergosim::Profile modem = ProfileAnswering(std::nullopt);
    // The answer to AT marks the device as a modem. Without it the port would be merely silent and
    // the reset would be offered for it.
    modem.at = "OK";
    struct Case {
        const char* what;
        ergosim::Profile onCom6;
        std::vector<int> refused;
        bool notFound;
    };
    const Case cases[] = {
        {"every port refused", Ergometer(), {5, 6}, false},
        {"a modem on the port not refused", modem, {5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedErgometers ports({{5, Ergometer()}, {6, c.onCom6}});
        QStringList refusals;
        std::set<std::string> devices;
        // Access is refused by device path, while the message names both the COM port and the
        // path, so both are collected here.
        for (const int port : c.refused) {
            devices.insert(ports.At(port).SlavePath());
            refusals << QString::fromStdString(
                RefusedServicePorts::Refusal("COM" + std::to_string(port), ports.At(port).SlavePath()));
        }
        ScriptedServiceUi ui;
        {
            // The form lives and ends inside this block, while the refusal is in force; the checks
            // below use what it left in the settings and the recorder.
            const RefusedServicePorts refused(devices);
            ServiceForm form({});
            EXPECT_TRUE(Entries(form).isEmpty());
        }
        EXPECT_EQ(ServiceSettings::Instance().GetPort(), 5);
        QStringList shown;
        for (const auto& box : ui.shown) shown << box.text;
        // All refusals share one box, separated by blank lines: ports 5 and 6 give one message,
        // and the modem case gives two, the refusal of COM5 and then "not found".
        QStringList expected{refusals.join("\n\n")};
        if (c.notFound) expected << kNotFound;
        EXPECT_EQ(shown, expected);
    }
}

TEST(ServiceForm, ErgometerThatNeverAnswersItsIdentityIsListedWithoutOne) {
    SimulatedErgometers ports({{3, Silent()}});
    int asked = 0;
    // The first "id" is answered and the later ones are not: the port is taken for an ergometer,
    // but reading its identity yields nothing. Its entry then ends after the dash and a space.
    ports.At(3).OnCommand("id", [&asked](ergosim::Simulator& sim, const std::string&) {
        if (++asked == 1) sim.SendReply("V11");  // detection only
    });
    ScriptedServiceUi ui;
    ServiceForm form({});
    EXPECT_EQ(Entries(form), QStringList({"COM3 - "}));
}

TEST(ServiceForm, SilentDevicesAreOfferedTheCommandModeReset) {
    struct Case {
        std::vector<int> silent;
        QString opening;
    };
    // Each port name brings its own trailing space, which explains the space before the full stop:
    // "COM5 COM6 .".
    const Case cases[] = {{{5}, "Found device at COM5 .\n\n"}, {{5, 6}, "Found devices at COM5 COM6 .\n\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening.toStdString());
        SimulatedErgometers ports({{3, Ergometer()}, {5, Silent()}, {6, Silent()}});
        // In the case with one silent port, COM6 becomes an ordinary ergometer, so it leaves the
        // question and joins the list.
        if (c.silent.size() == 1) ports.At(6).SetProfile(Ergometer());
        ScriptedServiceUi ui;
        // With an empty queue the answer would be OK and the reset would run, which throws when
        // none is installed.
        ui.answers = {QMessageBox::Cancel};
        ServiceForm form({});
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].caption, "Search");
        EXPECT_EQ(ui.shown[0].text, c.opening + kAdvice);
        EXPECT_EQ(ui.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        // Cancel: only the ergometers that answered are listed.
        EXPECT_EQ(Entries(form), c.silent.size() == 1 ? QStringList({"COM3 - R30E V11", "COM6 - R30E V11"})
                                                      : QStringList({"COM3 - R30E V11"}));
    }
}

TEST(ServiceForm, ResetOfTheCommandModeIsFollowedByANewScan) {
    ScopedRegistrations restore;
    SimulatedErgometers ports({{3, Ergometer()}, {5, Silent()}});
    std::vector<std::vector<int>> resets;
    // Plays the reset dialog: it notes the candidates and makes COM5 answer from now on, so that
    // only a second search can find it. COM3 answered the first time and must not be among the
    // candidates.
    CommandModeReset::Install([&](const std::vector<int>& candidates) {
        resets.push_back(candidates);
        ports.At(5).SetProfile(Ergometer("R60E V11"));  // out of its special mode now
        return int(QMessageBox::Ok);
    });
    ScriptedServiceUi ui;
    // One answer is enough, since the second search finds both ergometers and has nothing to ask.
    ui.answers = {QMessageBox::Ok};
    ServiceForm form({});
    EXPECT_EQ(resets, std::vector<std::vector<int>>({{5}}));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(Entries(form), QStringList({"COM3 - R30E V11", "COM5 - R60E V11"}));
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(ServiceForm, AnAbortedResetIsFollowedByANewScanThatAsksAgain) {
    ScopedRegistrations restore;
    SimulatedErgometers ports({{5, Silent()}});
    int resets = 0;
    CommandModeReset::Install([&](const std::vector<int>&) {
        ++resets;
        return int(QMessageBox::Abort);
    });
    ScriptedServiceUi ui;
    // OK starts the reset, which is aborted; Cancel answers the repeated question. The third
    // message, "Search done...", finds the queue empty and gets the default OK.
    ui.answers = {QMessageBox::Ok, QMessageBox::Cancel};
    ServiceForm form({});
    // The question, the question again, then nothing found.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(ui.Captions(), std::vector<QString>({"Search", "Search", "Search done..."}));
    EXPECT_TRUE(form.DeviceBox()->count() == 0);
    EXPECT_TRUE(VisibleSplashes().empty());
}

TEST(ServiceForm, OldestFirmwareIsRefusedAndNotListed) {
    SimulatedErgometers ports({{3, Ergometer()}, {4, Ergometer("V3.2")}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    // An unsupported bike does not stop the search: COM3 is still listed, and no "not found"
    // message follows.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              "Found unsupported bike model at COM4 (ZV9).\nThis bike cannot be controlled with this software.\n"
              "Please see the bikes manual for support and service instructions.");
    EXPECT_EQ(ui.shown[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(Entries(form), QStringList({"COM3 - R30E V11"}));
}

TEST(ServiceForm, NothingFoundLeavesTheLastPortAndSaysSo) {
    SimulatedErgometers ports({{5, ProfileAnswering(std::nullopt)}});
    ports.At(5).SetProfile([] {
        ergosim::Profile modem = ProfileAnswering(std::nullopt);
        modem.at = "OK";
        return modem;
    }());
    ScriptedServiceUi ui;
    // The splash is full and still shown while the message is up; the window will not close meanwhile.
    std::vector<std::pair<int, int>> splashAtMessage;
    // Starts as true so that the check below fails if close() is never tried.
    bool closed = true;
    // Null during the first search, which runs inside the constructor before there is a form to
    // close.
    ServiceForm* scanning = nullptr;
    ui.onMessage = [&](const ScriptedServiceUi::Shown&) {
        for (TesvalConnectionForm* s : VisibleSplashes()) {
            splashAtMessage.emplace_back(s->Position(), s->Maximum());
            EXPECT_EQ(s->Minimum(), 0);
            EXPECT_EQ(s->Text(), "Searching for Tesval R30E/R60E ergometer...");
        }
        if (scanning) closed = scanning->close();
    };
    ServiceForm form({});
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].caption, "Search done...");
    EXPECT_EQ(ui.shown[0].text, kNotFound);
    // With nothing found the stored port is 64, the same number at which the splash is full.
    EXPECT_EQ(ServiceSettings::Instance().GetPort(), 64);
    // Checked before the second search, which would add another entry. The single pair also shows
    // that one splash was up for the one message.
    EXPECT_EQ(splashAtMessage, (std::vector<std::pair<int, int>>{{64, 64}}));
    EXPECT_TRUE(VisibleSplashes().empty());

    // From here the hook tries to close the window while the search's message is up. It must
    // refuse then and close normally once the search is over.
    scanning = &form;
    form.show();
    form.SearchPorts();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(form.IsBusy());
    EXPECT_TRUE(form.close());
}

TEST(ServiceForm, DigitalControlAcceptedForgetsTheDevices) {
    ScopedRegistrations restore;
    SimulatedErgometers ports({{3, Ergometer()}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    ASSERT_EQ(form.DeviceBox()->count(), 1);

    // A rejected dialog changes nothing. The registration further down replaces this one, and its
    // acceptance empties the list and sets the stored port to 0, while FoundPorts still holds 3.
    ServiceDialogs::Instance().Register(ServiceDialog::DigitalControl, [](QWidget*) { return int(QDialog::Rejected); });
    form.findChild<QPushButton*>("ECGSpeedButton")->click();
    EXPECT_EQ(form.DeviceBox()->count(), 1);
    EXPECT_EQ(ServiceSettings::Instance().GetPort(), 3);

    ServiceDialogs::Instance().Register(ServiceDialog::DigitalControl, [](QWidget*) { return int(QDialog::Accepted); });
    form.findChild<QPushButton*>("ECGSpeedButton")->click();
    EXPECT_EQ(form.DeviceBox()->count(), 0);
    EXPECT_EQ(ServiceSettings::Instance().GetPort(), 0);
    EXPECT_EQ(form.FoundPorts(), std::vector<int>({3}));
}

TEST(ServiceForm, RowsAndMenuOpenTheirDialogs) {
    SimulatedErgometers ports({{3, Ergometer()}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    std::vector<ServiceDialog> opened;
    const ServiceDialog all[] = {ServiceDialog::Potentiometer, ServiceDialog::Calibration,
                                 ServiceDialog::ServiceSetup,  ServiceDialog::AnalogControl,
                                 ServiceDialog::Servo,         ServiceDialog::Motor,
                                 ServiceDialog::EnvironmentVariables, ServiceDialog::Terminal};
    for (ServiceDialog d : all)
        ServiceDialogs::Instance().Register(d, [&opened, d](QWidget*) {
            opened.push_back(d);
            return int(QDialog::Accepted);
        });
    for (const char* button : {"PotSpeedButton", "CalibSpeedButton", "ServiceSpeedButton", "AnalogSpeedButton",
                               "ServoSpeedButton"})
        form.findChild<QPushButton*>(button)->click();
    // Menus are picked by position: 0 is File, 1 is Action.
    QMenu* action = form.menuBar()->actions().at(1)->menu();
    QStringList captions;
    // The separator is an action as well: it adds the empty caption and opens nothing when
    // triggered.
    for (QAction* a : action->actions()) {
        captions << a->text();
        a->trigger();
    }
    for (ServiceDialog d : all) ServiceDialogs::Instance().Unregister(d);
    EXPECT_EQ(captions, QStringList({"Potentiometer", "Calibration", "Service Setup", "Analog Control", "Servo",
                                     "Motor", "", "Environment variables", "Terminal"}));
    // The first five come from the row buttons, the other eight from the menu, in its order.
    const std::vector<ServiceDialog> expected = {
        ServiceDialog::Potentiometer, ServiceDialog::Calibration,   ServiceDialog::ServiceSetup,
        ServiceDialog::AnalogControl, ServiceDialog::Servo,         ServiceDialog::Potentiometer,
        ServiceDialog::Calibration,   ServiceDialog::ServiceSetup,  ServiceDialog::AnalogControl,
        ServiceDialog::Servo,         ServiceDialog::Motor,         ServiceDialog::EnvironmentVariables,
        ServiceDialog::Terminal};
    EXPECT_EQ(opened, expected);
}

TEST(ServiceForm, RowsStandInTheirOrderWithTheirTexts) {
    SimulatedErgometers ports({{3, Ergometer()}});
    ScriptedServiceUi ui;
    // The switch is needed to have all seven rows on the form.
    ServiceForm form({"printer"});
    form.show();
    // Lets the layout run, so that the positions compared below are real.
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), "Tesval R30E/R60E Service Program");
    QStringList menus;
    for (QAction* a : form.menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"File", "Action", "Help"}));

    const std::pair<const char*, const char*> rows[] = {
        {"PotSpeedButton", "checked here."},  {"CalibSpeedButton", "has to be done."},
        {"ServiceSpeedButton", "pedal ref,  pedal min"}, {"AnalogSpeedButton", "servo can be  controlled"},
        {"ECGSpeedButton", "Diverse EKG"},    {"ServoSpeedButton", "system  can be set"},
        {"PrinterSpeedButton", "Adjust feed settings and page settings."}};
    // Below any valid position, so the first row passes; after that each button must stand
    // strictly lower than the one before.
    int lastY = -1;
    for (const auto& [name, text] : rows) {
        auto* button = form.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(button->font().bold()) << name;
        // Measured in the form's coordinates, since positions within different parents could not
        // be compared.
        const int y = button->mapTo(&form, QPoint(0, 0)).y();
        EXPECT_GT(y, lastY) << name;
        lastY = y;
        QLabel* label = nullptr;
        // The row's text is found through the label whose buddy is the button, so that link has to
        // be kept when a row is changed.
        for (QLabel* l : form.findChildren<QLabel*>())
            if (l->buddy() == button) label = l;
        ASSERT_NE(label, nullptr) << name;
        EXPECT_TRUE(label->text().contains(text)) << name;
    }
}

TEST(ServiceForm, ExitClosesTheWindow) {
    SimulatedErgometers ports({{3, Ergometer()}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    form.show();
    form.menuBar()->actions().at(0)->menu()->actions().at(0)->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST(ServiceForm, MakersPictureOpensItsWebPage) {
    SimulatedErgometers ports({{3, Ergometer()}});
    ScriptedServiceUi ui;
    ServiceForm form({});
    form.TesvalImageClick();
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(ui.opened.size(), 1u);
    EXPECT_TRUE(ui.opened[0].isValid());
    EXPECT_EQ(ui.opened[0].scheme(), "https");
}

TEST(ServiceForm, CaptionsFitAtNineAndTwelvePoints) {
    for (const QStringList& arguments : {QStringList{}, QStringList{"printer"}}) {
        SimulatedErgometers ports({{3, Ergometer()}, {7, Ergometer("R60E V11.9")}});
        ScriptedServiceUi ui;
        ServiceForm form(arguments);
        // Separate names keep the shots of the two layouts apart.
        const std::string name = arguments.isEmpty() ? "ServiceForm" : "ServiceForm-printer";
        for (const auto& shot : widget_shots::ShootAtFontSizes(form, name, QSize(481, 382))) {
            EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << shot.clipped.front();
            EXPECT_FALSE(shot.image.isNull());
        }
    }
}

}  // namespace
