#pragma once
// The browser window as the main window uses it: a child widget in the main
// window's client area that shows the database and writes the main window's
// selection. Operations a browser does not offer do nothing.
#include <QWidget>

class CIxoPerson;

class MainBrowser : public QWidget {
public:
    // What the contents list shows; the Compare command pops up a menu for these.
    enum class Contents { None = -2, Container = -1, Groups = 0, PersonsOfGroup = 1, TestsOfPerson = 2 };

    using QWidget::QWidget;

    // Builds the tree from the data manager anew and selects the person with
    // that ID, else the group with that ID, else nothing (-1: none).
    virtual void RebuildDatabaseTree(int groupId, int personId) = 0;

    virtual void TranslateForm() {}
    virtual void ShowPerson(CIxoPerson* person) {}
    // What the tree's selected node shows, read anew, as a click on it shows it.
    virtual void ShowSelectionAgain() {}
    virtual void ShowQuickStart() {}
    virtual void AnalyzeSelectedTests() {}
    virtual void RemoveSelected() {}
    virtual void ChangeDatabase() {}
    virtual void SynchronizeDatabases() {}
    virtual bool EditGroup(bool isNew) { return false; }
    virtual bool EditPerson(bool isNew) { return false; }
    virtual Contents ShownContents() const { return Contents::None; }
    virtual void PopupGroupCompareMenu(QWidget* sender) {}
    virtual void PopupPersonCompareMenu(QWidget* sender) {}
    virtual void PopupContainerCompareMenu(QWidget* sender) {}
};
