#pragma once
// The database tree of the browser's left column: the database, its groups
// with their persons, and the test container. Nodes hold IDs, so a node never
// points into a previous load of the data manager. A group's person nodes are
// made when the group is first expanded or when a path needs them
// (PersonNodesOf), so a start with many persons paints before it builds them.
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "browser/DatabaseTreeNodes.h"

class MainWindowAccess;
class QMimeData;
class QTreeView;
class TestContainer;

class IXODBTreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum Role { kKindRole = Qt::UserRole, kIdRole, kImageRole, kPersonsMadeRole };
    // Called with what the newly selected node makes current.
    using ShowView = std::function<void(const TreeSelection&)>;

    IXODBTreeView(QWidget* parent, MainWindowAccess& mainWindow, ShowView showView);

    // Rebuilds every node and selects the person with that ID, else the group
    // with that ID, else the database root (-1: none).
    void Fill(int groupId, int personId);

    CIxoPerson* GetSelectedPerson() const;
    // The selected group, or the group of the selected person.
    CIxoGroup* GetSelectedGroup() const;
    std::optional<TreeNodeKind> SelectedKind() const;
    // Among the children of the selected node.
    void SelectChildGroup(const CIxoGroup* group);
    void SelectChildPerson(const CIxoPerson* person);
    QTreeWidgetItem* RootNode() const { return topLevelItem(0); }
    QTreeWidgetItem* ContainerNode() const { return topLevelItem(1); }
    static TreeNodeKind KindOf(const QTreeWidgetItem* node);

    // The browser's container and recycle-bin view, which the editing operations feed.
    void SetBrowserHooks(TestContainer* container, std::function<void()> showRecycleBin);

    // Add (isNew) or edit through the dialogs; true when something was stored.
    bool EditGroup(bool isNew);
    bool EditPerson(bool isNew);
    // Moves the selected person into the recycle bin, or deletes it for good from there.
    void RemovePerson();
    // Moves the selected group's persons into the recycle bin and deletes the group.
    void RemoveGroup();
    void EmptyRecycleBin();
    void AddPersonTestsToContainer(CIxoPerson* person);
    // Fills `list` (over a ContentsModel) with the persons whose names begin with `text`.
    void SearchPersons(const std::string& text, QTreeView* list);

    // Drag and drop carries IDs in this private type, never addresses.
    static constexpr const char* kDragMimeType = "application/x-tesval-browser-item";
    static QMimeData* DragData(const struct DraggedItem& item);
    // Whether `target` takes what `data` carries; marks it as the drop target.
    bool TreeDragOver(const QMimeData* data, QTreeWidgetItem* target);
    void TreeDragDrop(const QMimeData* data, QTreeWidgetItem* target);
    void TreeKeyDown(int key);

    QTreeWidgetItem* GroupNode(int groupId) const;
    // Makes the person nodes of the person's group first.
    QTreeWidgetItem* PersonNode(int personId);
    // Makes the person nodes of a group or recycle-bin node unless they are made;
    // every path that reads or changes a group's person nodes comes through here.
    void MakePersonNodes(QTreeWidgetItem* groupNode);
    static bool PersonNodesMade(const QTreeWidgetItem* groupNode);

    // What selecting `node` hands to the main window and the browser.
    void TreeChange(QTreeWidgetItem* node);
    // A click on the selected node shows its view again.
    void TreeClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;

private:
    // A node not yet in the tree.
    static QTreeWidgetItem* MakeNode(const TreeNode& node);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const TreeNode& node);
    QTreeWidgetItem* RecycleBinNode() const;
    // The data manager's recycle bin, appended now when the load left none (the
    // file was read-only then), its node added where a fill puts it; null when
    // it could be neither read nor stored (shown).
    CIxoGroup* RecycleBinWithNode();
    // Whether the person has a node, or will have one when its group's nodes are made.
    bool ShowsPerson(const CIxoPerson& person) const;
    // Moves the person of `node` into the recycle bin: a new node under the bin's, the old one deleted.
    bool MoveIntoRecycleBin(QTreeWidgetItem* node, CIxoPerson& person, CIxoGroup& bin);
    void MovePersonByDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    void SelectChild(TreeNodeKind kind, int id);

    MainWindowAccess& mainWindow_;
    ShowView showView_;
    bool pressedOnCurrent_ = false;
    TestContainer* container_ = nullptr;
    std::function<void()> showRecycleBin_;
};
