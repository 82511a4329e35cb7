/*
 * Lets the user edit one group's name, notes and contact person in a modal dialog. The controller
 * copies the group into the controls, runs the dialog and, after OK, writes the texts back through
 * the group's setters; any other ending leaves the group as it was. One form serves all edits of a
 * controller, so loading must fill every control again.
 */
#include "browser/ui/EditGroupForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "base/ui/DialogButtons.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowSizing.h"
#include "browser/ui/EditFormRows.h"
#include "config/TextCtrl.h"
#include "data/IxoGroup.h"

TEditGroupForm::TEditGroupForm(QWidget* owner) : QDialog(owner) {
    setObjectName("EditGroupForm");
    setWindowTitle("Group Information");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    OpenAtNeededSize(*this, {363, 344});
    auto* column = new QVBoxLayout(this);

    QGroupBox* general = NamedGroup("GeneralGroupBox", "General:", this);
    auto* generalGrid = new QGridLayout(general);
    nameEdit_ = AddCaptionedEdit(generalGrid, "GroupNameLabel", "NameEdit", "Group Name:");
    addInfoMemo_ = new QPlainTextEdit(general);
    addInfoMemo_->setObjectName("AddInfoMemo");
    addInfoMemo_->setTabChangesFocus(true);
    // The helper returns the label, which is moved to the top here because the memo beside it is
    // several lines tall.
    AddCaptionedRow(generalGrid, "AdditionalInfoLabel", "Additional Info:", addInfoMemo_)->setAlignment(Qt::AlignTop);
    column->addWidget(general, 1);

    QGroupBox* contact = NamedGroup("ContactGroupBox", "Contact Person:", this);
    auto* contactGrid = new QGridLayout(contact);
    firstNameEdit_ = AddCaptionedEdit(contactGrid, "FirstNameLabel", "FNameEdit", "First Name:");
    lastNameEdit_ = AddCaptionedEdit(contactGrid, "LastNameLabel", "LNameEdit", "Last Name:");
    phoneEdit_ = AddCaptionedEdit(contactGrid, "PhoneLabel", "PhoneEdit", "Phone:");
    emailEdit_ = AddCaptionedEdit(contactGrid, "EmailLabel", "EMailEdit", "E-Mail:", 1);
    // Has to follow the e-mail row at once, since the button goes into the grid's last row; that
    // edit spans one column to make room.
    AddMailButton(contactGrid, "Send E-mail to this Person");
    column->addWidget(contact);

    // OK accepts without checking the texts, so an empty group name gets through to StoreGroup.
    const DialogButtons buttons = AddOkCancelButtons(this, "OKBitBtn", "CancelBitBtn", "Cancel", [this] { accept(); });
    column->addWidget(buttons.box);
    // Comes last because Translate finds the controls by object name, and they must exist by then.
    Translate();
}

// Needs a non-null group. All six controls are overwritten, so texts typed in an earlier,
// cancelled edit do not reappear.
void TEditGroupForm::ShowGroup(const CIxoGroup* group) {
    nameEdit_->setText(ToQString(group->Name));
    firstNameEdit_->setText(ToQString(group->ContactFirstName));
    lastNameEdit_->setText(ToQString(group->ContactLastName));
    phoneEdit_->setText(ToQString(group->ContactPhone));
    emailEdit_->setText(ToQString(group->ContactEmail));
    addInfoMemo_->setPlainText(ToQString(group->AdditionalInfo));
}

// Writes every field, changed or not, and always returns true; Edit passes that on as its own
// result.
bool TEditGroupForm::StoreGroup(CIxoGroup* group) const {
    group->SetContactFirstName(S(firstNameEdit_->text()));
    group->SetContactLastName(S(lastNameEdit_->text()));
    group->SetContactPhone(S(phoneEdit_->text()));
    group->SetContactEmail(S(emailEdit_->text()));
    group->SetAdditionalInfo(S(addInfoMemo_->toPlainText()));
    group->SetName(S(nameEdit_->text()));
    return true;
}

void TEditGroupForm::Translate() {
    SetCaptionText(this, TextCtrl::Instance().GetText("EditGroupForm", "Caption"));
    // These strings must equal the object names given in the constructor, or findChild returns
    // null for them.
    for (const char* name : {"GeneralGroupBox", "ContactGroupBox", "GroupNameLabel", "AdditionalInfoLabel",
                             "FirstNameLabel", "LastNameLabel", "PhoneLabel", "EmailLabel", "OKBitBtn",
                             "CancelBitBtn"})
        TranslateControl("EditGroupForm", findChild<QWidget*>(name));
}

CIxoEditGroupCtrl::CIxoEditGroupCtrl() : form_(std::make_unique<TEditGroupForm>()) {}

CIxoEditGroupCtrl::~CIxoEditGroupCtrl() = default;

bool CIxoEditGroupCtrl::Edit(CIxoGroup* group) {
    form_->ShowGroup(group);
    if (RunModal(*form_) != QDialog::Accepted) return false;
    return form_->StoreGroup(group);
}
