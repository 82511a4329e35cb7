// The browser's captions from the language file.
#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/MainBrowserForm.h"

namespace {

void SetText(QLabel* label, const std::string& text) {
    if (label) label->setText(QString::fromStdString(text));
}

}  // namespace

void TMainBrowserForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    for (const char* name : {"MoreSpeedButton", "DatabaseLocationLabel", "DatabaseGroupsLabel", "StaticText1",
                             "StaticText2", "StaticText3", "StaticText4", "StaticText5", "StaticText6", "StaticText7",
                             "StaticText8", "QSPanel", "SearchLabel"})
        TranslateControl("MainBrowserForm", findChild<QWidget*>(name));
    for (const char* name :
         {"DatabasePopupChangeItem", "DatabasePopupSynchronizeItem", "DatabasePopupRefreshItem",
          "DatabasePopupImportItem", "AddGroupItem", "RemoveGroupItem", "AddGroupsTestToContainerItem", "EditGroupItem",
          "AddPersonItem", "RemovePersonItem", "AddPersonsTestsToContainerItem", "AnalyzeTestItem", "RemoveTestItem",
          "EditPersonItem", "AddTestToContainerItem", "AddAllTestsToContainerItem", "AnalyzeMenuItem",
          "RemoveMenuItem", "RemoveContainerMenuItem", "RemoveAllContainerMenuItem", "DBTreePopupAddGroupItem",
          "DBTreePopupEditGroupItem", "DBTreePopupRemoveGroupItem", "DBTreePopupAddPersonItem",
          "DBTreePopupEditPersonItem", "DBTreePopupRemovePersonItem", "DBTreePopupAddGroupTestsItem",
          "DBTreePopupAddPersonTestsItem", "DBTreePopupClearRecycleBinItem", "DBTreePopupClearContainerItem"})
        TranslateMenuItem("MainBrowserForm", findChild<QAction*>(name));
    SetText(findChild<QLabel*>("StaticText9"), t.GetText("MainBrowserForm", "_ManualLink"));

    const auto pair = [this](const char* database, const char* group, const std::string& text) {
        SetText(findChild<QLabel*>(database), text);
        SetText(findChild<QLabel*>(group), text);
    };
    pair("DatabasePersonsLabel", "GroupPersonsLabel", t.GetText("MainBrowserForm", "PersonsLabel"));
    pair("DatabaseTestsLabel", "GroupTestsLabel", t.GetText("MainBrowserForm", "TestsLabel"));
    pair("DatabaseAstrandLabel", "GroupAstrandLabel", t.GetText("MainBrowserForm", "AstrandLabel"));
    pair("DatabaseWHOLabel", "GroupWHOLabel", t.GetText("MainBrowserForm", "WHOLabel"));
    pair("DatabaseYMCALabel", "GroupYMCALabel", t.GetText("MainBrowserForm", "YMCALabel"));
    pair("DatabaseCustomLabel", "GroupCustomLabel", t.GetText("MainBrowserForm", "CustomLabel"));
    pair("DatabaseManualLabel", "GroupManualLabel", t.GetText("MainBrowserForm", "ManualLabel"));
    pair("DatabasePWCLabel", "GroupPWCLabel", t.GetText("MainBrowserForm", "PWCLabel"));
    pair("DatabaseIncrementalLabel", "GroupIncrementalLabel", t.GetText("MainBrowserForm", "IncrementalLabel"));
    pair("DatabaseZorqLabel", "GroupZorqLabel", t.GetText("MainBrowserForm", "ZorqLabel"));

    if (auto* button = findChild<QAbstractButton*>("ClearRecycleBinSpeedButton"))
        button->setText(QString::fromStdString(t.GetText("MainBrowserForm", "DBTreePopupClearRecycleBinItem")));
    testRadioGroup_->setTitle(QString::fromStdString(t.GetText("MainBrowserForm", "TestRadioGroup")));
    if (auto* list = findChild<QTreeWidget*>("PreviousPersonActionsTree"))
        list->setHeaderLabel(QString::fromStdString(t.GetText("MainBrowserForm", "PreviousPersonActionsTree")));
    if (auto* list = findChild<QTreeWidget*>("PreviousTestActionsTree"))
        list->setHeaderLabel(QString::fromStdString(t.GetText("MainBrowserForm", "PreviousTestActionsTree")));
    if (auto* item = findChild<QAction*>("RemovePerson2Item"))
        item->setText(QString::fromStdString(t.GetText("MainBrowserForm", "RemovePersonItem")));
    if (auto* item = findChild<QAction*>("RemoveGroup2Item"))
        item->setText(QString::fromStdString(t.GetText("MainBrowserForm", "RemoveGroupItem")));
    contents_->SetHeaders({t.GetText("MainBrowserForm", "_IDS_NAME"), t.GetText("MainBrowserForm", "_IDS_OWNER"),
                           t.GetText("MainBrowserForm", "_IDS_TYPE"), t.GetText("MainBrowserForm", "_IDS_CREATED")});
}
