/*
 * Builds the browser window and ties its parts together: the database tree at the left, the
 * information column with counts and a test filter, and the contents list. Selecting a tree node
 * calls ShowSelection through a callback, and the kind of contents shown steers the filter, the
 * tree's popup menu and ShownContents. Menus and their items are looked up by object name, so the
 * names given while building must match those used later. The layout has to exist before the tree
 * is filled. A reload of the data manager drops the rows and pointers kept from the previous load.
 */
#include "browser/ui/MainBrowserForm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/UiServices.h"
#include "base/ui/ValueEdit.h"
#include "browser/QuickSearch.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/IXODBTreeView.h"
#include "config/Settings.h"
#include "data/IXODBError.h"
#include "data/IxoBDataManager.h"

namespace {

// The information column asks for the width its widest caption needs, so nothing in it is cut.
class InformationColumn : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Preferred and minimum size are the same, so the layout does not start wider than the content
    // needs.
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        const int content = widget() ? widget()->sizeHint().width() : 0;
        // The scroll bar's width is reserved even while it is hidden, so its appearance cuts
        // nothing. A content of 180 with a bar of 16 and a frame of 1 gives 180 + 16 + 2 = 198;
        // without a widget the content counts as 0.
        return {content + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 100};
    }
};

// The parent owns the button, but it joins no layout here; a caller that wants it placed must add
// it to one.
QPushButton* SpeedButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFlat(true);
    return button;
}

}  // namespace

TMainBrowserForm::TMainBrowserForm(MainWindowAccess& mainWindow)
    : MainBrowser(mainWindow.Window()), mainWindow_(mainWindow) {
    setObjectName("MainBrowserForm");
    // Menus and layout come before the first RebuildDatabaseTree, which writes to the path field,
    // inserts the tree into the left column's layout and, by selecting a node, runs ShowSelection.
    BuildMenus();
    BuildLayout();
    BindCommands();
    GetDataManager()->SetReloadListener([this] { OnDataReloaded(); });
    sort_ = {};
    // The quick start covers the information column from the first frame on;
    // the database's counts, which read every test table, wait until it shows.
    countLater_ = true;
    RebuildDatabaseTree(-1, -1);
    // Ends the delay with the first fill, so it does not carry over to later selections.
    countLater_ = false;
    scrollBox_->setVisible(true);
    welcomePanel_->hide();
    ShowQuickStart();
    TranslateForm();
}

// The listener captured this window, so a reload after its destruction would call into a dead
// object if it stayed set.
TMainBrowserForm::~TMainBrowserForm() { GetDataManager()->SetReloadListener({}); }

void TMainBrowserForm::BuildLayout() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("Splitter1");
    splitter->setHandleWidth(2);
    // Neither side can be dragged down to nothing, so the tree and the contents stay reachable.
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter);

    leftPanel_ = BuildLeftPanel();
    splitter->addWidget(leftPanel_);

    auto* right = new QWidget(splitter);
    right->setObjectName("RightPanel");
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(BuildInformationColumn());
    BuildContentsList();
    // BuildContentsList makes the list a child of the form; it moves under the right side before
    // it joins that layout.
    contentsView_->setParent(right);
    rightLayout->addWidget(contentsView_, 1);
    quickStartPanel_ = BuildQuickStartPanel();
    quickStartPanel_->setParent(right);
    rightLayout->addWidget(quickStartPanel_, 1);
    welcomePanel_ = new QWidget(right);
    welcomePanel_->setObjectName("WelcomePanel");
    // The contents list, the quick start and this panel share the right side with equal stretch,
    // so a hidden one leaves its space to those shown.
    rightLayout->addWidget(welcomePanel_, 1);
    splitter->addWidget(right);
    // Extra width goes to the right side; the left column keeps its own when the window grows.
    splitter->setStretchFactor(1, 1);
}

