#include "app/ui/OldDatabaseImport.h"

#include <QApplication>
#include <QTimer>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "browser/ui/DBConvertForm.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/old/ChildOldTableReader.h"
#include "data/old/OldImportProblem.h"

namespace {

void Import(MainWindowAccess& main, TDBConvertForm& dialog) {
    UiServices& ui = main.Ui();
    ui.BeginWaitCursor();
    dialog.SetImporting();
    // Modal while it shows the progress: the events the import lets through
    // may repaint, but no other window takes input while the transaction is open.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.repaint();

    // What could not be read is told once, at the end, with what was imported.
    std::vector<std::string> problems;
    CBaseIxoDataManager::ImportHooks hooks;
    hooks.status = [&](const std::string& text) { dialog.ShowStatus(text); };
    hooks.progress = [&](int position, int maximum) { dialog.ShowProgress(position, maximum); };
    hooks.yield = [] { QApplication::processEvents(); };
    hooks.problem = [&](const OldImportProblem& problem) {
        problems.push_back(OldImportProblemText(problem));
    };
    ChildOldTableReader reader(
        [&](const std::string& table) {
            problems.push_back(
                FormatText(TextCtrl::Instance().GetText("IxoBDataManager", "_BlobFileDamaged"), {table}));
        },
        hooks.yield);
    std::optional<CBaseIxoDataManager::ImportStored> storedBeforeStop;
    hooks.stopped = [&](const CBaseIxoDataManager::ImportStored& stored) { storedBeforeStop = stored; };
    // Why nothing of the import was stored, when the database took none of it.
    std::optional<std::string> notStored;
    hooks.writeRefused = [&](const std::string& reason) {
        notStored = FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_ImportDatabaseNotWritable"),
                               {GetDataManager()->GetDatabase()->GetPath(), reason});
    };
    hooks.databaseInUse = [&](const std::string& message) { notStored = message; };
    const auto endProgress = [&] {
        dialog.hide();
        ui.EndWaitCursor();
    };
    const auto closing = [&](const std::string& first) {
        std::string text = first;
        for (const std::string& line : problems) text += "\n" + line;
        return text;
    };
    // Reloaded, the manager holds what the import stored, for every window to show.
    const auto reload = [&] {
        try {
            main.ReloadDatabase();
        } catch (const std::exception& e) {
            ui.ShowMessage(std::string(e.what()) + "\n\n" +
                           TextCtrl::Instance().GetText("TesvalMainForm", "_FilePermissions") + "\n\n" +
                           TextCtrl::Instance().GetText("TesvalMainForm", "_ApplicationTerminates"));
            endProgress();
            throw;
        }
    };
    const bool imported =
        GetDataManager()->ImportGroupsAndPersons(reader, dialog.Folder(), hooks, dialog.ImportOther());
    // Nothing of the import is stored, so nothing is reloaded. The way to import
    // later is named: the start does not offer the import again.
    if (notStored) {
        endProgress();
        ui.ShowMessage(*notStored);
        return;
    }
    if (imported) {
        reload();
        endProgress();
        if (problems.empty())
            ui.ShowInformation(TextCtrl::Instance().GetText("IxoBDataManager", "_ImportCompleted"));
        else
            ui.ShowWarning(
                closing(TextCtrl::Instance().GetText("IxoBDataManager", "_ImportCompletedWithProblems")));
        return;
    }
    const bool storedSome =
        storedBeforeStop &&
        (storedBeforeStop->groups > 0 || storedBeforeStop->persons > 0 || storedBeforeStop->tests > 0);
    if (storedSome) {
        reload();
        problems.push_back(
            FormatText(TextCtrl::Instance().GetText("TesvalMainForm", "_ImportStoppedStored"),
                       {storedBeforeStop->groups, storedBeforeStop->persons, storedBeforeStop->tests}));
    }
    endProgress();
    ui.ShowMessage(closing(TextCtrl::Instance().GetText("TesvalMainForm", "_OldDBFilesMissing")));
}

// Another import would run inside this one's open transaction.
class OneOldDatabaseImportAtATime {
public:
    OneOldDatabaseImportAtATime() : refused_(running_) { running_ = true; }
    ~OneOldDatabaseImportAtATime() {
        if (!refused_) running_ = false;
    }
    OneOldDatabaseImportAtATime(const OneOldDatabaseImportAtATime&) = delete;
    OneOldDatabaseImportAtATime& operator=(const OneOldDatabaseImportAtATime&) = delete;
    bool Refused() const { return refused_; }

private:
    static inline bool running_ = false;
    const bool refused_;
};

}  // namespace

int RunOldDatabaseImport(WindowContext& context, const std::function<int(TDBConvertForm&)>& runDialog) {
    MainWindowAccess* main = context.mainWindow;
    if (!main) throw std::logic_error("The old-database import needs the main window.");
    const OneOldDatabaseImportAtATime turn;
    if (turn.Refused()) return QDialog::Rejected;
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
