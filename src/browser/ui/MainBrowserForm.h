#pragma once
// The database browser filling the main window's client area: the database
// tree on the left, the information column and the contents list on the
// right, the quick-start panel over them until something is selected, and
// the test container.
#include <QMenu>
#include <functional>
#include <map>
#include <string>

#include "browser/AnalysisDispatch.h"
#include "browser/ContentsCells.h"
#include "browser/ContentsViews.h"
#include "browser/DataReference.h"
#include "browser/EnumString.h"
#include "browser/RecentActions.h"
#include "browser/ui/MainBrowser.h"

class ContentsModel;
class IXODBTreeView;
class MainWindowAccess;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
struct TreeSelection;

class TMainBrowserForm : public MainBrowser {
    Q_OBJECT
public:
    explicit TMainBrowserForm(MainWindowAccess& mainWindow);
    ~TMainBrowserForm() override;

    void RebuildDatabaseTree(int groupId, int personId) override;
    void TranslateForm() override;
    void ShowPerson(CIxoPerson* person) override;
    void ShowSelectionAgain() override;
    void ShowQuickStart() override;
    Contents ShownContents() const override;
    void HideQuickStart();
    bool QuickStartShown() const { return quickStartShown_; }
    // The quick start: completion list, recent actions, searches and links.
    void SetUpQuickSearch();
    void FillQuickSearch();
    void FillRecentActions();
    const std::vector<RecentAction>& RecentPersons() const { return recentPersons_; }
    const std::vector<RecentAction>& RecentTests() const { return recentTests_; }
    void QuickSearchEditKeyUp(int key);
    void SearchSpeedButtonClick();
    void SearchButtonClick();
    void PreviousPersonActionsTreeClick();
    void PreviousTestActionsTreeClick();
    void StaticText9Click();
    void DatabaseEditDblClick();
    void OpenRecentComparison(const CIxoLastObject& row);

    // Commands; the main window reaches the overrides.
    void RemoveSelected() override;
    // `listHasFocus`: what the list shows decides; else the tree's selection.
    void RemoveSelected(bool listHasFocus);
    void ChangeDatabase() override;
    void SynchronizeDatabases() override;
    bool EditGroup(bool isNew) override;
    bool EditPerson(bool isNew) override;
    void RemoveSelectedTest();
    void RefreshSpeedButtonClick();
    // The list's row commands select the first selected row in the tree first.
    void RemoveGroup2ButtonClick();
    void RemovePerson2ButtonClick();
    void AddPersonItemClick();
    // The first selected row in list order; null when none is selected.
    const ContentsRow* FirstSelectedRow() const;

    // The five views of the contents list.
    void ShowDatabase();
    void ShowGroup(CIxoGroup* group);
    void ShowContainer();
    void ShowRecycleBin();

    IXODBTreeView* Tree() const { return tree_; }
    ContentsModel& Contents() const { return *contents_; }
    TestContainer& Container() { return container_; }
    ContentsKind Kind() const { return contentsKind_; }
    const ContentsSort& Sort() const { return sort_; }
    CIxoGroup* ShownGroup() const { return shownGroup_; }
    CIxoPerson* ShownPerson() const { return shownPerson_; }
    int ShowFilter() const;
    QMenu* PopupMenu(const char* name) const;

    // Opens the analysis window of a listed test beside the main window, its
    // samples read first when the window needs them; one whose samples could
    // not be read does not open. Analyse is disabled afterwards.
    void AnalyzeTest(const ContentsRow& row);
    // Every selected row, in list order.
    void AnalyzeSelectedTests() override;
    // Rebuild the compare menu and pop it up below `sender` (null: at the mouse).
    void PopupGroupCompareMenu(QWidget* sender) override;
    void PopupPersonCompareMenu(QWidget* sender) override;
    void PopupContainerCompareMenu(QWidget* sender) override;
    // What a compare item with that tag opens.
    void PopupClick(int tag);

