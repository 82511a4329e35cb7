// The browser's commands: its buttons and menu items, removing, refreshing,
// changing and synchronising the database.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

#include "base/UserPrompts.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/UiServices.h"
#include "browser/BrowserCommands.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/IXODBTreeView.h"
#include "browser/ui/MainBrowserForm.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/SchemaCheck.h"

// Connects named menu items and buttons to the browser's commands and carries out the removing,
// editing, refreshing, switching and synchronising behind them. A name is looked up among the
// form's children, first as an action, then as a button, so the widgets must exist before the
// binding; a name that matches neither is passed over silently. Commands on a list row mostly
// select its group or person in the tree and let the tree do the work. Those that replace the data
// end in ReloadKeepingSelection, after which earlier row and record pointers must not be used.
void TMainBrowserForm::Bind(const char* name, std::function<void()> command) {
    if (auto* item = findChild<QAction*>(name))
        connect(item, &QAction::triggered, this, Guarded([command] { command(); }));
    else if (auto* button = findChild<QAbstractButton*>(name))
        connect(button, &QAbstractButton::clicked, this, Guarded([command] { command(); }));
}

void TMainBrowserForm::BindCommands() {
    for (const char* name : {"BrowseDBSpeedButton", "DatabasePopupChangeItem"}) Bind(name, [this] { ChangeDatabase(); });
    for (const char* name : {"RefreshSpeedButton", "DatabasePopupRefreshItem"})
        Bind(name, [this] { RefreshSpeedButtonClick(); });
    for (const char* name : {"ConvertSpeedButton", "DatabasePopupImportItem"})
        Bind(name, [this] { mainWindow_.ImportOldDatabase(); });
    for (const char* name : {"SyncSpeedButton", "DatabasePopupSynchronizeItem"})
        Bind(name, [this] { SynchronizeDatabases(); });
    for (const char* name : {"ClearRecycleBinSpeedButton", "DBTreePopupClearRecycleBinItem"})
        Bind(name, [this] { tree_->EmptyRecycleBin(); });
    for (const char* name : {"AddGroupItem", "DBTreePopupAddGroupItem"}) Bind(name, [this] { EditGroup(true); });
    for (const char* name : {"EditGroupItem", "DBTreePopupEditGroupItem"}) Bind(name, [this] { EditGroup(false); });
    Bind("RemoveGroupItem", [this] { RemoveGroup2ButtonClick(); });
    // Needs a selected row but does not move the tree to it, so the tree works on its own
    // selection. RemoveGroupItem selects the row's group first, and the tree pop-up's item asks
    // for no row.
    Bind("RemoveGroup2Item", [this] {
        if (FirstSelectedRow()) tree_->RemoveGroup();
    });
    Bind("DBTreePopupRemoveGroupItem", [this] { tree_->RemoveGroup(); });
    Bind("AddPersonItem", [this] { AddPersonItemClick(); });
    Bind("DBTreePopupAddPersonItem", [this] { EditPerson(true); });
    for (const char* name : {"EditPersonItem", "DBTreePopupEditPersonItem"}) Bind(name, [this] { EditPerson(false); });
    Bind("RemovePersonItem", [this] { RemovePerson2ButtonClick(); });
    Bind("RemovePerson2Item", [this] {
        if (FirstSelectedRow()) tree_->RemovePerson();
    });
    Bind("DBTreePopupRemovePersonItem", [this] { tree_->RemovePerson(); });
    Bind("AnalyzeTestItem", [this] { AnalyzeSelectedTests(); });
    Bind("RemoveTestItem", [this] { RemoveSelectedTest(); });
    BindContainerCommands();
    BindQuickStart();
}

// A selection model gives its rows in no promised order, hence the sorting by the list. The
// pointers lead into the list's rows and hold only until the next refill; a caller that may cause
// one copies the rows first.
std::vector<const ContentsRow*> TMainBrowserForm::SelectedRows() const {
    return contents_->InListOrder(contentsView_->selectionModel()->selectedRows());
}

