// The contents list: its five views and its events.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeView>

#include "base/ui/MainWindowAccess.h"
#include "base/ui/UiServices.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/IXODBTreeView.h"
#include "browser/ui/MainBrowserForm.h"
#include "data/IxoBDataManager.h"

void TMainBrowserForm::ShowSelection(const TreeSelection& selection) {
    countsPending_ = false;  // the view chosen sets its own
    HideQuickStart();
    switch (selection.view) {
        case TreeSelection::View::Database: ShowDatabase(); break;
        case TreeSelection::View::Group: ShowGroup(selection.group); break;
        case TreeSelection::View::Person: ShowPerson(selection.person); break;
        case TreeSelection::View::Container: ShowContainer(); break;
    }
}

void TMainBrowserForm::ShowDatabase() {
    ShowView(DatabaseView(*GetDataManager(), !countLater_));
    countsPending_ = countLater_;
}

void TMainBrowserForm::ShowGroup(CIxoGroup* group) {
    if (group) ShowView(GroupView(*GetDataManager(), *group));
}

void TMainBrowserForm::ShowPerson(CIxoPerson* person) {
    if (person) ShowView(PersonView(*GetDataManager(), *person, ShowFilter()));
}

void TMainBrowserForm::ShowSelectionAgain() { tree_->TreeClick(); }

void TMainBrowserForm::ShowContainer() { ShowView(ContainerView(container_, ShowFilter())); }

void TMainBrowserForm::ShowRecycleBin() { ShowView(RecycleBinView(*GetDataManager())); }

void TMainBrowserForm::SetCount(const std::string& labelName, const std::string& text) {
    const auto label = countLabels_.find(labelName);
    if (label != countLabels_.end()) label->second->setText(QString::fromStdString(text));
}

