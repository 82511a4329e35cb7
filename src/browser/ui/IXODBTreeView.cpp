/*
 * Shows the database as a tree of top nodes, groups and persons, and reports the selected node to
 * the view and the main window. Nodes carry a kind and an id instead of pointers, and the data
 * manager is asked for the object when it is needed. Person nodes are made late, when their group
 * is expanded or one of them is to be selected. Selection changes, clicks on the current node and
 * a refill all end in TreeChange.
 */
#include "browser/ui/IXODBTreeView.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/UiServices.h"
#include "browser/ui/BrowserIcons.h"
#include "data/IxoBDataManager.h"

IXODBTreeView::IXODBTreeView(QWidget* parent, MainWindowAccess& mainWindow, ShowView showView)
    : QTreeWidget(parent), mainWindow_(mainWindow), showView_(std::move(showView)) {
    setObjectName("IXODBTreeView");
    header()->hide();
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // A copy: the view must never remove the dragged node itself; the drop moves it.
    setDefaultDropAction(Qt::CopyAction);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    // A drag starts only after the mouse moved this far with the button held.
    QApplication::setStartDragDistance(10);
    connect(this, &QTreeWidget::currentItemChanged, this,
            Guarded([this](QTreeWidgetItem* current) { TreeChange(current); }));
    connect(this, &QTreeWidget::itemExpanded, this, Guarded([this](QTreeWidgetItem* node) { MakePersonNodes(node); }));
    // Pressing another node already reports it through currentItemChanged. A click therefore
    // counts only if the press hit the node that was current before, or TreeChange would run
    // twice.
    connect(this, &QTreeWidget::itemClicked, this, Guarded([this] {
                if (pressedOnCurrent_) TreeClick();
            }));
}

TreeNodeKind IXODBTreeView::KindOf(const QTreeWidgetItem* node) {
    return static_cast<TreeNodeKind>(node->data(0, kKindRole).toInt());
}

QTreeWidgetItem* IXODBTreeView::MakeNode(const TreeNode& node) {
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromStdString(node.text));
    item->setIcon(0, TreeNodeIcon(node.image));
    item->setData(0, kKindRole, static_cast<int>(node.kind));
    item->setData(0, kIdRole, node.id);
    item->setData(0, kImageRole, node.image);
    if (node.kind == TreeNodeKind::Group || node.kind == TreeNodeKind::RecycleBin) {
        // Already true for a group without persons, as there is nothing left to make; false marks
        // nodes still to be made on demand.
        item->setData(0, kPersonsMadeRole, !node.hasPersons);
        // The expander shows before the person nodes exist.
        if (node.hasPersons) item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return item;
}

