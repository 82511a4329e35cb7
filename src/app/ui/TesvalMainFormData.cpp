// What the main window does with the data manager: its selection and the change poll.
#include <QApplication>

#include "app/ui/TesvalMainForm.h"
#include "data/IxoBDataManager.h"

CIxoPerson* TTesvalMainForm::SelectedPerson() const {
    return selectedPersonId_ ? GetDataManager()->FindPersonById(*selectedPersonId_) : nullptr;
}

CIxoGroup* TTesvalMainForm::SelectedGroup() const {
    return selectedGroupId_ ? GetDataManager()->FindGroupById(*selectedGroupId_) : nullptr;
}

void TTesvalMainForm::AddLastUsedPerson() {
    if (const CIxoPerson* person = SelectedPerson()) GetDataManager()->AddLastUsedPerson(*person);
}

void TTesvalMainForm::TriggerTimerTimer() {
    // A reload under an open dialog would pull the records it holds from under
    // it; the first tick after the dialog has closed picks the change up.
    if (QApplication::activeModalWidget()) return;
    if (!GetDataManager()->ReloadDue()) return;
    ReloadDatabase();
}

void TTesvalMainForm::ReloadDatabase() {
    CIxoBDataManager& data = *GetDataManager();
    int groupId = -1, personId = -1;
    if (const CIxoPerson* person = SelectedPerson())
        personId = person->ID;
    else if (const CIxoGroup* group = SelectedGroup())
        groupId = group->ID;
    data.Reload();
    if (browser_) browser_->RebuildDatabaseTree(groupId, personId);
}