QWidget* TMainBrowserForm::BuildLeftPanel() {
    auto* left = new QWidget(this);
    left->setObjectName("LeftPanel");
    left->setMinimumWidth(236);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* dbPanel = new QWidget(left);
    dbPanel->setObjectName("DBPanel");
    auto* dbLayout = new QHBoxLayout(dbPanel);
    dbLayout->setContentsMargins(4, 2, 4, 2);
    auto* quickStart = NamedLabel("QSPanel", "Quick Start", dbPanel);
    quickStart->setAlignment(Qt::AlignCenter);
    QFont bold = quickStart->font();
    bold.setBold(true);
    quickStart->setFont(bold);
    dbLayout->addWidget(quickStart, 1);
    moreSpeedButton_ = SpeedButton(dbPanel, "MoreSpeedButton", "Database");
    connect(moreSpeedButton_, &QPushButton::clicked, this, Guarded([this] { MoreSpeedButtonClick(); }));
    moreSpeedButton_->hide();
    // The panel shows only its first row; these buttons stay hidden below it.
    for (const auto& [name, caption] : {std::pair{"BrowseDBSpeedButton", "Change Database"},
                                        std::pair{"SyncSpeedButton", "Synchronize"},
                                        std::pair{"RefreshSpeedButton", "Refresh"},
                                        std::pair{"ConvertSpeedButton", "Import Paradox Database"}})
        SpeedButton(dbPanel, name, caption)->hide();
    column->addWidget(dbPanel);

    searchPanel_ = new QWidget(left);
    searchPanel_->setObjectName("SearchPanel");
    auto* search = new QGridLayout(searchPanel_);
    search->setContentsMargins(4, 2, 4, 4);
    search->addWidget(SpeedButton(searchPanel_, "ClearRecycleBinSpeedButton", "Clear recycle bin"), 0, 0, 1, 2);
    search->addWidget(NamedLabel("SearchLabel", "Search", searchPanel_), 1, 0, 1, 2);
    auto* edit = new QLineEdit(searchPanel_);
    edit->setObjectName("SearchEdit");
    search->addWidget(edit, 2, 0);
    auto* searchButton = new QPushButton("Search", searchPanel_);
    searchButton->setObjectName("SearchButton");
    search->addWidget(searchButton, 2, 1);
    // Second in the column for now: RebuildDatabaseTree inserts the tree at index 1, between the
    // database panel and this one.
    column->addWidget(searchPanel_);
    return left;
}

QLabel* TMainBrowserForm::AddCount(QGridLayout* grid, const char* captionName, const char* valueName,
                                   const char* caption) {
    // The next row is the grid's row count. In the database panel the location label and the path
    // fill rows 0 and 1, so Groups goes to row 2 and Persons to row 3.
    const int row = grid->rowCount();
    // The grid must already be set on its panel, which becomes the parent of both labels.
    QWidget* panel = grid->parentWidget();
    grid->addWidget(NamedLabel(captionName, caption, panel), row, 0);
    // Nothing is counted until a view is read: a 0 would pass for a count.
    QLabel* value = NamedLabel(valueName, QString::fromUtf8(kUnreadCountText), panel);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, 1);
    // The database and group panels share this map, so value names must differ between them, as
    // AstrandTestsLabel and GAstrandTestsLabel do; a repeated name would replace the earlier
    // label.
    countLabels_[valueName] = value;
    return value;
}

