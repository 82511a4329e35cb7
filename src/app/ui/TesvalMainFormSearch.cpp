// What the main window shows of the background ergometer search.
#include <QAction>
#include <QString>
#include <QToolButton>
#include <limits>

#include "base/FormatSettings.h"
#include "base/IxoConsoleLogger.h"
#include "config/Settings.h"
#include "app/ui/TesvalMainForm.h"
#include "device/DeviceSearch.h"

namespace {

// Milliseconds between ticks of the search timer: every second while no ergometer is found, every
// five once one is.
constexpr int kOfflinePollMs = 1000;
constexpr int kOnlinePollMs = 5000;

// The model code of an identity reply such as "R60E 1V11R2": the text after
// the last carriage return, up to four characters before the first line feed.
std::string ModelCode(const std::string& identity) {
    QString text = QString::fromStdString(identity);
    // Without a carriage return lastIndexOf gives -1, so the text is kept from position 0.
    text = text.mid(text.lastIndexOf('\r') + 1);
    const qsizetype lineFeed = text.indexOf('\n');
    // "R60E 1V11R2" gives "R60E"; a line feed among the first four characters cuts the code
    // shorter.
    return text.left(std::min<qsizetype>(4, lineFeed < 0 ? text.size() : lineFeed)).toStdString();
}

}  // namespace

// The first tick only starts the search; its results are read from the second tick on. After
// StopDeviceSearch has dropped the search, the next tick starts a new one.
void TTesvalMainForm::ConnectionSearchTimerTimer() {
    if (!search_) {
        search_ = services_.ergometers.StartSearch();
        return;
    }
    ApplyDeviceSearchResult();
}

void TTesvalMainForm::ApplyDeviceSearchResult() {
    const DeviceSearchResult result = search_->GetResults();
    if (result.ports.empty()) {
        online_ = false;
        connectionSearchTimer_.setInterval(kOfflinePollMs);
    } else {
        online_ = true;
        connectionSearchTimer_.setInterval(kOnlinePollMs);
        // Only the first device found counts: index 0 is used in versions, servoOff, ports and ids
        // alike.
        const int version = result.versions[0];
        if (version == 3 || version == 20) {
            SetErgometerMenu(false, true, false, false);
            ShowManualTestOnly(result.servoOff[0]);
        } else {
            SetErgometerMenu(true, true, true, true);
        }
        const std::string& port = result.ports[0];
        // The number follows a three-character prefix: "COM12" stores 12. Shorter names, text that
        // doesn't parse and values outside int leave the stored port as it was.
        if (port.size() > 3)
            if (const auto number = Format::ParseInt(std::string_view(port).substr(3));
                number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max())
                Settings::Instance().SetComPort(static_cast<int>(*number));
        deviceText_ = ModelCode(result.ids[0]) + " (" + port + ")";
    }
    RefreshStatusBar();
    ShowPortNotices();
}

// All notices go into one message, parted by blank lines, so a tick shows at most one box.
void TTesvalMainForm::ShowPortNotices() {
    std::string text;
    for (const std::string& notice : services_.ergometers.TakePortNotices())
        text += (text.empty() ? "" : "\n\n") + notice;
    if (!text.empty()) services_.ui.ShowMessage(text);
}

void TTesvalMainForm::SetErgometerMenu(bool calibration, bool terminal, bool serviceProgram, bool commandType) {
    Item("CalibrateMenuItem")->setVisible(calibration);
    Item("TerminalMenuItem")->setVisible(terminal);
    Item("ServiceProgramMenuItem")->setVisible(serviceProgram);
    Item("CmdTypeItem")->setVisible(commandType);
}

void TTesvalMainForm::ShowManualTestOnly(bool manualOnly) {
    // False changes nothing: it doesn't bring back what an earlier call hid.
    if (!manualOnly) return;
    for (const char* name : {"AstrandToolButton", "WHOToolButton", "YMCAToolButton", "CustomToolButton", "PWCToolButton",
                             "RampToolButton"})
        Button(name)->setVisible(false);
    for (const char* name : {"TestAstrandItem", "TestWhoItem", "TestYMCAItem", "TestCustomItem", "TestPCWItem",
                             "TestIncrementalItem"})
        Item(name)->setVisible(false);
}

void TTesvalMainForm::StopDeviceSearch() {
    // The timer stops first so that no tick uses the search or starts another; the search is then
    // told to end and waited for before it is destroyed.
    connectionSearchTimer_.stop();
    if (search_) {
        search_->Terminate();
        search_->WaitFor();
        search_.reset();
    }
    CIxoConsoleLogger::Instance().Write("Disabling Search");
}

void TTesvalMainForm::StartDeviceSearch() {
    // Only the timer is started here; its next tick creates the search.
    connectionSearchTimer_.start();
    CIxoConsoleLogger::Instance().Write("Enabling Search");
}
