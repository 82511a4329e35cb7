// The tree's editing operations: the dialogs, removing into the recycle bin,
// emptying it, drag and drop, the Delete key and the quick search.
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeView>
#include <algorithm>
#include <set>

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/WaitCursor.h"
#include "browser/ContentsCells.h"
#include "browser/DataReference.h"
#include "browser/ContainerCommands.h"
#include "browser/TreeEditing.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/EditGroupForm.h"
#include "browser/ui/EditPersonForm.h"
#include "browser/ui/IXODBTreeView.h"
#include "data/IXODBError.h"
#include "data/IxoBDataManager.h"

namespace {

// The ID roles, not this text, identify a node; the text serves for sorting and for the questions
// put to the user.
std::string NodeText(const QTreeWidgetItem* node) { return node->text(0).toStdString(); }

bool AskNoByDefault(const std::string& text) {
    return UserPrompts::Instance().AskYesNo(text, false, PromptIcon::Question);
}

// One level, case-insensitively, as the tree is filled.
void SortChildren(QTreeWidgetItem* node) {
    // The children leave the tree while they are sorted, which can move the current node. A caller
    // that wants a certain node selected must select it afterwards, as EditGroup does for a new
    // group.
    QList<QTreeWidgetItem*> children = node->takeChildren();
    // A stable sort keeps names that differ only in case in their previous order, so sorting twice
    // changes nothing.
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return CompareTextNoCase(NodeText(a), NodeText(b)) < 0;
    });
    node->addChildren(children);
}

int NodeId(const QTreeWidgetItem* node) { return node->data(0, IXODBTreeView::kIdRole).toInt(); }

// Where a fill would have put the node among its sorted siblings. The others
// stay in place: taking them out would move the selection.
void InsertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* node) {
    // Walks back from the end past each sibling whose text is greater. With Adams, Miller and
    // Smith present, Nolan starts at 3, passes Smith and goes in at 2. An equal name stops the
    // walk, so the new node lands behind it.
    int at = parent->childCount();
    while (at > 0 && CompareTextNoCase(NodeText(parent->child(at - 1)), NodeText(node)) > 0) --at;
    parent->insertChild(at, node);
}

}  // namespace

// Keeps a plain pointer, so the container must outlive the tree. Both hooks may be left unset: the
// operations test them before use and then skip the container or the view.
void IXODBTreeView::SetBrowserHooks(TestContainer* container, std::function<void()> showRecycleBin) {
    container_ = container;
    showRecycleBin_ = std::move(showRecycleBin);
}

// Looks through the direct children of the database root by ID alone, so the recycle bin's node is
// found too. Null while there is no root and for an ID without a node.
QTreeWidgetItem* IXODBTreeView::GroupNode(int groupId) const {
    QTreeWidgetItem* root = RootNode();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (NodeId(root->child(i)) == groupId) return root->child(i);
    return nullptr;
}

// A flag is needed because the child count cannot tell: a group without persons has no children
// both before and after its nodes are made.
bool IXODBTreeView::PersonNodesMade(const QTreeWidgetItem* groupNode) {
    return groupNode->data(0, kPersonsMadeRole).toBool();
}

void IXODBTreeView::MakePersonNodes(QTreeWidgetItem* groupNode) {
    if (!groupNode || PersonNodesMade(groupNode)) return;
    const TreeNodeKind kind = KindOf(groupNode);
    if (kind != TreeNodeKind::Group && kind != TreeNodeKind::RecycleBin) return;
    // Set before the group is looked up, so a later call returns at once and adds no second set,
    // even when the data manager does not know the group.
    groupNode->setData(0, kPersonsMadeRole, true);
    // From here on the expand arrow follows the actual children, so a group that turns out empty
    // shows none.
    groupNode->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    const CIxoGroup* group = GetDataManager()->FindGroupById(NodeId(groupNode));
    if (!group) return;
    QList<QTreeWidgetItem*> persons;
    for (const TreeNode& person : GroupPersonNodes(*group)) persons.push_back(MakeNode(person));
    // Handing over the whole list is one insertion for the view instead of one per person, which
    // counts for a large group.
    groupNode->addChildren(persons);
}