    // The container's commands.
    void AddTestToContainerItemClick();
    void AddAllTestsToContainerItemClick();
    void AddPersonsTestsToContainerItemClick();
    void AddGroupsTestToContainerItemClick();
    void DBTreePopupAddGroupTestsItemClick();
    void AddGroupTestsWaiting(CIxoGroup& group);
    void RemoveContainerMenuItemClick();
    void RemoveAllContainerMenuItemClick();

    void MoreSpeedButtonClick();
    void TestRadioGroupClick();
    void FormClose();

    // Events of the contents list.
    void ContentsDrawTreeHeaderClick(int column);
    void ContentsDrawTreeDblClick();
    // Backspace goes up the tree; Delete removes what is selected.
    void ContentsDrawTreeKeyDown(int key);
    void ContentsDrawTreeChange();
    // Prepares the tree's pop-up menu for the node at `position` (tree coordinates).
    void IXODBTreePopupPopup(const QPoint& position);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void PopupCompareMenu(const std::vector<CompareMenuItem>& items, QWidget* sender);
    // The analyses of the rows, as one command.
    void AnalyzeRows(const std::vector<ContentsRow>& rows);
    void DisableAnalyse();
    QWidget* BuildLeftPanel();
    QWidget* BuildInformationColumn();
    QWidget* BuildQuickStartPanel();
    void BuildContentsList();
    void BuildMenus();
    void BindCommands();
    void BindContainerCommands();
    void BindQuickStart();
    void ShowRecentActions(RecentLists lists);
    // The quick start's clicks on the manual link and the database path; true when handled.
    bool QuickStartEvent(QObject* watched, QEvent* event);
    std::vector<const ContentsRow*> SelectedRows() const;
    void Bind(const char* name, std::function<void()> command);
    // Empties the container, reloads the data manager and rebuilds the tree, keeping the selection.
    void ReloadKeepingSelection();
    bool SelectFirstRowInTree();
    QMenu* AddMenu(const char* name, std::initializer_list<std::pair<const char*, const char*>> items);
    QLabel* AddCount(class QGridLayout* grid, const char* captionName, const char* valueName, const char* caption);
    void OnDataReloaded();
    void ShowSelection(const TreeSelection& selection);
    void ShowView(ContentsView view);
    void ArrangeRows();
    void FitOwnerColumn();
    void SetCount(const std::string& labelName, const std::string& text);
    QTreeWidgetItem* NodeOf(const CIxoGroup* group) const;
    QTreeWidgetItem* NodeOf(const CIxoPerson* person) const;

    MainWindowAccess& mainWindow_;
    IXODBTreeView* tree_ = nullptr;
    ContentsKind contentsKind_ = ContentsKind::Database;
    ContentsSort sort_;
    CIxoGroup* shownGroup_ = nullptr;
    CIxoPerson* shownPerson_ = nullptr;
    TestContainer container_;
    bool quickStartShown_ = false;
    bool countLater_ = false;     // a database view now leaves its counts out
    bool countsPending_ = false;  // the database panel's counts were left out
    std::shared_ptr<TEnumString> quickSearch_;
    bool quickSearchPending_ = false;  // the list waits for the edit's first use or paint
    std::vector<RecentAction> recentPersons_;
    std::vector<RecentAction> recentTests_;

    QWidget* leftPanel_ = nullptr;
    QWidget* searchPanel_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QLabel* typeLabel_ = nullptr;
    QWidget* databasePanel_ = nullptr;
    QWidget* groupPanel_ = nullptr;
    QWidget* personPanel_ = nullptr;
    QLineEdit* databaseEdit_ = nullptr;
    QGroupBox* testRadioGroup_ = nullptr;
    QButtonGroup* testRadioButtons_ = nullptr;
    QTreeView* contentsView_ = nullptr;
    ContentsModel* contents_ = nullptr;
    QWidget* quickStartPanel_ = nullptr;
    QWidget* welcomePanel_ = nullptr;
    QPushButton* moreSpeedButton_ = nullptr;
    std::map<std::string, QLabel*> countLabels_;
};