const ContentsRow* TMainBrowserForm::FirstSelectedRow() const {
    return contents_->FirstInListOrder(contentsView_->selectionModel()->selectedRows());
}

bool TMainBrowserForm::EditGroup(bool isNew) { return tree_->EditGroup(isNew); }

bool TMainBrowserForm::EditPerson(bool isNew) { return tree_->EditPerson(isNew); }

void TMainBrowserForm::RemoveSelectedTest() {
    const ContentsRow* row = FirstSelectedRow();
    if (!row) return;
    if (!UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("MainBrowserForm", "_SelTestRemove"), false,
                                          PromptIcon::Question))
        return;
    CIxoBDataManager& data = *GetDataManager();
    const ContentsRow first = *row;  // the list is refilled below
    // The container is resolved against the data only after a deletion that succeeded; the list is
    // refilled either way.
    if (DeleteTestOfRow(data, first)) container_.Resolve(data);
    ShowPerson(tree_->GetSelectedPerson());
}

void TMainBrowserForm::RemoveSelected() { RemoveSelected(contentsView_->hasFocus()); }

// With the focus in a group's list, the person of the first selected row goes; without it, the
// shown group itself.
void TMainBrowserForm::RemoveSelected(bool listHasFocus) {
    if (listHasFocus) {
        switch (contentsKind_) {
            case ContentsKind::Database: RemoveGroup2ButtonClick(); break;
            case ContentsKind::Group: RemovePerson2ButtonClick(); break;
            case ContentsKind::Person: RemoveSelectedTest(); break;
            // Nothing is removed from here while the container is shown.
            case ContentsKind::Container: break;
        }
        return;
    }
    if (shownGroup_)
        tree_->RemoveGroup();
    else if (shownPerson_)
        tree_->RemovePerson();
}

// True says that a row is selected, not that the tree moved. A row fitting neither case, such as
// one in the container view, leaves the tree's selection alone, and the caller's command then acts
// on that.
bool TMainBrowserForm::SelectFirstRowInTree() {
    const ContentsRow* row = FirstSelectedRow();
    if (!row) return false;
    if (contentsKind_ == ContentsKind::Group && row->person) {
        tree_->SelectChildPerson(row->person);
    } else if (contentsKind_ == ContentsKind::Database && row->kind == RowKind::kGroup && row->group) {
        const CIxoGroup* group = row->group;  // selecting refills the list this row belongs to
        tree_->SelectChildGroup(group);
    }
    return true;
}

void TMainBrowserForm::RemoveGroup2ButtonClick() {
    if (SelectFirstRowInTree()) tree_->RemoveGroup();
}

void TMainBrowserForm::RemovePerson2ButtonClick() {
    if (SelectFirstRowInTree()) tree_->RemovePerson();
}

void TMainBrowserForm::AddPersonItemClick() {
    // A new person of the shown group, as the tree's own Add Person makes.
    if (SelectFirstRowInTree()) tree_->EditPerson(true);
}

void TMainBrowserForm::ReloadKeepingSelection() {
    container_.Clear();
    // Kept as IDs, which can be looked up again after the reload, when pointers to the old records
    // may no longer hold.
    const KeptSelection kept = KeepSelection(mainWindow_.SelectedGroup(), mainWindow_.SelectedPerson());
    GetDataManager()->Reload();
    RebuildDatabaseTree(kept.groupId, kept.personId);
}

void TMainBrowserForm::RefreshSpeedButtonClick() { ReloadKeepingSelection(); }

