#include "browser/ui/SettingsDirectoryForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MinimumClientSize.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "browser/SettingsFolders.h"
#include "config/TextCtrl.h"

namespace {

SettingsLocation LocationOfItem(int item) {
    return item == 0 ? SettingsLocation::AllUsers : SettingsLocation::CurrentUser;
}

}  // namespace

TSettingsDirectoryForm::TSettingsDirectoryForm(QWidget* owner) : QDialog(owner) {
    setObjectName("SettingsDirectoryForm");
    setWindowTitle("Settings and Database location");
    QVBoxLayout* layout = LayoutWithMinimumClientSize(this, {322, 150});
    auto* group = new QGroupBox("Settings and Database location", this);
    group->setObjectName("LocationRadioGroup");
    auto* column = new QVBoxLayout(group);
    const char* const captions[] = {"All Windows Users (Public Documents) - Recommended",
                                    "Current Windows User (My Documents)"};
    for (int i = 0; i < 2; ++i) {
        items_[i] = new QRadioButton(captions[i], group);
        items_[i]->setObjectName(QString("LocationRadioGroupItem%1").arg(i));
        column->addWidget(items_[i]);
        folders_[i] = new QLabel(group);
        folders_[i]->setObjectName(QString("LocationFolderLabel%1").arg(i));
        folders_[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Under its choice, indented to the choice's caption.
        folders_[i]->setContentsMargins(items_[i]->sizeHint().height(), 0, 0, 0);
        column->addWidget(folders_[i]);
    }
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("OkButton");
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    buttons->addWidget(ok_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    TranslateForm();
    items_[0]->setChecked(true);
    ShowFolders();
}

void TSettingsDirectoryForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(QString::fromStdString(t.GetText("SettingsDirectoryForm", "Caption")));
    TranslateControl("SettingsDirectoryForm", findChild<QWidget*>("OkButton"));
    TranslateControl("SettingsDirectoryForm", findChild<QWidget*>("LocationRadioGroup"));
    items_[0]->setText(QString::fromStdString(t.GetText("SettingsDirectoryForm", "Location0")));
    items_[1]->setText(QString::fromStdString(t.GetText("SettingsDirectoryForm", "Location1")));
}

void TSettingsDirectoryForm::ShowFolders() {
    const std::string unusable = TextCtrl::Instance().GetText("SettingsDirectoryForm", "_FolderUnusable");
    for (int i = 0; i < 2; ++i) {
        const std::string folder = SettingsBaseFolder(LocationOfItem(i));
        const auto problem = SettingsFoldersProblem(folder);
        folders_[i]->setText(QString::fromStdString(
            problem ? FormatText(unusable, {problem->folder, problem->reason}) : folder));
        items_[i]->setEnabled(!problem);
    }
    if (!items_[0]->isEnabled() || !items_[0]->isChecked()) items_[1]->setChecked(items_[1]->isEnabled());
    if (!items_[1]->isChecked()) items_[0]->setChecked(items_[0]->isEnabled());
    ok_->setEnabled(items_[0]->isEnabled() || items_[1]->isEnabled());
}

void TSettingsDirectoryForm::OkButtonClick() {
    const int item = items_[1]->isChecked() ? 1 : 0;
    if (!items_[item]->isEnabled() || !items_[item]->isChecked()) return;
    const std::string folder = SettingsBaseFolder(LocationOfItem(item));
    if (const auto problem = CreateSettingsFolders(folder)) {
        UserPrompts::Instance().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("SettingsDirectoryForm", "_FolderNotCreated"),
                       {problem->folder, problem->reason}));
        ShowFolders();
        return;
    }
    directory_ = folder;
    accept();
}

void TSettingsDirectoryForm::reject() {
    if (UserPrompts::Instance().AskYesNo(
            TextCtrl::Instance().GetText("SettingsDirectoryForm", "_QuitWithoutLocation"), false,
            PromptIcon::Question))
        QDialog::reject();
}

int RunSettingsDirectory(WindowContext& context) {
    TSettingsDirectoryForm form(context.owner);
    const int result = RunModal(form);
    context.directory = form.GetDirectory();
    return context.directory.empty() ? QDialog::Rejected : result;
}
