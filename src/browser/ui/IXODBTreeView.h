#pragma once
// The database tree of the browser's left column: the database, its groups
// with their persons, and the test container. Nodes hold IDs, so a node never
// points into a previous load of the data manager.
#include <QTreeWidget>
#include <functional>
#include <optional>

#include "browser/DatabaseTreeNodes.h"

class MainWindowAccess;

class IXODBTreeView : public QTreeWidget {
    Q_OBJECT
public:
    enum Role { kKindRole = Qt::UserRole, kIdRole, kImageRole };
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

    // What selecting `node` hands to the main window and the browser.
    void TreeChange(QTreeWidgetItem* node);
    // A click on the selected node shows its view again.
    void TreeClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const TreeNode& node);
    void SelectChild(TreeNodeKind kind, int id);

    MainWindowAccess& mainWindow_;
    ShowView showView_;
    bool pressedOnCurrent_ = false;
};