QWidget* TMainBrowserForm::BuildInformationColumn() {
    scrollBox_ = new InformationColumn(this);
    scrollBox_->setObjectName("ScrollBox1");
    scrollBox_->setWidgetResizable(true);
    // Sideways scrolling is not needed, since InformationColumn asks for the full width of its
    // content.
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scrollBox_);
    auto* column = new QVBoxLayout(content);
    auto* image = new QLabel(content);
    image->setObjectName("DatabaseImage");
    image->setPixmap(QPixmap(":/icons/application.png"));
    image->setAlignment(Qt::AlignCenter);
    column->addWidget(image);
    typeLabel_ = NamedLabel("TypeLabel", "", content);
    typeLabel_->setAlignment(Qt::AlignCenter);
    column->addWidget(typeLabel_);

    databasePanel_ = new QWidget(content);
    databasePanel_->setObjectName("DatabasePanel");
    auto* db = new QGridLayout(databasePanel_);
    db->setContentsMargins(0, 0, 0, 0);
    db->addWidget(NamedLabel("DatabaseLocationLabel", "Location:", databasePanel_), 0, 0, 1, 2);
    // The whole path shows; the panel widens for it.
    databaseEdit_ = new ValueEdit(databasePanel_);
    databaseEdit_->setObjectName("DatabaseEdit");
    db->addWidget(databaseEdit_, 1, 0, 1, 2);
    AddCount(db, "DatabaseGroupsLabel", "GroupCountLabel", "Groups:");
    AddCount(db, "DatabasePersonsLabel", "PersonCountLabel", "Persons:");
    AddCount(db, "DatabaseTestsLabel", "TestCountLabel", "Tests:");
    AddCount(db, "DatabaseAstrandLabel", "AstrandTestsLabel", "Astrand:");
    AddCount(db, "DatabaseWHOLabel", "WHOTestsLabel", "WHO:");
    AddCount(db, "DatabaseYMCALabel", "YMCATestsLabel", "YMCA:");
    AddCount(db, "DatabaseCustomLabel", "CustomTestsLabel", "Custom:");
    AddCount(db, "DatabaseManualLabel", "ManualTestsLabel", "Manual:");
    AddCount(db, "DatabasePWCLabel", "PWCTestsLabel", "PWC:");
    AddCount(db, "DatabaseIncrementalLabel", "RampTestsLabel", "Incremental:");
    AddCount(db, "DatabaseZorqLabel", "ZorqTestsLabel", "Anaerobic:");
    column->addWidget(databasePanel_);

    groupPanel_ = new QWidget(content);
    groupPanel_->setObjectName("GroupPanel");
    auto* group = new QGridLayout(groupPanel_);
    group->setContentsMargins(0, 0, 0, 0);
    AddCount(group, "GroupPersonsLabel", "GPersonsCountLabel", "Persons:");
    AddCount(group, "GroupTestsLabel", "GTestsCountLabel", "Tests:");
    AddCount(group, "GroupAstrandLabel", "GAstrandTestsLabel", "Astrand:");
    AddCount(group, "GroupWHOLabel", "GWHOTestsLabel", "WHO:");
    AddCount(group, "GroupYMCALabel", "GYMCATestsLabel", "YMCA:");
    AddCount(group, "GroupCustomLabel", "GCustomTestsLabel", "Custom:");
    AddCount(group, "GroupManualLabel", "GManualTestsLabel", "Manual:");
    AddCount(group, "GroupPWCLabel", "GPWCTestsLabel", "PWC:");
    AddCount(group, "GroupIncrementalLabel", "GRampTestsLabel", "Incremental:");
    AddCount(group, "GroupZorqLabel", "GZorqTestsLabel", "Anaerobic:");
    column->addWidget(groupPanel_);

    personPanel_ = new QWidget(content);
    personPanel_->setObjectName("PersonPanel");
    auto* person = new QVBoxLayout(personPanel_);
    person->setContentsMargins(0, 0, 0, 0);
    testRadioGroup_ = new QGroupBox("Show", personPanel_);
    testRadioGroup_->setObjectName("TestRadioGroup");
    auto* items = new QVBoxLayout(testRadioGroup_);
    testRadioButtons_ = new QButtonGroup(testRadioGroup_);
    // The IDs 0 to 7 given here are the values ShowFilter returns, so the order of the buttons is
    // part of the filter's meaning. They get no caption here.
    for (int i = 0; i < 8; ++i) {
        auto* item = new QRadioButton(testRadioGroup_);
        item->setObjectName(QString("TestRadioGroupItem%1").arg(i));
        testRadioButtons_->addButton(item, i);
        items->addWidget(item);
    }
    testRadioButtons_->button(0)->setChecked(true);
    // idClicked reports the user's clicks and not setChecked, so checking a button in code does
    // not read the list again.
    connect(testRadioButtons_, &QButtonGroup::idClicked, this, Guarded([this] { TestRadioGroupClick(); }));
    person->addWidget(testRadioGroup_);
    column->addWidget(personPanel_);
    column->addStretch(1);
    // The three panels start hidden, since before the first selection there is nothing to count or
    // filter.
    databasePanel_->hide();
    groupPanel_->hide();
    personPanel_->hide();
    // The content has its layout before it is handed over, as QScrollArea requires; from here on
    // the scroll area owns it.
    scrollBox_->setWidget(content);
    return scrollBox_;
}