void TMainBrowserForm::ShowView(ContentsView view) {
    countsPending_ = false;
    if (view.multiSelection)
        contentsView_->setSelectionMode(*view.multiSelection ? QAbstractItemView::ExtendedSelection
                                                             : QAbstractItemView::SingleSelection);
    mainWindow_.SetToolStates(view.tools);
    contentsKind_ = view.kind;
    QMenu* menu = nullptr;
    switch (view.popupMenu) {
        case ContentsView::PopupMenu::Database: menu = PopupMenu("DatabasePopupMenu"); break;
        case ContentsView::PopupMenu::Group: menu = PopupMenu("GroupPopupMenu"); break;
        case ContentsView::PopupMenu::Person: menu = PopupMenu("PersonPopupMenu"); break;
        case ContentsView::PopupMenu::Container: menu = PopupMenu("ContainerPopupMenu"); break;
        case ContentsView::PopupMenu::None: break;
    }
    contentsView_->setProperty("popupMenu", QVariant::fromValue(menu));
    databasePanel_->setVisible(view.panel == ContentsView::Panel::Database);
    groupPanel_->setVisible(view.panel == ContentsView::Panel::Group);
    personPanel_->setVisible(view.panel == ContentsView::Panel::Person);
    if (view.setsShown) {
        shownGroup_ = view.shownGroup;
        shownPerson_ = view.shownPerson;
    }
    typeLabel_->setText(QString::fromStdString(view.title));
    if (view.titlePointSize) {
        QFont font = typeLabel_->font();
        font.setPointSize(*view.titlePointSize);
        typeLabel_->setFont(font);
    }
    for (const auto& [label, text] : view.counts) SetCount(label, text);
    if (view.radioItems)
        for (int i = 0; i < 8; ++i)
            testRadioButtons_->button(i)->setText(QString::fromStdString((*view.radioItems)[i]));
    contents_->SetHeaders(view.headers);
    contents_->SetRows(view.kind, std::move(view.rows));
    if (view.error) mainWindow_.Ui().ShowMessage(*view.error);
    if (view.sortAfterFill) {
        sort_.AfterFill(view.kind);
        contents_->Sort(sort_);
        contentsView_->header()->setSortIndicator(sort_.column,
                                                  sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    ArrangeRows();
}

void TMainBrowserForm::ArrangeRows() {
    contentsView_->expandAll();
    // A folder's caption runs over the empty cells beside it.
    for (int i = 0; i < contents_->rowCount(); ++i)
        contentsView_->setFirstColumnSpanned(i, {}, IsHighlighted(*contents_->Row(contents_->index(i, 0))));
    // Column 1 takes what the others leave; they are as wide as their texts, at least their design widths.
    for (const auto& [column, designWidth] : {std::pair{0, 190}, std::pair{2, 130}, std::pair{3, 100}}) {
        contentsView_->resizeColumnToContents(column);
        contentsView_->setColumnWidth(column, std::max(designWidth, contentsView_->columnWidth(column)));
    }
    FitOwnerColumn();
}

void TMainBrowserForm::FitOwnerColumn() {
    // Column 1 takes what the others leave, but never less than its texts need:
    // a list too narrow for all four scrolls sideways instead of cutting them.
    QHeaderView* header = contentsView_->header();
    const QAbstractItemView& view = *contentsView_;
    const int need = std::max(view.sizeHintForColumn(1), header->sectionSizeHint(1));
    int others = 0;
    for (int column : {0, 2, 3})
        if (!header->isSectionHidden(column)) others += header->sectionSize(column);
    const bool room = contentsView_->viewport()->width() - others >= need;
    header->setSectionResizeMode(1, room ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (!room) header->resizeSection(1, need);
}

void TMainBrowserForm::ContentsDrawTreeHeaderClick(int column) {
    sort_.HeaderClick(column, contentsKind_);
    contentsView_->header()->setSortIndicator(sort_.column, sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    contents_->Sort(sort_);
    ArrangeRows();
}

QTreeWidgetItem* TMainBrowserForm::NodeOf(const CIxoGroup* group) const {
    return group ? tree_->GroupNode(group->ID) : nullptr;
}

QTreeWidgetItem* TMainBrowserForm::NodeOf(const CIxoPerson* person) const {
    return person ? tree_->PersonNode(person->ID) : nullptr;
}

void TMainBrowserForm::ContentsDrawTreeDblClick() {
    const ContentsRow* row = contents_->Row(contentsView_->currentIndex());
    if (!row) return;
    if (row->kind == RowKind::kGroup && row->group) {
        // Copied first: selecting in the tree refills the list this row belongs to.
        CIxoGroup* group = row->group;
        tree_->setCurrentItem(tree_->RootNode());
        tree_->SelectChildGroup(group);
    } else if (RowKind::IsTest(row->kind) && row->test) {
        AnalyzeTest(*row);
    } else if (row->kind == RowKind::kPerson && row->person) {
        CIxoPerson* person = row->person;
        if (QTreeWidgetItem* groupNode = NodeOf(person->Group)) {
            tree_->setCurrentItem(groupNode);
            tree_->SelectChildPerson(person);
        }
    }
    contentsView_->clearSelection();
}

void TMainBrowserForm::ContentsDrawTreeKeyDown(int key) {
    if (key == Qt::Key_Backspace) {
        QTreeWidgetItem* node = contentsKind_ == ContentsKind::Group    ? NodeOf(shownGroup_)
                                : contentsKind_ == ContentsKind::Person ? NodeOf(shownPerson_)
                                                                        : nullptr;
        if (node && node->parent()) tree_->setCurrentItem(node->parent());
    } else if (key == Qt::Key_Delete) {
        RemoveSelected(true);
    }
}

void TMainBrowserForm::ContentsDrawTreeChange() {
    if (const ContentsRow* row = FirstSelectedRow()) mainWindow_.SetToolStates(SelectionToolStates(*row));
}

bool TMainBrowserForm::eventFilter(QObject* watched, QEvent* event) {
    if (QuickStartEvent(watched, event)) return true;
    // The list's columns follow its own font, which may change after the window's.
    if (watched == contentsView_ && event->type() == QEvent::FontChange) ArrangeRows();
    if (event->type() == QEvent::Resize && watched == contentsView_->viewport()) FitOwnerColumn();
    if (watched == contentsView_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            ContentsDrawTreeKeyDown(key);
            return true;
        }
    }
    return MainBrowser::eventFilter(watched, event);
}
