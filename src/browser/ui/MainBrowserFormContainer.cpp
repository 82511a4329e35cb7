// The test container's commands: adding from the list and the tree, removing and emptying.
#include <QAction>

#include "base/ui/MainWindowAccess.h"
#include "base/ui/WaitCursor.h"
#include "browser/ContainerCommands.h"
#include "browser/ui/IXODBTreeView.h"
#include "browser/ui/MainBrowserForm.h"
#include "data/IxoBDataManager.h"

void TMainBrowserForm::BindContainerCommands() {
    Bind("AddTestToContainerItem", [this] { AddTestToContainerItemClick(); });
    for (const char* name : {"AddAllTestsToContainerItem", "DBTreePopupAddPersonTestsItem"})
        Bind(name, [this] { AddAllTestsToContainerItemClick(); });
    Bind("AddPersonsTestsToContainerItem", [this] { AddPersonsTestsToContainerItemClick(); });
    Bind("AddGroupsTestToContainerItem", [this] { AddGroupsTestToContainerItemClick(); });
    Bind("DBTreePopupAddGroupTestsItem", [this] { DBTreePopupAddGroupTestsItemClick(); });
    for (const char* name : {"DBTreePopupClearContainerItem", "RemoveAllContainerMenuItem"})
        Bind(name, [this] { RemoveAllContainerMenuItemClick(); });
    Bind("AnalyzeMenuItem", [this] { AnalyzeSelectedTests(); });
    Bind("RemoveContainerMenuItem", [this] { RemoveContainerMenuItemClick(); });
    // A test is never deleted for good from a collection of references.
    if (auto* item = findChild<QAction*>("RemoveMenuItem")) item->setVisible(false);
}

void TMainBrowserForm::AddTestToContainerItemClick() { AddTestRows(container_, SelectedRows()); }

// The person selected in the tree; from the person view's menu and the tree's.
void TMainBrowserForm::AddAllTestsToContainerItemClick() {
    if (CIxoPerson* person = tree_->GetSelectedPerson()) AddPersonTests(container_, *GetDataManager(), *person);
}

void TMainBrowserForm::AddPersonsTestsToContainerItemClick() {
    const ContentsRow* row = FirstSelectedRow();
    if (row && row->kind == RowKind::kPerson && row->person) AddPersonTests(container_, *GetDataManager(), *row->person);
}

void TMainBrowserForm::AddGroupsTestToContainerItemClick() {
    const ContentsRow* row = FirstSelectedRow();
    if (row && row->kind == RowKind::kGroup && row->group) AddGroupTestsWaiting(*row->group);
}

void TMainBrowserForm::DBTreePopupAddGroupTestsItemClick() {
    if (CIxoGroup* group = tree_->GetSelectedGroup()) AddGroupTestsWaiting(*group);
}

// A large group's lists take seconds to read.
void TMainBrowserForm::AddGroupTestsWaiting(CIxoGroup& group) {
    const WaitCursor reading(mainWindow_.Ui());
    AddGroupTests(container_, *GetDataManager(), group);
}

void TMainBrowserForm::RemoveContainerMenuItemClick() {
    const ContentsRow* row = FirstSelectedRow();
    if (!row) return;
    RemoveTestOfRow(container_, *row);
    ShowContainer();
}

// "Clear container" of the tree's menu too.
void TMainBrowserForm::RemoveAllContainerMenuItemClick() {
    container_.Clear();
    ShowContainer();
}
