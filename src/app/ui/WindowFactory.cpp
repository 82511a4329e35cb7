#include "app/ui/WindowFactory.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "base/Paths.h"
#include "app/TextCtrl.h"
#include "app/ui/AboutBoxForm.h"
#include "app/ui/PrinterSettingsForm.h"
#include "app/ui/SettingsForm.h"
#include "app/ui/AnalysisStandIn.h"
#include "browser/ui/MainBrowserForm.h"
#include "browser/ui/SyncForm.h"
#include "app/ui/OldDatabaseImport.h"
#include "base/ui/UiServices.h"
#include "device/ui/DeviceToolWindows.h"
#include "exercise/astrand/ui/AstrandAnalyzeForm.h"
#include "exercise/astrand/ui/AstrandTestForm.h"
#include "exercise/protocols/ui/RampTestForm.h"
#include "exercise/protocols/ui/RampWindows.h"
#include "exercise/pwc_manual/ui/ManualForm.h"
#include "exercise/pwc_manual/ui/PWCTestForm.h"
#include "exercise/who_ymca/ui/WhoTestForm.h"
#include "exercise/who_ymca/ui/YmcaTestForm.h"

namespace {

void FillNotAvailable(QDialog& dialog) {
    dialog.setWindowTitle(UiServices::kApplicationTitle);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(
        QString::fromStdString(TextCtrl::Instance().GetText("TesvalMainForm", "_NotAvailableYet")), &dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
}

int ShowNotAvailable(WindowContext& context) {
    QDialog dialog(context.owner);
    FillNotAvailable(dialog);
    return dialog.exec();
}

// For windows that hand back a choice: without the window there is none.
int ShowNotAvailableThenCancel(WindowContext& context) {
    ShowNotAvailable(context);
    return QDialog::Rejected;
}

int ShowNotAvailableModeless(WindowContext& context) {
    // Not modal: the window deletes itself when it is closed.
    auto* dialog = new QDialog(context.owner);
    FillNotAvailable(*dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return QDialog::Accepted;
}

// Creates the settings folder and the database folder in the settings root.
int CreateSettingsFolders(WindowContext& context) {
    const std::string root = Paths::SettingsRoot();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    std::filesystem::create_directory(Paths::Join(root, "Tesval Test Software"), ec);
    std::filesystem::create_directory(Paths::Join(root, "IxoDB30"), ec);
    context.directory = root;
    return QDialog::Accepted;
}

}  // namespace

WindowFactory::WindowFactory() {
    entries_.fill(ShowNotAvailable);
    Register(AppWindow::Welcome, ShowNotAvailableModeless);
    Register(AppWindow::SettingsDirectory, CreateSettingsFolders);
    Register(AppWindow::PrinterSettings, RunPrinterSettings);
    Register(AppWindow::About, RunAboutBox);
    Register(AppWindow::PortSearch, ShowPortSearch);
    Register(AppWindow::Calibration, ShowCalibration);
    Register(AppWindow::Terminal, ShowTerminal);
    Register(AppWindow::CommandType, ShowCommandType);
    Register(AppWindow::Inertia, ShowNotAvailableThenCancel);
    Register(AppWindow::SyncDatabases, RunSyncForm);
    Register(AppWindow::Settings, [this](WindowContext& context) { return RunSettings(context, *this); });
    Register(AppWindow::AstrandTest, RunAstrandTestWindow);
    Register(AppWindow::PwcTest, RunPwcTestWindow);
    Register(AppWindow::ManualTest, RunManualTestWindow);
    Register(AppWindow::WhoTest, RunWhoTestWindow);
    Register(AppWindow::YmcaTest, RunYmcaTestWindow);
    Register(AppWindow::AstrandAnalysis, ShowAstrandAnalysis);
    InstallAstrandAnalysisOpener();
    Register(AppWindow::WhoAnalysis, AnalysisStandIn(AnalysisWindow::WHO));
    Register(AppWindow::YmcaAnalysis, AnalysisStandIn(AnalysisWindow::YMCA));
    Register(AppWindow::CustomAnalysis, AnalysisStandIn(AnalysisWindow::Custom));
    Register(AppWindow::ManualAnalysis, AnalysisStandIn(AnalysisWindow::Manual));
    Register(AppWindow::PwcAnalysis, AnalysisStandIn(AnalysisWindow::PWC));
    Register(AppWindow::IncrementalAnalysis, AnalysisStandIn(AnalysisWindow::Incremental));
    Register(AppWindow::AnaerobicWingateAnalysis, AnalysisStandIn(AnalysisWindow::AnaerobicWingate));
    Register(AppWindow::AnaerobicBoutAnalysis, AnalysisStandIn(AnalysisWindow::AnaerobicBouts));
    Register(AppWindow::PersonComparison, AnalysisStandIn(AnalysisWindow::PersonComparison));
    Register(AppWindow::GroupComparison, AnalysisStandIn(AnalysisWindow::GroupComparison));
    Register(AppWindow::ContainerComparison, AnalysisStandIn(AnalysisWindow::ContainerComparison));
    Register(AppWindow::IncrementalProtocolList, RunIncrementalProtocolList);
    Register(AppWindow::IncrementalTest, RunIncrementalTestWindow);
    Register(AppWindow::OldDatabaseImport, [](WindowContext& context) { return RunOldDatabaseImport(context); });
    RegisterBrowser([](MainWindowAccess& mainWindow) { return new TMainBrowserForm(mainWindow); });
}

void WindowFactory::Register(AppWindow window, Entry entry) { entries_[static_cast<size_t>(window)] = std::move(entry); }

int WindowFactory::Run(AppWindow window, WindowContext& context) const {
    return entries_[static_cast<size_t>(window)](context);
}