void TMainBrowserForm::BuildContentsList() {
    contentsView_ = new QTreeView(this);
    contentsView_->setObjectName("ContentsDrawTree");
    contents_ = new ContentsModel(contentsView_);
    // Brings the selection model and the header sections that the calls below rely on. Another
    // setModel later would replace the selection model and lose the selectionChanged connection.
    contentsView_->setModel(contents_);
    contentsView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    contentsView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    contentsView_->setIconSize(QSize(16, 16));
    contentsView_->setDragEnabled(true);
    // Folders stay open: nothing in the list can be collapsed.
    contentsView_->setItemsExpandable(false);
    QPalette colours = contentsView_->palette();
    colours.setColor(QPalette::Base, QColor(kListBackgroundRgb[0], kListBackgroundRgb[1], kListBackgroundRgb[2]));
    colours.setColor(QPalette::Text, Qt::black);
    contentsView_->setPalette(colours);
    QHeaderView* header = contentsView_->header();
    header->setSectionsClickable(true);
    header->setSectionsMovable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(false);
    const int widths[] = {190, 96, 130, 160};
    for (int i = 0; i < 4; ++i) header->resizeSection(i, widths[i]);
    // Column 1 takes whatever width the other columns leave, so the 96 set for it above does not
    // last. This needs the model in place, because the section must exist.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    // The signal passes the logical column, which stays the same when the user moves columns to
    // another place.
    connect(header, &QHeaderView::sectionClicked, this,
            Guarded([this](int column) { ContentsDrawTreeHeaderClick(column); }));
    connect(contentsView_, &QTreeView::doubleClicked, this, Guarded([this] { ContentsDrawTreeDblClick(); }));
    connect(contentsView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded([this] { ContentsDrawTreeChange(); }));
    contentsView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(contentsView_, &QWidget::customContextMenuRequested, this, Guarded([this](const QPoint& at) {
                // The menu is read from a property at the moment of the click, so the list can be
                // given another one at any time; while none is set, nothing pops up.
                if (QMenu* menu = contentsView_->property("popupMenu").value<QMenu*>())
                    menu->popup(contentsView_->viewport()->mapToGlobal(at));
            }));
    contentsView_->installEventFilter(this);
    // Keys arrive at the view itself and mouse events at its viewport, so the filter has to watch
    // both.
    contentsView_->viewport()->installEventFilter(this);
}

// An action added by its caption becomes a child of the menu, so findChild can get it by the
// object name set here. The menu itself is a child of the form, where PopupMenu looks.
QMenu* TMainBrowserForm::AddMenu(const char* name, std::initializer_list<std::pair<const char*, const char*>> items) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    for (const auto& [itemName, caption] : items) menu->addAction(caption)->setObjectName(itemName);
    return menu;
}

