#pragma once
// The client area until the real browser window is registered: a tree of the
// data manager's groups and persons whose selection is the main window's.
#include "browser/ui/MainBrowser.h"

class QTreeWidget;
class QTreeWidgetItem;
class MainWindowAccess;

class BrowserStandIn : public MainBrowser {
public:
    explicit BrowserStandIn(MainWindowAccess& mainForm);

    void RebuildDatabaseTree(int groupId, int personId) override;

private:
    void WriteSelection(const QTreeWidgetItem* item);

    MainWindowAccess& mainForm_;
    QTreeWidget* tree_;
};