// The data manager names the person's group, so just that group's nodes are made and searched.
// Null when the person is unknown, has no group or the group has no node.
QTreeWidgetItem* IXODBTreeView::PersonNode(int personId) {
    const CIxoPerson* person = GetDataManager()->FindPersonById(personId);
    QTreeWidgetItem* groupNode = person && person->Group ? GroupNode(person->Group->ID) : nullptr;
    MakePersonNodes(groupNode);
    for (int i = 0; groupNode && i < groupNode->childCount(); ++i)
        if (NodeId(groupNode->child(i)) == personId) return groupNode->child(i);
    return nullptr;
}

bool IXODBTreeView::ShowsPerson(const CIxoPerson& person) const {
    const QTreeWidgetItem* groupNode = person.Group ? GroupNode(person.Group->ID) : nullptr;
    if (!groupNode) return false;
    // Answers without making nodes, so a search does not build the groups it looks at. Nodes still
    // to be made will come from the group's members; once they are made, the actual nodes decide.
    if (!PersonNodesMade(groupNode)) return true;
    for (int i = 0; i < groupNode->childCount(); ++i)
        if (NodeId(groupNode->child(i)) == person.ID) return true;
    return false;
}

QTreeWidgetItem* IXODBTreeView::RecycleBinNode() const {
    QTreeWidgetItem* root = RootNode();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (KindOf(root->child(i)) == TreeNodeKind::RecycleBin) return root->child(i);
    return nullptr;
}

CIxoGroup* IXODBTreeView::RecycleBinWithNode() {
    CIxoGroup* bin = GetDataManager()->EnsureRecycleBin();
    // Inserted without a sort, since the callers still hold the current node as the one to remove
    // and the selection must stay on it.
    if (bin && !RecycleBinNode()) InsertSorted(RootNode(), MakeNode(GroupTreeNode(*bin)));
    return bin;
}

bool IXODBTreeView::EditGroup(bool isNew) {
    CIxoBDataManager& data = *GetDataManager();
    if (isNew) {
        CIxoGroup record;
        CIxoEditGroupCtrl controller;
        if (!controller.Edit(&record)) return false;
        // The dialog filled a local record, so a cancelled dialog leaves nothing behind. The node
        // is built from the stored one, whose ID later lookups need.
        CIxoGroup* stored = data.AddGroup(record);
        if (!stored) return false;
        QTreeWidgetItem* node = AddNode(RootNode(), {TreeNodeKind::Group, stored->Name, stored->ID, TreeImage::kGroup, {}});
        SortChildren(RootNode());
        setCurrentItem(node);
        return true;
    }
    // The recycle bin is not edited: its marks are its contact names.
    if (SelectedKind() != TreeNodeKind::Group) return false;
    CIxoGroup* group = GetSelectedGroup();
    if (!group) return false;
    CIxoEditGroupCtrl controller;
    if (!controller.Edit(group)) return false;
    data.UpdateGroup(group);
    currentItem()->setText(0, QString::fromStdString(group->Name));
    SortChildren(currentItem());
    // The current node stays the same, so no selection change is reported and the edited values
    // have to be handed on directly.
    TreeChange(currentItem());
    return true;
}

bool IXODBTreeView::EditPerson(bool isNew) {
    CIxoBDataManager& data = *GetDataManager();
    if (isNew) {
        CIxoGroup* group = GetSelectedGroup();
        if (!group) return false;
        CIxoPerson record(group);
        CIxoEditPersonCtrl controller;
        if (!controller.Edit(&record, true)) return false;
        // Made before the store, else they would be made with the new person and it would come twice.
        MakePersonNodes(SelectedKind() == TreeNodeKind::Person ? currentItem()->parent() : currentItem());
        CIxoPerson* stored = data.AddPerson(record);
        if (!stored) return false;
        // From a selected person the selection first moves up to its group, so the new node
        // becomes a sibling and not a child of that person.
        if (SelectedKind() == TreeNodeKind::Person) setCurrentItem(currentItem()->parent());
        QTreeWidgetItem* node = AddNode(currentItem(), GroupPersonNode(*stored));
        currentItem()->setExpanded(true);
        setCurrentItem(node);
        return true;
    }
    CIxoPerson* person = GetSelectedPerson();
    if (!person) return false;
    CIxoEditPersonCtrl controller;
    if (!controller.Edit(person, false)) return false;
    data.UpdatePerson(person);
    currentItem()->setText(0, QString::fromStdString(GroupPersonNode(*person).text));
    TreeChange(currentItem());
    return true;
}

