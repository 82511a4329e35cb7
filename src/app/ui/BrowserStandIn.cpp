#include "app/ui/BrowserStandIn.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/TextCtrl.h"
#include "base/ui/MainWindowAccess.h"
#include "data/IxoBDataManager.h"

namespace {

enum Role { kKindRole = Qt::UserRole, kIdRole };
enum Kind { kRoot, kGroup, kPerson };
const char* const kNoSelection = " - - - ";

QTreeWidgetItem* Node(QTreeWidgetItem* parent, const std::string& text, Kind kind, int id) {
    auto* item = new QTreeWidgetItem(parent, QStringList(QString::fromStdString(text)));
    item->setData(0, kKindRole, kind);
    item->setData(0, kIdRole, id);
    return item;
}

std::string PersonText(const CIxoPerson& person) { return person.LastName + " " + person.FirstName; }

}  // namespace

BrowserStandIn::BrowserStandIn(MainWindowAccess& mainForm) : MainBrowser(mainForm.Window()), mainForm_(mainForm) {
    setObjectName("MainBrowserForm");
    tree_ = new QTreeWidget(this);
    tree_->setObjectName("DatabaseTree");
    tree_->header()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { WriteSelection(current); });
    RebuildDatabaseTree(-1, -1);
}

void BrowserStandIn::RebuildDatabaseTree(int groupId, int personId) {
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    CIxoBDataManager& data = *GetDataManager();
    const CaIxoDatabase* database = data.GetDatabase();
    auto* root = new QTreeWidgetItem(tree_, QStringList(QString::fromStdString(database ? database->GetPath() : "")));
    root->setData(0, kKindRole, kRoot);
    QTreeWidgetItem* personNode = nullptr;
    QTreeWidgetItem* groupNode = nullptr;
    for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup()) {
        const std::string name = group->IsRecycleBin()
                                     ? TextCtrl::Instance().GetText("MainBrowserForm", "_RecycleBin")
                                     : group->Name;
        QTreeWidgetItem* node = Node(root, name, kGroup, group->ID);
        if (group->ID == groupId) groupNode = node;
        for (const CIxoPerson& person : group->Members) {
            QTreeWidgetItem* leaf = Node(node, PersonText(person), kPerson, person.ID);
            if (person.ID == personId) personNode = leaf;
        }
    }
    tree_->expandAll();
    QTreeWidgetItem* selected = personNode ? personNode : groupNode;
    tree_->setCurrentItem(selected);
    WriteSelection(selected);
}

void BrowserStandIn::WriteSelection(const QTreeWidgetItem* item) {
    const int kind = item ? item->data(0, kKindRole).toInt() : kRoot;
    const int id = item ? item->data(0, kIdRole).toInt() : -1;
    CIxoBDataManager& data = *GetDataManager();
    const CIxoPerson* selectedPerson = kind == kPerson ? data.FindPersonById(id) : nullptr;
    const CIxoGroup* selectedGroup = selectedPerson ? selectedPerson->Group
                                     : kind == kGroup ? data.FindGroupById(id)
                                                      : nullptr;
    mainForm_.SetSelectedGroupText(selectedGroup ? selectedGroup->Name : kNoSelection);
    mainForm_.SetSelectedPersonText(selectedPerson ? PersonText(*selectedPerson) : kNoSelection);
    mainForm_.SetSelection(selectedGroup, selectedPerson);
    mainForm_.RefreshStatusBar();
}