void TMainBrowserForm::ChangeDatabase() {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string path = FileDialogs::Instance().GetOpenOrNewFileName(
        this, t.GetText("MainBrowserForm", "_LoadDatabase"), t.GetText("MainBrowserForm", "_SQDatabaseFiles") + " (*.s3db)",
        "s3db", FolderOf(Settings::Instance().GetDatabasePath()));
    // The recent lists follow the database the browser ends up with, whatever the dialog's answer.
    if (path.empty()) {
        FillRecentActions();
        return;
    }
    CIxoBDataManager& data = *GetDataManager();
    CaIxoDatabase* database = data.GetDatabase();
    if (!database) return;
    // Copied before OpenPath closes the current file; both ways back below need it.
    const std::string previous = database->GetPath();
    UiServices& ui = mainWindow_.Ui();
    // Ended by hand on each way out, and before a box is shown.
    ui.BeginWaitCursor();
    try {
        // Another program's file gets this program's tables only when the user agrees; a file of
        // this program's names without its columns is refused. Either way it is left as it is.
        const auto acceptable = [&] {
            const SchemaCheck check = CheckSchema(*database);
            // Every other verdict is accepted without a question.
            if (check.verdict != SchemaCheck::Verdict::Foreign &&
                check.verdict != SchemaCheck::Verdict::MissingColumn)
                return true;
            ui.EndWaitCursor();
            const std::string text = SchemaCheckText(check, path);
            // Stays false for a missing column, where the user gets a message and no choice.
            bool agreed = false;
            if (check.verdict == SchemaCheck::Verdict::Foreign)
                agreed = UserPrompts::Instance().AskYesNo(text, false, PromptIcon::Question);
            else
                UserPrompts::Instance().ShowMessage(text);
            // Begun again because the code after this call ends the wait cursor itself, whatever
            // the answer.
            ui.BeginWaitCursor();
            return agreed;
        };
        const bool opened = database->OpenPath(path);
        if (opened && !acceptable()) {
            if (!database->OpenPath(previous)) throw std::runtime_error(database->OpenFailure());
            ReloadKeepingSelection();
            ui.EndWaitCursor();
            FillRecentActions();
            return;
        }
        if (opened) {
            // Loaded before the path is saved: if the reload throws, the settings still hold the
            // old path.
            ReloadKeepingSelection();
            Settings::Instance().SetDatabasePath(path);
            Settings::Instance().Save();
            ui.EndWaitCursor();
            FillRecentActions();
            return;
        }
        // The previous file is closed by now: open it again, so the browser never works on a closed database.
        const std::string why = database->OpenFailure();
        // The first reason was copied because this second attempt reports through the same
        // OpenFailure. If both fail, the error carries both, one per line.
        if (!database->OpenPath(previous)) throw std::runtime_error(why + "\n" + database->OpenFailure());
        ReloadKeepingSelection();
        ui.EndWaitCursor();
        FillRecentActions();
        // Told last, when the previous database is loaded and shown again.
        UserPrompts::Instance().ShowMessage(why);
    } catch (const std::exception& error) {
        ui.EndWaitCursor();
        ui.ShowMessage(std::string(error.what()) + "\n\n" + t.GetText("MainBrowserForm", "_FilePermissions") + "\n\n" +
                       t.GetText("MainBrowserForm", "_ApplicationTerminates"));
        // The same exception goes on to the caller, so a failed change is not taken for a finished
        // one.
        throw;
    }
}

void TMainBrowserForm::SynchronizeDatabases() {
    QTimer& timer = mainWindow_.TriggerTimer();
    // Keeps the timer from firing while the dialog runs and during the reload after it.
    timer.stop();
    // Started again whatever the dialog's result, also when it throws.
    struct Restart {
        QTimer& timer;
        // Runs when the function is left, thus after the reload, and starts the timer with its
        // existing interval even if it was not running before.
        ~Restart() { timer.start(); }
    } restart{timer};
    WindowContext context;
    context.owner = this;
    context.mainWindow = &mainWindow_;
    // Any other result leaves the container, the loaded data and the tree untouched.
    if (mainWindow_.RunSyncDatabases(context) == QDialog::Accepted) ReloadKeepingSelection();
}
