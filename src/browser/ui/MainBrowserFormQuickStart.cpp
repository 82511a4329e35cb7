// The quick-start panel: instructions or logo, the quick search with its
// completion, the recent persons and tests, the manual link; and the left
// panel's person search and the database path's folder.
#include <QCompleter>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStringListModel>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/UiServices.h"
#include "browser/AnalysisDispatch.h"
#include "browser/BrowserCommands.h"
#include "browser/QuickSearch.h"
#include "browser/QuickStartFill.h"
#include "browser/ui/IXODBTreeView.h"
#include "browser/ui/MainBrowserForm.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/DBTools.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"

namespace {

// The up and down keys open the completion list, as they do in the shell's completion.
class CompletionKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && edit->completer() && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Up || key == Qt::Key_Down) && !edit->completer()->popup()->isVisible()) {
                edit->completer()->setCompletionPrefix(edit->text());
                edit->completer()->complete();
                return true;
            }
        }
        return false;
    }
};

// Fills the completion list when the edit is first used, or just after the
// edit's first paint: building it for every person would hold up the first frame.
class FirstUse : public QObject {
public:
    FirstUse(QObject* parent, std::function<void()> fill) : QObject(parent), fill_(std::move(fill)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::FocusIn:
            case QEvent::KeyPress:
            case QEvent::ShortcutOverride:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress: fill_(); break;
            case QEvent::Paint: QTimer::singleShot(0, this, fill_); break;
            default: break;
        }
        return false;
    }

private:
    std::function<void()> fill_;
};

QTreeWidget* RecentList(QWidget* parent, const char* name) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setRootIsDecorated(false);
    list->setMinimumSize(250, 150);
    return list;
}