bool IXODBTreeView::MoveIntoRecycleBin(QTreeWidgetItem* node, CIxoPerson& person, CIxoGroup& bin) {
    QTreeWidgetItem* binNode = RecycleBinNode();
    if (!binNode) return false;
    // Made before the move, else they would be made with the moved person and it would come twice.
    MakePersonNodes(binNode);
    // Stored before the tree is touched: when the move is refused, the person keeps its old node
    // and the bin gets none.
    if (!MovePersonRecord(*GetDataManager(), person, bin)) return false;
    AddNode(binNode, RecycleBinPersonNode(person));
    delete node;
    return true;
}

void IXODBTreeView::RemovePerson() {
    QTreeWidgetItem* node = currentItem();
    CIxoPerson* person = GetSelectedPerson();
    if (!node || !person) return;
    const TextCtrl& t = TextCtrl::Instance();
    if (!AskNoByDefault(FormatText(t.GetText("IXODBTreeView", "_RemovePerson"), {NodeText(node)}))) return;
    CIxoBDataManager& data = *GetDataManager();
    WaitCursor storing(mainWindow_.Ui());
    try {
        if (person->Group && person->Group->IsRecycleBin()) {
            if (!data.RemovePerson(person)) return;
            // The container may hold tests of the deleted person, so it is matched with the data
            // again before the node goes, which can move the selection and show another view.
            if (container_) container_->Resolve(data);
            delete node;
            return;
        }
        if (CIxoGroup* bin = RecycleBinWithNode()) MoveIntoRecycleBin(node, *person, *bin);
    } catch (const IXODBError& error) {
        // The wait cursor ends before the message, which waits for the user.
        storing.End();
        UserPrompts::Instance().ShowMessage(error.what());
    }
}

void IXODBTreeView::RemoveGroup() {
    const std::optional<TreeNodeKind> kind = SelectedKind();
    const TextCtrl& t = TextCtrl::Instance();
    if (kind != TreeNodeKind::Group && kind != TreeNodeKind::RecycleBin) {
        UserPrompts::Instance().ShowInformation(t.GetText("IXODBTreeView", "_RemoveDatamodule"));
        return;
    }
    if (kind == TreeNodeKind::RecycleBin) {
        UserPrompts::Instance().ShowMessage("You can't delete recycle bin");
        return;
    }
    QTreeWidgetItem* groupNode = currentItem();
    CIxoGroup* group = GetSelectedGroup();
    if (!group) return;
    // Both questions need a yes; a no to the first skips the second.
    if (!AskNoByDefault(FormatText(t.GetText("IXODBTreeView", "_RemoveGroup"), {NodeText(groupNode)})) ||
        !AskNoByDefault(t.GetText("IXODBTreeView", "_RemoveGroupReally")))
        return;
    CIxoBDataManager& data = *GetDataManager();
    // One commit per member: on a busy disk a large group takes a second.
    WaitCursor storing(mainWindow_.Ui());
    try {
        // The bin must exist before the first person leaves the group; without it nothing is
        // changed.
        CIxoGroup* bin = RecycleBinWithNode();
        if (!bin) return;
        MakePersonNodes(groupNode);
        // Both sets of nodes are made before the first move. Nodes of the bin made later would
        // already include moved persons, and AddNode would add them again.
        MakePersonNodes(RecycleBinNode());
        // Takes the front member until none is left, relying on each successful move to take the
        // person out of Members. With three persons, a refusal at the second leaves one in the bin
        // and two in the group, and the nodes show the same.
        while (!group->Members.empty()) {
            CIxoPerson& person = group->Members.front();
            QTreeWidgetItem* personNode = nullptr;
            // Matched by ID, so the nodes need not be in the order of Members; when none matches,
            // deleting null does nothing.
            for (int i = 0; i < groupNode->childCount() && !personNode; ++i)
                if (NodeId(groupNode->child(i)) == person.ID) personNode = groupNode->child(i);
            // A person that stays in the group stops the removal: the data manager would delete it for good.
            if (!MovePersonRecord(data, person, *bin)) return;
            AddNode(RecycleBinNode(), RecycleBinPersonNode(person));
            delete personNode;
        }
        // The node stays when the data manager refuses, so the emptied group can still be
        // selected.
        if (data.RemoveGroup(group)) delete groupNode;
    } catch (const IXODBError& error) {
        storing.End();
        UserPrompts::Instance().ShowMessage(error.what());
    }
}

