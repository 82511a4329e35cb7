#include "app/ui/OldDatabaseImport.h"

#include <QApplication>
#include <QTimer>
#include <stdexcept>

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "app/ui/TesvalMainForm.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "browser/ui/DBConvertForm.h"
#include "data/IxoBDataManager.h"
#include "data/old/PxOldTableReader.h"

namespace {

void Import(TTesvalMainForm& main, TDBConvertForm& dialog) {
    UiServices& ui = main.Ui();
    ui.BeginWaitCursor();
    dialog.SetImporting();
    // Modal while it shows the progress: the events the import lets through
    // may repaint, but no other window takes input while the transaction is open.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.repaint();

    CBaseIxoDataManager::ImportHooks hooks;
    hooks.status = [&](const std::string& text) { dialog.ShowStatus(text); };
    hooks.progress = [&](int position, int maximum) { dialog.ShowProgress(position, maximum); };
    hooks.yield = [] { QApplication::processEvents(); };
    PxOldTableReader reader([&](const std::string& table) {
        ui.ShowWarning(FormatText(TextCtrl::Instance().GetText("IxoBDataManager", "_BlobFileDamaged"), {table}));
    });
    if (GetDataManager()->ImportGroupsAndPersons(reader, dialog.Folder(), hooks, dialog.ImportOther())) {
        try {
            main.ReloadDatabase();
        } catch (const std::exception& e) {
            ui.ShowMessage(std::string(e.what()) + "\n\n" +
                           TextCtrl::Instance().GetText("TesvalMainForm", "_FilePermissions") + "\n\n" +
                           TextCtrl::Instance().GetText("TesvalMainForm", "_ApplicationTerminates"));
            dialog.hide();
            ui.EndWaitCursor();
            throw;
        }
    } else {
        ui.ShowMessage(TextCtrl::Instance().GetText("TesvalMainForm", "_OldDBFilesMissing"));
    }
    dialog.hide();
    ui.EndWaitCursor();
}

}  // namespace

int RunOldDatabaseImport(WindowContext& context, const std::function<int(TDBConvertForm&)>& runDialog) {
    auto* main = dynamic_cast<TTesvalMainForm*>(context.mainWindow);
    if (!main) throw std::logic_error("The old-database import needs the main window.");
    QTimer& poll = main->TriggerTimer();
    poll.stop();
    TDBConvertForm dialog(context.owner);
    const int result = runDialog ? runDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted && dialog.ImportGroups()) {
        try {
            Import(*main, dialog);
        } catch (...) {
            poll.start();
            throw;
        }
    }
    poll.start();
    return result;
}