// The tree owns the item from here on; without a parent it becomes a top node.
QTreeWidgetItem* IXODBTreeView::AddNode(QTreeWidgetItem* parent, const TreeNode& node) {
    QTreeWidgetItem* item = MakeNode(node);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

// Rebuilds the tree and selects the person if found, else the group, else the root. A negative
// personId means no person is wanted.
void IXODBTreeView::Fill(int groupId, int personId) {
    UiServices& ui = mainWindow_.Ui();
    ui.BeginWaitCursor();
    QTreeWidgetItem* found = nullptr;
    try {
        // Silences the tree until the try block ends, so clearing and selecting do not report
        // half-built states through TreeChange.
        const QSignalBlocker quiet(this);
        clear();
        // Each top node is built apart and then shown with its subtree in one insertion.
        for (const TreeNode& top : BuildDatabaseTree(*GetDataManager())) {
            QTreeWidgetItem* item = MakeNode(top);
            for (const TreeNode& group : top.children) {
                QTreeWidgetItem* groupItem = MakeNode(group);
                item->addChild(groupItem);
                if (group.id == groupId && !found) found = groupItem;
            }
            addTopLevelItem(item);
        }
        if (QTreeWidgetItem* person = personId >= 0 ? PersonNode(personId) : nullptr) found = person;
        if (!found) found = RootNode();
        setCurrentItem(found);
        RootNode()->setExpanded(true);
    } catch (...) {
        // The normal end below is skipped on an exception, so the wait cursor is ended here too.
        ui.EndWaitCursor();
        throw;
    }
    ui.EndWaitCursor();
    // A node with a grandparent is a person inside a group, and that group must be opened to show
    // it. A group's own parent is a top node, so it is not handled here.
    if (found->parent() && found->parent()->parent()) found->parent()->setExpanded(true);
    scrollToItem(found);
    // Reports the new selection once, since the signal for it was blocked above.
    TreeChange(found);
}

std::optional<TreeNodeKind> IXODBTreeView::SelectedKind() const {
    const QTreeWidgetItem* node = currentItem();
    return node ? std::optional<TreeNodeKind>(KindOf(node)) : std::nullopt;
}

CIxoPerson* IXODBTreeView::GetSelectedPerson() const {
    const QTreeWidgetItem* node = currentItem();
    if (!node || KindOf(node) != TreeNodeKind::Person) return nullptr;
    return GetDataManager()->FindPersonById(node->data(0, kIdRole).toInt());
}

// The recycle bin counts as a group. For a person node the group comes from the person's data, not
// from the parent node; other kinds give null.
CIxoGroup* IXODBTreeView::GetSelectedGroup() const {
    const QTreeWidgetItem* node = currentItem();
    if (!node) return nullptr;
    const TreeNodeKind kind = KindOf(node);
    if (kind == TreeNodeKind::Group || kind == TreeNodeKind::RecycleBin)
        return GetDataManager()->FindGroupById(node->data(0, kIdRole).toInt());
    if (kind == TreeNodeKind::Person)
        if (const CIxoPerson* person = GetSelectedPerson()) return person->Group;
    return nullptr;
}

// Searches only the direct children of the current node and leaves the selection alone if none
// matches.
void IXODBTreeView::SelectChild(TreeNodeKind kind, int id) {
    QTreeWidgetItem* node = currentItem();
    if (!node) return;
    // The children may not exist yet if the group was never expanded.
    if (kind == TreeNodeKind::Person) MakePersonNodes(node);
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        const TreeNodeKind childKind = KindOf(child);
        // Persons and groups are matched separately because an id alone does not tell them apart:
        // person 7 must not be taken for group 7.
        const bool sameKind = kind == TreeNodeKind::Person ? childKind == TreeNodeKind::Person
                                                           : childKind != TreeNodeKind::Person;
        if (sameKind && child->data(0, kIdRole).toInt() == id) {
            setCurrentItem(child);
            return;
        }
    }
}

void IXODBTreeView::SelectChildGroup(const CIxoGroup* group) {
    if (group) SelectChild(TreeNodeKind::Group, group->ID);
}

void IXODBTreeView::SelectChildPerson(const CIxoPerson* person) {
    if (person) SelectChild(TreeNodeKind::Person, person->ID);
}

// A null node, as after clearing, changes nothing. The status bar is refreshed last, after the
// main window has the new texts and selection.
void IXODBTreeView::TreeChange(QTreeWidgetItem* node) {
    if (!node) return;
    CIxoBDataManager& data = *GetDataManager();
    const TreeNodeKind kind = KindOf(node);
    const int id = node->data(0, kIdRole).toInt();
    CIxoPerson* person = kind == TreeNodeKind::Person ? data.FindPersonById(id) : nullptr;
    CIxoGroup* group =
        kind == TreeNodeKind::Group || kind == TreeNodeKind::RecycleBin ? data.FindGroupById(id) : nullptr;
    const TreeSelection selection = SelectionOf(kind, group, person);
    if (showView_) showView_(selection);
    mainWindow_.SetSelectedGroupText(selection.groupText);
    mainWindow_.SetSelectedPersonText(selection.personText);
    mainWindow_.SetSelection(selection.group, selection.person);
    mainWindow_.RefreshStatusBar();
}

void IXODBTreeView::TreeClick() {
    if (QTreeWidgetItem* node = currentItem()) TreeChange(node);
}

void IXODBTreeView::mousePressEvent(QMouseEvent* event) {
    const QTreeWidgetItem* pressed = itemAt(event->position().toPoint());
    // Must be noted before the base class handles the press, since that makes the pressed node
    // current and the comparison would then hold for any node. A press on empty space gives false.
    pressedOnCurrent_ = pressed && pressed == currentItem();
    QTreeWidget::mousePressEvent(event);
}
