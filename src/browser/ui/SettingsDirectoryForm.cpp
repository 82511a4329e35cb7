#include "browser/ui/SettingsDirectoryForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MinimumClientSize.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "browser/SettingsFolders.h"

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
    }
    layout->addWidget(group, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, Guarded([this] { OkButtonClick(); }));
    buttons->addWidget(ok);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    TranslateForm();
}

void TSettingsDirectoryForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(QString::fromStdString(t.GetText("SettingsDirectoryForm", "Caption")));
    TranslateControl("SettingsDirectoryForm", findChild<QWidget*>("OkButton"));
    TranslateControl("SettingsDirectoryForm", findChild<QWidget*>("LocationRadioGroup"));
    items_[0]->setText(QString::fromStdString(t.GetText("SettingsDirectoryForm", "Location0")));
    items_[1]->setText(QString::fromStdString(t.GetText("SettingsDirectoryForm", "Location1")));
    items_[0]->setChecked(true);
}

void TSettingsDirectoryForm::OkButtonClick() {
    const SettingsLocation location = items_[1]->isChecked() ? SettingsLocation::CurrentUser : SettingsLocation::AllUsers;
    directory_ = SettingsBaseFolder(location);
    CreateSettingsFolders(directory_);
    accept();
}

int RunSettingsDirectory(WindowContext& context) {
    TSettingsDirectoryForm form(context.owner);
    const int result = RunModal(form);
    context.directory = form.GetDirectory();
    return context.directory.empty() ? QDialog::Rejected : result;
}