// Item names must stay distinct where captions repeat. Remove Group appears as RemoveGroupItem,
// RemoveGroup2Item and DBTreePopupRemoveGroupItem, so a search by name from the form finds the
// intended one.
void TMainBrowserForm::BuildMenus() {
    AddMenu("DatabasePopupMenu", {{"AddGroupItem", "Add Group"},
                                  {"RemoveGroupItem", "Remove Group"},
                                  {"AddGroupsTestToContainerItem", "Add Group's Tests to Container"}});
    AddMenu("GroupPopupMenu", {{"EditGroupItem", "Edit Group"},
                               {"RemoveGroup2Item", "Remove Group"},
                               {"AddPersonItem", "Add Person"},
                               {"RemovePersonItem", "Remove Person"},
                               {"AddPersonsTestsToContainerItem", "Add Person's Tests to Container"}});
    AddMenu("PersonPopupMenu", {{"AnalyzeTestItem", "Analyze Test"},
                                {"RemoveTestItem", "Remove Test"},
                                {"EditPersonItem", "Edit Person"},
                                {"RemovePerson2Item", "Remove Person"},
                                {"AddTestToContainerItem", "Add Test to Container"},
                                {"AddAllTestsToContainerItem", "Add All Tests to Container"}});
    AddMenu("ContainerPopupMenu", {{"AnalyzeMenuItem", "Analyze Test"},
                                   {"RemoveMenuItem", "Remove Test"},
                                   {"RemoveContainerMenuItem", "Remove Test from Container"},
                                   {"RemoveAllContainerMenuItem", "Remove All Tests from Container"}});
    AddMenu("DBOptionsPopupMenu", {{"DatabasePopupChangeItem", "Change Database"},
                                   {"DatabasePopupSynchronizeItem", "Synchronize"},
                                   {"DatabasePopupRefreshItem", "Refresh"},
                                   {"DatabasePopupImportItem", "Import Paradox Database"}});
    AddMenu("IXODBTreePopup", {{"DBTreePopupAddGroupItem", "Add Group"},
                               {"DBTreePopupEditGroupItem", "Edit Group"},
                               {"DBTreePopupRemoveGroupItem", "Remove Group"},
                               {"DBTreePopupAddPersonItem", "Add Person"},
                               {"DBTreePopupEditPersonItem", "Edit Person"},
                               {"DBTreePopupRemovePersonItem", "Remove Person"},
                               {"DBTreePopupAddGroupTestsItem", "Add group's tests to container"},
                               {"DBTreePopupAddPersonTestsItem", "Add person's tests to container"},
                               {"DBTreePopupClearRecycleBinItem", "Clear Recycle bin"},
                               {"DBTreePopupClearContainerItem", "Clear container"}});
    AddMenu("ComparePopupMenu", {});
}

// Null for a name that no menu has. The calls in RebuildDatabaseTree and MoreSpeedButtonClick use
// the result untested, so a renamed menu must be renamed there as well.
QMenu* TMainBrowserForm::PopupMenu(const char* name) const { return findChild<QMenu*>(name); }

// Replaces the whole tree widget and not just its nodes, so pointers to the old tree or its nodes
// must not be kept across this call. The hooks and the menu connection go with the old widget and
// are set anew.
void TMainBrowserForm::RebuildDatabaseTree(int groupId, int personId) {
    databaseEdit_->setText(QString::fromStdString(Settings::Instance().GetDatabasePath()));
    delete tree_;
    tree_ = new IXODBTreeView(leftPanel_, mainWindow_, [this](const TreeSelection& s) { ShowSelection(s); });
    // Index 1 lies between the database panel and the search panel; the stretch gives the tree the
    // spare height.
    static_cast<QVBoxLayout*>(leftPanel_->layout())->insertWidget(1, tree_, 1);
    // The tree gets the address of a member of this form, so the container keeps its entries while
    // trees are replaced.
    tree_->SetBrowserHooks(&container_, [this] { ShowRecycleBin(); });
    connect(tree_, &QWidget::customContextMenuRequested, this, Guarded([this](const QPoint& at) {
                // Runs before the menu opens, because it selects the clicked node and sets which
                // items are enabled and visible.
                IXODBTreePopupPopup(at);
                PopupMenu("IXODBTreePopup")->popup(tree_->viewport()->mapToGlobal(at));
            }));
    try {
        // Selecting a node calls ShowSelection while this method is still running, which is why
        // tree_ is assigned, placed and given its hooks first.
        tree_->Fill(groupId, personId);
    } catch (const IXODBError& error) {
        // A database that cannot be read leaves the browser nothing to work on, so the message is
        // followed by the end of the program.
        mainWindow_.Ui().ShowError(std::string(error.what()) + "\nApplication will Terminate.");
        mainWindow_.Ui().TerminateApplication();
    }
}

void TMainBrowserForm::MoreSpeedButtonClick() {
    // The button's position is relative to its parent, so the parent maps it to the screen. At
    // (120, 2) with a height of 24 the menu opens at (120, 26) of the parent, right below the
    // button.
    const QPoint corner(moreSpeedButton_->x(), moreSpeedButton_->y() + moreSpeedButton_->height());
    PopupMenu("DBOptionsPopupMenu")->popup(moreSpeedButton_->parentWidget()->mapToGlobal(corner));
}