void IXODBTreeView::EmptyRecycleBin() {
    if (!UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("IXODBTreeView", "_EmptyRecycleBin"), true,
                                          PromptIcon::None))
        return;
    QTreeWidgetItem* binNode = RecycleBinNode();
    CIxoBDataManager& data = *GetDataManager();
    CIxoGroup* bin = binNode ? data.FindGroupById(NodeId(binNode)) : nullptr;
    if (!bin) return;
    MakePersonNodes(binNode);
    std::set<int> removed;
    bool all = true;
    try {
        for (CIxoPerson* person = bin->FirstPerson(); person; person = bin->NextPerson()) {
            // Read beforehand, because the person must not be used once it is removed.
            const int id = person->ID;
            if (data.RemovePerson(person))
                removed.insert(id);
            else
                all = false;
        }
    } catch (const std::exception&) {
        // An exception ends the loop without a message, but the code below still drops the nodes
        // of the persons removed before it.
        all = false;
    }
    // Exactly the nodes of the removed persons go, also when some were refused.
    for (int i = binNode->childCount() - 1; i >= 0; --i)
        if (removed.count(NodeId(binNode->child(i)))) delete binNode->child(i);
    if (container_) container_->Resolve(data);
    if (all && showRecycleBin_) showRecycleBin_();
}

void IXODBTreeView::AddPersonTestsToContainer(CIxoPerson* person) {
    if (person && container_) AddPersonTests(*container_, *GetDataManager(), *person);
}

void IXODBTreeView::SearchPersons(const std::string& text, QTreeView* list) {
    auto* model = qobject_cast<ContentsModel*>(list->model());
    if (!model) return;
    list->setUpdatesEnabled(false);
    // ShowsPerson limits the hits to persons the tree has, or will have, a node for.
    PersonSearchResult found = SearchPersonRows(*GetDataManager(), text,
                                                [this](const CIxoPerson& p) { return ShowsPerson(p); });
    // Read before the rows are moved into the model, after which the member can no longer be
    // relied on.
    const bool any = !found.rows.empty();
    model->SetRows(ContentsKind::Group, std::move(found.rows));
    // A disabled list is enabled again when the search ran to its end and found someone; a stopped
    // or empty search leaves it as it was.
    if (!found.stopped && any && !list->isEnabled()) list->setEnabled(true);
    list->setUpdatesEnabled(true);
}

// The caller takes ownership of the returned object; in a drag started by the view, Qt does.
QMimeData* IXODBTreeView::DragData(const DraggedItem& item) {
    auto* data = new QMimeData;
    data->setData(kDragMimeType, QByteArray::fromStdString(EncodeDraggedItem(item)));
    return data;
}

namespace {

std::optional<DraggedItem> DraggedOf(const QMimeData* data) {
    // A foreign drag, such as text or a file, lacks the private format and yields nothing, so the
    // callers refuse it.
    if (!data || !data->hasFormat(IXODBTreeView::kDragMimeType)) return std::nullopt;
    return DecodeDraggedItem(data->data(IXODBTreeView::kDragMimeType).toStdString());
}

}  // namespace

QStringList IXODBTreeView::mimeTypes() const { return {kDragMimeType}; }

