#include "app/ui/WindowFactory.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>

#include "base/Paths.h"
#include "app/TextCtrl.h"
#include "app/ui/BrowserStandIn.h"
#include "app/ui/OldDatabaseImport.h"
#include "base/ui/UiServices.h"

namespace {

QDialog* NotAvailableDialog(QWidget* owner) {
    auto* dialog = new QDialog(owner);
    dialog->setWindowTitle(UiServices::kApplicationTitle);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(
        new QLabel(QString::fromStdString(TextCtrl::Instance().GetText("TesvalMainForm", "_NotAvailableYet")), dialog));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}

int ShowNotAvailable(WindowContext& context) {
    QDialog* dialog = NotAvailableDialog(context.owner);
    const int result = dialog->exec();
    delete dialog;
    return result;
}

int ShowNotAvailableModeless(WindowContext& context) {
    QDialog* dialog = NotAvailableDialog(context.owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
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
    Register(AppWindow::OldDatabaseImport, [](WindowContext& context) { return RunOldDatabaseImport(context); });
    RegisterBrowser([](MainWindowAccess& mainWindow) { return new BrowserStandIn(mainWindow); });
}

void WindowFactory::Register(AppWindow window, Entry entry) { entries_[static_cast<size_t>(window)] = std::move(entry); }

int WindowFactory::Run(AppWindow window, WindowContext& context) const {
    return entries_[static_cast<size_t>(window)](context);
}