// checkedId gives -1 when no button is checked, which becomes 0, the button checked at the start;
// a 3 stays 3.
int TMainBrowserForm::ShowFilter() const { return std::max(0, testRadioButtons_->checkedId()); }

void TMainBrowserForm::TestRadioGroupClick() {
    // The contents shown count before the selection, so the filter applies to the container while
    // its list is open. Otherwise a person must be selected; with the database root or a group
    // selected, the click changes nothing.
    if (contentsKind_ == ContentsKind::Container) {
        ShowContainer();
        return;
    }
    if (CIxoPerson* person = tree_->GetSelectedPerson()) ShowPerson(person);
}

// The container's entries last until the window closes; closeEvent comes through here before the
// base class handles the event.
void TMainBrowserForm::FormClose() { container_.Clear(); }

void TMainBrowserForm::closeEvent(QCloseEvent* event) {
    FormClose();
    MainBrowser::closeEvent(event);
}

void TMainBrowserForm::OnDataReloaded() {
    // Nothing of the previous load may be painted or compared again.
    contents_->Clear();
    // Both point into the previous load, so they are dropped along with the rows.
    shownGroup_ = nullptr;
    shownPerson_ = nullptr;
    // Unlike the list, the container is not cleared: its entries are matched with the new load.
    container_.Resolve(*GetDataManager());
    // The completion list points at persons of the previous load; a list still
    // waiting is built from the new load when it is first used.
    if (!quickSearchPending_) quickSearch_ = BuildQuickSearchList(*GetDataManager());
}

MainBrowser::Contents TMainBrowserForm::ShownContents() const {
    switch (contentsKind_) {
        case ContentsKind::Container: return Contents::Container;
        case ContentsKind::Group: return Contents::PersonsOfGroup;
        case ContentsKind::Person: return Contents::TestsOfPerson;
        // Takes in the remaining kinds, so this window does not answer with Contents::None, the
        // base class's default.
        default: return Contents::Groups;
    }
}

void TMainBrowserForm::IXODBTreePopupPopup(const QPoint& position) {
    // The order must match the arrays in TreePopupStates, since item i takes enabled[i] and
    // visible[i]; moving a name here would switch the wrong action.
    static const char* const kItems[kTreePopupItemCount] = {
        "DBTreePopupAddGroupItem",      "DBTreePopupEditGroupItem",      "DBTreePopupRemoveGroupItem",
        "DBTreePopupAddPersonItem",     "DBTreePopupEditPersonItem",     "DBTreePopupRemovePersonItem",
        "DBTreePopupAddGroupTestsItem", "DBTreePopupAddPersonTestsItem", "DBTreePopupClearRecycleBinItem",
        "DBTreePopupClearContainerItem"};
    QTreeWidgetItem* node = tree_->itemAt(position);
    std::optional<TreeNodeKind> kind;
    bool inRecycleBin = false;
    if (node) {
        // Selects the node under the mouse first, so a command chosen from the menu acts on the
        // node that was clicked. Over empty space the selection stays and the kind is left empty.
        tree_->setCurrentItem(node);
        kind = IXODBTreeView::KindOf(node);
        const CIxoGroup* group = tree_->GetSelectedGroup();
        // True for the bin itself and for a person in it, since GetSelectedGroup returns the group
        // of a selected person.
        inRecycleBin = group && group->IsRecycleBin();
    }
    const TreePopupStates states = TreePopupStatesFor(kind, inRecycleBin, contentsKind_ == ContentsKind::Container);
    QMenu* menu = PopupMenu("IXODBTreePopup");
    for (int i = 0; i < kTreePopupItemCount; ++i) {
        // Each name must exist in BuildMenus, for the action is used without a null test.
        QAction* item = menu->findChild<QAction*>(kItems[i]);
        // An unset entry leaves the action as it was, for instance as the last popup set it, while
        // an entry of false disables or hides it.
        if (states.enabled[i]) item->setEnabled(*states.enabled[i]);
        if (states.visible[i]) item->setVisible(*states.visible[i]);
    }
}
