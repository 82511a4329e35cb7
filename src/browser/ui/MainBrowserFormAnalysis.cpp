// Opening listed tests for analysis and the compare menus of a person, a group and the container.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTreeView>

#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/WaitCursor.h"
#include "browser/AnalysisDispatch.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/IXODBTreeView.h"
#include "browser/ui/MainBrowserForm.h"
#include "config/Settings.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"

void TMainBrowserForm::DisableAnalyse() {
    ToolButtonStates states;
    states.analyse = false;
    mainWindow_.SetToolStates(states);
}

void TMainBrowserForm::AnalyzeTest(const ContentsRow& row) { AnalyzeRows({row}); }

void TMainBrowserForm::AnalyzeSelectedTests() {
    // Copied first: nothing an analysis window does may leave this loop with rows of another fill.
    std::vector<ContentsRow> rows;
    for (const ContentsRow* row : SelectedRows()) rows.push_back(*row);
    if (!rows.empty()) AnalyzeRows(rows);
}

void TMainBrowserForm::AnalyzeRows(const std::vector<ContentsRow>& rows) {
    CIxoBDataManager& data = *GetDataManager();
    // By IDs: nothing is taken from the rows' records after a box.
    std::vector<std::pair<AnalysisWindow, WindowContext>> ready;
    {
        // The samples of every test as one view: another program's lock is
        // waited for once however many tests the command opens, and said once.
        CaIxoDatabase::ViewRead reading(data.GetDatabase());
        for (const ContentsRow& row : rows) {
            if (!RowKind::IsTest(row.kind) || !row.test) continue;
            const TestKind kind = RowKind::TestKindOf(row.kind);
            if (!ReadyForAnalysis(data, kind, *row.test)) continue;
            WindowContext context;
            context.metric = Settings::Instance().GetSI() == 1;
            context.test = {static_cast<int>(kind), row.test->Person ? row.test->Person->ID : -1, row.test->ID};
            ready.emplace_back(AnalysisWindowOf(kind), context);
        }
        reading.TellStopped();
    }
    for (auto& [window, context] : ready) mainWindow_.OpenAnalysisWindow(window, context);
    DisableAnalyse();
}

namespace {

// A person's or group's Compare menu, its counts read as one view. A menu
// left without an item because no count could be read would leave the click
// without an answer: it says why, unless the read's own box did.
template <class Build>
CompareMenu CountedCompareMenu(CIxoBDataManager& data, Build build) {
    CaIxoDatabase::ViewRead counting(data.GetDatabase());
    CompareMenu menu = build();
    if (menu.empty()) counting.TellStopped();
    return menu;
}

}  // namespace

void TMainBrowserForm::PopupCompareMenu(const std::vector<CompareMenuItem>& items, QWidget* sender) {
    // Nothing could be read, which the click has said.
    if (items.empty()) return;
    QMenu* menu = PopupMenu("ComparePopupMenu");
    menu->clear();
    for (const CompareMenuItem& item : items) {
        if (!item.tag && item.caption == "-") {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.caption));
        if (!item.tag) continue;
        const int tag = *item.tag;
        action->setData(tag);
        connect(action, &QAction::triggered, this, Guarded([this, tag] { PopupClick(tag); }));
    }
    // Below the pressed control's lower left corner.
    const QPoint at = sender && sender->parentWidget()
                          ? sender->parentWidget()->mapToGlobal(QPoint(sender->x(), sender->y() + sender->height()))
                          : QCursor::pos();
    menu->popup(at);
}

void TMainBrowserForm::PopupPersonCompareMenu(QWidget* sender) {
    CIxoPerson* person = tree_->GetSelectedPerson();
    if (!person) return;
    CIxoBDataManager& data = *GetDataManager();
    PopupCompareMenu(CountedCompareMenu(data, [&] { return PersonCompareMenu(data, *person); }), sender);
}

void TMainBrowserForm::PopupGroupCompareMenu(QWidget* sender) {
    CIxoGroup* group = tree_->GetSelectedGroup();
    if (!group) return;
    CIxoBDataManager& data = *GetDataManager();
    PopupCompareMenu(CountedCompareMenu(data, [&] { return GroupCompareMenu(data, *group); }), sender);
}

void TMainBrowserForm::PopupContainerCompareMenu(QWidget* sender) {
    PopupCompareMenu(ContainerCompareMenu(container_), sender);
}

void TMainBrowserForm::PopupClick(int tag) {
    const CompareChoice choice = CompareChoiceOfTag(tag);
    WindowContext context;
    context.compareType = static_cast<int>(choice.type);
    std::optional<AnalysisWindow> window;
    switch (choice.scope) {
        case CompareScope::Group:
            if (const CIxoGroup* group = tree_->GetSelectedGroup()) {
                context.groupId = group->ID;
                window = AnalysisWindow::GroupComparison;
            }
            break;
        case CompareScope::Person:
            if (const CIxoPerson* person = tree_->GetSelectedPerson()) {
                context.test.personId = person->ID;
                window = AnalysisWindow::PersonComparison;
            }
            break;
        case CompareScope::Container:
            // By IDs: the comparison finds each test again after any reload.
            for (const TestContainer::Entry& entry : container_.Entries())
                context.tests.push_back({static_cast<int>(entry->Kind), entry->PersonID, entry->TestID});
            window = AnalysisWindow::ContainerComparison;
            break;
        case CompareScope::None: break;
    }
    if (window) {
        // A comparison of a large group reads its tests for a noticeable while.
        WaitCursor reading(mainWindow_.Ui());
        context.endWaitCursor = [&reading] { reading.End(); };
        mainWindow_.OpenAnalysisWindow(*window, context);
    }
    DisableAnalyse();
}