void FillList(QTreeWidget* list, const std::vector<RecentAction>& actions) {
    list->clear();
    for (size_t i = 0; i < actions.size(); ++i) {
        auto* item = new QTreeWidgetItem(list, QStringList(QString::fromStdString(actions[i].text)));
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
}

// The entry of the list's focused item, or null.
const RecentAction* FocusedAction(QTreeWidget* list, const std::vector<RecentAction>& actions) {
    const QTreeWidgetItem* item = list->currentItem();
    if (!item) return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(actions.size()) ? &actions[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

QWidget* TMainBrowserForm::BuildQuickStartPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("QuickStartPanel");
    panel->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(panel);

    auto* header = NamedLabel("QuickStartHeaderLabel", "Tesval Test Software", panel);
    QFont big = header->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    header->setFont(big);
    layout->addWidget(header, 0, Qt::AlignHCenter);

    auto* logo = NamedLabel("MainLogo", "", panel);
    logo->setPixmap(QPixmap(":/icons/application.png"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);

    auto* instructions = new QWidget(panel);
    instructions->setObjectName("InstructionsPanel");
    auto* lines = new QVBoxLayout(instructions);
    auto* first = new QHBoxLayout;
    first->setSpacing(0);
    first->addWidget(
        NamedLabel("StaticText1", "How to get started (for more information see the ", instructions));
    auto* manual = NamedLabel("StaticText9", "manual", instructions);
    manual->setCursor(Qt::PointingHandCursor);
    QFont link = manual->font();
    link.setUnderline(true);
    manual->setFont(link);
    manual->installEventFilter(this);
    first->addWidget(manual);
    first->addWidget(NamedLabel("StaticText10", ")", instructions));
    first->addStretch(1);
    lines->addLayout(first);
    const char* const texts[] = {"- Create a group",
                                 "- Select the new group and create a new person",
                                 "- Select the newly created person and starting performing tests",
                                 "Make sure that",
                                 "- The Tesval ergometer has been powered on",
                                 "- The cable (if one is required) has been connected between the ergometer and the PC",
                                 "- Correct settings have been selected from the program's settings"};
    for (int i = 0; i < 7; ++i)
        lines->addWidget(
            NamedLabel(QString("StaticText%1").arg(i + 2).toLatin1().constData(), texts[i], instructions));
    layout->addWidget(instructions, 0, Qt::AlignHCenter);

    // The edit is centred; the button stands right of it.
    auto* search = new QGridLayout;
    auto* edit = new QLineEdit(panel);
    edit->setObjectName("QuickSearchEdit");
    edit->setMinimumWidth(300);
    auto* completer = new QCompleter(new QStringListModel(edit), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchStartsWith);
    edit->setCompleter(completer);
    edit->installEventFilter(new CompletionKeys(edit));
    // Installed last, so it runs first: the list is full before a key reaches the completer.
    edit->installEventFilter(new FirstUse(edit, Guarded([this] { FillQuickSearch(); })));
    connect(edit, &QLineEdit::returnPressed, this, Guarded([this] { QuickSearchEditKeyUp(Qt::Key_Return); }));
    auto* button = new QPushButton(QString::fromStdString(TextCtrl::Instance().GetText("MainBrowserForm", "SearchLabel")),
                                   panel);
    button->setObjectName("SearchSpeedButton");
    connect(button, &QPushButton::clicked, this, Guarded([this] { SearchSpeedButtonClick(); }));
    search->addWidget(edit, 0, 1);
    search->addWidget(button, 0, 2, Qt::AlignLeft);
    search->setColumnStretch(0, 1);
    search->setColumnStretch(2, 1);
    // The right column holds the button, so the left one must be as wide for the edit to sit in the middle.
    search->setColumnMinimumWidth(0, button->sizeHint().width());
    layout->addLayout(search);

    // The two lists meet in the middle.
    auto* lists = new QGridLayout;
    auto* persons = RecentList(panel, "PreviousPersonActionsTree");
    auto* tests = RecentList(panel, "PreviousTestActionsTree");
    connect(persons, &QTreeWidget::itemClicked, this, Guarded([this] { PreviousPersonActionsTreeClick(); }));
    connect(tests, &QTreeWidget::itemClicked, this, Guarded([this] { PreviousTestActionsTreeClick(); }));
    lists->addWidget(persons, 0, 0, Qt::AlignRight);
    lists->addWidget(tests, 0, 1, Qt::AlignLeft);
    lists->setColumnStretch(0, 1);
    lists->setColumnStretch(1, 1);
    layout->addLayout(lists);
    layout->addStretch(1);
    return panel;
}

void TMainBrowserForm::ShowQuickStart() {
    if (quickStartShown_) return;
    QuickStartFill fill = ReadQuickStartFill(*GetDataManager());
    findChild<QWidget*>("InstructionsPanel")->setVisible(fill.instructions);
    findChild<QWidget*>("MainLogo")->setVisible(!fill.instructions);
    SetUpQuickSearch();
    ShowRecentActions(std::move(fill.recent));
    scrollBox_->hide();
    contentsView_->hide();
    quickStartPanel_->show();
    quickStartPanel_->raise();
    quickStartShown_ = true;
}

void TMainBrowserForm::HideQuickStart() {
    if (!quickStartShown_) return;
    quickStartShown_ = false;
    quickStartPanel_->hide();
    if (countsPending_) {
        countsPending_ = false;
        for (const auto& [label, text] : DatabaseCounts(*GetDataManager())) SetCount(label, text);
    }
    scrollBox_->show();
    contentsView_->show();
}

void TMainBrowserForm::SetUpQuickSearch() {
    auto* edit = findChild<QLineEdit*>("QuickSearchEdit");
    edit->clear();
    quickSearch_.reset();
    quickSearchPending_ = true;
}

void TMainBrowserForm::FillQuickSearch() {
    if (!quickSearchPending_) return;
    quickSearchPending_ = false;
    auto* edit = findChild<QLineEdit*>("QuickSearchEdit");
    quickSearch_ = BuildQuickSearchList(*GetDataManager());
    QStringList texts;
    std::vector<std::string> next;
    quickSearch_->Reset();
    while (quickSearch_->Next(1, next) == EnumResult::Ok) texts.append(QString::fromStdString(next.back()));
    quickSearch_->Reset();
    static_cast<QStringListModel*>(edit->completer()->model())->setStringList(texts);
}

void TMainBrowserForm::FillRecentActions() { ShowRecentActions(ReadRecentLists(*GetDataManager())); }

void TMainBrowserForm::ShowRecentActions(RecentLists lists) {
    recentPersons_ = std::move(lists.persons);
    recentTests_ = std::move(lists.tests);
    FillList(findChild<QTreeWidget*>("PreviousPersonActionsTree"), recentPersons_);
    FillList(findChild<QTreeWidget*>("PreviousTestActionsTree"), recentTests_);
}

void TMainBrowserForm::QuickSearchEditKeyUp(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    FillQuickSearch();
    const std::string text = findChild<QLineEdit*>("QuickSearchEdit")->text().toStdString();
    switch (QuickSearchEnterStep(text)) {
        case QuickSearchEnter::Nothing: return;
        case QuickSearchEnter::SearchPersons: SearchSpeedButtonClick(); return;
        case QuickSearchEnter::SelectPerson: break;
    }
    CIxoPerson* person = quickSearch_ ? quickSearch_->FindPerson(text) : nullptr;
    if (!person || !person->Group) return;
    const CIxoPerson* found = person;  // selecting the group rebuilds nothing the person lives in
    if (QTreeWidgetItem* groupNode = tree_->GroupNode(found->Group->ID)) {
        tree_->setCurrentItem(groupNode);
        tree_->SelectChildPerson(found);
    }
}

void TMainBrowserForm::SearchSpeedButtonClick() {
    HideQuickStart();
    const std::optional<std::string> text =
        QuickStartSearchText(findChild<QLineEdit*>("QuickSearchEdit")->text().toStdString());
    if (text) tree_->SearchPersons(*text, contentsView_);
}

void TMainBrowserForm::SearchButtonClick() {
    HideQuickStart();
    tree_->SearchPersons(findChild<QLineEdit*>("SearchEdit")->text().toStdString(), contentsView_);
}

void TMainBrowserForm::PreviousPersonActionsTreeClick() {
    const RecentAction* action = FocusedAction(findChild<QTreeWidget*>("PreviousPersonActionsTree"), recentPersons_);
    if (!action) return;
    const CIxoPerson* person = PersonOfRecentAction(*GetDataManager(), *action);
    if (!person || !person->Group) return;
    if (QTreeWidgetItem* groupNode = tree_->GroupNode(person->Group->ID)) {
        tree_->setCurrentItem(groupNode);
        tree_->SelectChildPerson(person);
    }
}

namespace {

// A recent test's samples or bouts are read, and its anaerobic window chosen; false when they could not be read.
bool ReadyForRecentTestAnalysis(CIxoBDataManager& data, CIxoBaseTest& test, TestKind kind, AnalysisWindow& window) {
    if (kind != TestKind::Anaerobic) return ReadyForAnalysis(data, kind, test);
    auto& anaerobic = static_cast<CIxoTesvalZorqTest&>(test);
    if (data.LoadZorqBouts(anaerobic) == 0) return false;
    const int bouts = static_cast<int>(anaerobic.BoutCount());
    if (AnaerobicAnalysisFor(bouts, Settings::Instance().OldStyleAnalyze, anaerobic.FlyWheelLog.empty()) ==
        AnaerobicAnalysis::Wingate)
        window = AnalysisWindow::AnaerobicWingate;
    return true;
}

}  // namespace

void TMainBrowserForm::PreviousTestActionsTreeClick() {
    const RecentAction* action = FocusedAction(findChild<QTreeWidget*>("PreviousTestActionsTree"), recentTests_);
    if (!action) return;
    // A copy: opening a window may refill the lists.
    const RecentAction chosen = *action;
    if (chosen.type == 1) {
        OpenRecentComparison(chosen.row);
        return;
    }
    const TestKind kind = static_cast<TestKind>(chosen.row.ReferenceID);
    CIxoBDataManager& data = *GetDataManager();
    WindowContext context;
    context.metric = DBTools::SIPreferred();
    AnalysisWindow window = AnalysisWindowOf(kind);
    {
        // The test, its samples or bouts as one view, as a listed test's
        // analysis reads them: what the lock kept back opens no window.
        CaIxoDatabase::ViewRead reading(data.GetDatabase());
        CIxoBaseTest* test = data.GetTestOfLastUsedObject(chosen.row);
        const bool ready = test && ReadyForRecentTestAnalysis(data, *test, kind, window);
        reading.TellStopped();
        if (!ready) return;
        context.test = {static_cast<int>(kind), test->Person ? test->Person->ID : -1, test->ID};
    }
    mainWindow_.OpenAnalysisWindow(window, context);
}

void TMainBrowserForm::OpenRecentComparison(const CIxoLastObject& row) {
    RecentComparison comparison;
    if (!ResolveRecentComparison(*GetDataManager(), row, comparison)) return;
    WindowContext context;
    context.compareType = static_cast<int>(comparison.type);
    if (comparison.ofGroup) {
        context.groupId = comparison.id;
        mainWindow_.OpenAnalysisWindow(AnalysisWindow::GroupComparison, context);
    } else {
        context.test.personId = comparison.id;
        mainWindow_.OpenAnalysisWindow(AnalysisWindow::PersonComparison, context);
    }
}

void TMainBrowserForm::StaticText9Click() {
    if (!OpenInProgramFolder(mainWindow_.Shell(), "Tesval Manual.pdf"))
        mainWindow_.Ui().ShowMessage(TextCtrl::Instance().GetText("MainBrowserForm", "_ManualNotFound"));
}

void TMainBrowserForm::BindQuickStart() {
    auto* searchEdit = findChild<QLineEdit*>("SearchEdit");
    connect(searchEdit, &QLineEdit::returnPressed, this, Guarded([this] { SearchButtonClick(); }));
    connect(findChild<QPushButton*>("SearchButton"), &QPushButton::clicked, this,
            Guarded([this] { SearchButtonClick(); }));
    databaseEdit_->installEventFilter(this);
}

bool TMainBrowserForm::QuickStartEvent(QObject* watched, QEvent* event) {
    if (watched == databaseEdit_ && event->type() == QEvent::MouseButtonDblClick) {
        RunGuarded([this] { DatabaseEditDblClick(); });
        return true;
    }
    if (watched->objectName() == "StaticText9" && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RunGuarded([this] { StaticText9Click(); });
        return true;
    }
    return false;
}

void TMainBrowserForm::DatabaseEditDblClick() {
    const std::string folder = FolderOf(databaseEdit_->text().toStdString());
    if (!folder.empty()) mainWindow_.Shell().Open(folder);
}