QMimeData* IXODBTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const {
    if (items.isEmpty()) return nullptr;
    // Just the first node travels, as its kind and ID; the drop looks the person up again by that
    // ID.
    return DragData({DraggedItem::Source::Tree, static_cast<int>(KindOf(items.first())), NodeId(items.first()), -1});
}

bool IXODBTreeView::TreeDragOver(const QMimeData* data, QTreeWidgetItem* target) {
    const std::optional<DraggedItem> item = DraggedOf(data);
    return item && target && AcceptsDrop(*item, KindOf(target));
}

void IXODBTreeView::TreeDragDrop(const QMimeData* data, QTreeWidgetItem* target) {
    const std::optional<DraggedItem> item = DraggedOf(data);
    // Checked again because dropEvent passes on whatever lies under the mouse without asking
    // TreeDragOver.
    if (!item || !target || !AcceptsDrop(*item, KindOf(target))) return;
    if (item->source == DraggedItem::Source::List) {
        if (!container_) return;
        // A group's lists take seconds to read when it is large.
        const WaitCursor reading(mainWindow_.Ui());
        AddDroppedTests(*container_, *GetDataManager(), *item);
        return;
    }
    // PersonNode makes the nodes of the person's group when needed. It returns null when the
    // person has gone since the drag began, and the drop then does nothing.
    if (QTreeWidgetItem* dragged = PersonNode(item->id)) MovePersonByDrop(dragged, target);
}

void IXODBTreeView::MovePersonByDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
    CIxoBDataManager& data = *GetDataManager();
    CIxoPerson* person = data.FindPersonById(NodeId(dragged));
    CIxoGroup* group = data.FindGroupById(NodeId(target));
    if (!person || !group) return;
    const std::string question =
        FormatText(TextCtrl::Instance().GetText("IXODBTreeView", "_MovePerson"),
                   {NodeText(dragged), dragged->parent() ? NodeText(dragged->parent()) : "", NodeText(target)});
    if (!AskNoByDefault(question)) return;
    try {
        // Made before the move, as with the bin: made afterwards, the nodes would include the
        // moved person beside the clone added below.
        MakePersonNodes(target);
        if (!MovePersonRecord(data, *person, *group)) return;
        // The clone carries the text and the ID, so lookups find the person under its new group
        // once the old node is deleted.
        QTreeWidgetItem* moved = dragged->clone();
        target->addChild(moved);
        // Remembered before the delete, which moves the selection elsewhere when the dragged node
        // was current.
        const bool wasCurrent = currentItem() == dragged;
        delete dragged;
        if (wasCurrent) setCurrentItem(moved);
    } catch (const IXODBError& error) {
        UserPrompts::Instance().ShowMessage(error.what());
    }
}

void IXODBTreeView::TreeKeyDown(int key) {
    if (key != Qt::Key_Delete) return;
    switch (DeleteKeyActionFor(SelectedKind())) {
        case DeleteKeyAction::RemovePerson: RemovePerson(); break;
        case DeleteKeyAction::RemoveGroup: RemoveGroup(); break;
        case DeleteKeyAction::None: break;
    }
}

void IXODBTreeView::keyPressEvent(QKeyEvent* event) {
    TreeKeyDown(event->key());
    // The key goes on to Qt as well, which handles the arrows and the jump to a typed name.
    QTreeWidget::keyPressEvent(event);
}

void IXODBTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // The private type is accepted wherever the mouse enters, and dragMoveEvent then decides node
    // by node. Refusing here would stop the move events.
    if (DraggedOf(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void IXODBTreeView::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    if (TreeDragOver(event->mimeData(), target)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void IXODBTreeView::dropEvent(QDropEvent* event) {
    QTreeWidgetItem* target = itemAt(event->position().toPoint());
    // The tree rearranges nothing itself: the drop's own handling moves the node.
    event->setDropAction(Qt::CopyAction);
    // Plain accept keeps the copy action, whereas acceptProposedAction would restore the proposed
    // one. After a move action the view that started the drag would remove its own rows.
    event->accept();
    TreeDragDrop(event->mimeData(), target);
}
