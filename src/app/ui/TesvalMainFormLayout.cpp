// The main window's menus, tool bar and status bar.
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/SelectionStatusPanel.h"
#include "app/ui/TesvalMainForm.h"
#include "app/ui/ToolIcons.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/WrapLayout.h"

namespace {

// Builds the menus, tool bar and status bar and gives the controls object names, by which Button,
// Item and Menu find them again. Clicks on entries and buttons run through RunCommand, which sends
// an exception to AppException. BuildMenus has to run before BuildToolBar, because a tool button
// takes its drop-down menu from there. The English captions set here hold until TranslateForm
// replaces those it covers. The flat or raised look is shared through toolBarFlat_, read when a
// button is made and applied to all of them when it changes.
void AddSeparator(QLayout* row) {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(48);
    // The line was made without a parent; adding it hands it to the widget the row's layout
    // belongs to.
    row->addWidget(line);
}

}  // namespace

// The row must already sit in a layout of the tool bar's panel, so that the new button joins the
// window's object tree and Button() can find it. The button is returned for further settings such
// as its tool tip. A null icon leaves it without one.
QToolButton* TTesvalMainForm::AddToolButton(QLayout* row, const char* name, const char* caption, const char* icon,
                                            void (TTesvalMainForm::*handler)()) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    if (icon) button->setIcon(ToolIcon(icon));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // At least the classic size; larger fonts widen it rather than cut the caption.
    button->setMinimumSize(85, 60);
    // Keeps the button at the size it asks for, above the minimum: a caption needing 110 pixels
    // gets 110, one needing 70 gets 85.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Takes the current look, so buttons made after toolBarFlat_ is set match it without a call to
    // SetToolBarFlat.
    button->setAutoRaise(toolBarFlat_);
    // The handler is captured by value, since the lambda outlives this call. Naming the window as
    // context ends the connection along with it.
    connect(button, &QToolButton::clicked, this, [this, handler] { RunCommand(handler); });
    row->addWidget(button);
    return button;
}

// The outermost guard of a command: exceptions must not leave a Qt slot into the event loop, so
// whatever the handler lets through goes to AppException. Handlers that use the lambda overload
// rethrow into this one.
void TTesvalMainForm::RunCommand(void (TTesvalMainForm::*handler)()) {
    RunGuarded([&] { (this->*handler)(); }, [this](std::exception_ptr e) { AppException(e); });
}

// The menu owns the new entry, which lets Item() find it from the window by name. Several entries
// may share one handler, and a null handler gives an entry that does nothing when chosen.
QAction* TTesvalMainForm::AddMenuItem(QMenu* menu, const char* name, const char* caption,
                                      void (TTesvalMainForm::*handler)()) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    if (handler) connect(item, &QAction::triggered, this, [this, handler] { RunCommand(handler); });
    return item;
}

QMenu* TTesvalMainForm::AddSubmenu(QMenu* menu, const char* name, const char* caption) {
    QMenu* submenu = menu->addMenu(QString::fromUtf8(caption));
    // The name goes on the menu, not on the action that opens it, so Menu() finds it and Item()
    // does not.
    submenu->setObjectName(name);
    return submenu;
}

// The object names must match those used in TranslateForm, which looks them up as plain strings: a
// renamed entry still compiles but is no longer found.
void TTesvalMainForm::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("TesvalMainMenu");

    auto* file = bar->addMenu("&File");
    file->setObjectName("FileMenu");
    QMenu* database = AddSubmenu(file, "FileDatabaseItem", "Database");
    AddMenuItem(database, "FileChangeItem", "Change", &TTesvalMainForm::FileChangeItemClick);
    AddMenuItem(database, "FileSynchronizeItem", "Sychronize", &TTesvalMainForm::FileSynchronizeItemClick);
    AddMenuItem(database, "FileImportItem", "Import Old Paradox Database", &TTesvalMainForm::FileImportItemClick);
    file->addSeparator();
    AddMenuItem(file, "FilePrintSetupItem", "P&rint Setup...", &TTesvalMainForm::FilePrintSetupItemClick);
    AddMenuItem(file, "FileSettingsItem", "&Settings", &TTesvalMainForm::FileSettingsItemClick);
    // Printing and exporting start disabled here, and so do their tool buttons in BuildToolBar;
    // the two places belong together.
    AddMenuItem(file, "PrintItem", "&Print", &TTesvalMainForm::PrintItemClick)->setEnabled(false);
    AddMenuItem(file, "ExportItem", "&Export", &TTesvalMainForm::ExportItemClick)->setEnabled(false);
    file->addSeparator();
    AddMenuItem(file, "FileExitItem", "E&xit", &TTesvalMainForm::FileExitItemClick);

    auto* test = bar->addMenu("&Test");
    test->setObjectName("TestMenu");
    QMenu* r60 = AddSubmenu(test, "TesvalR60ETestMenu", "Tesval R30E/R60E");
    struct TestItem {
        const char* name;
        const char* caption;
        void (TTesvalMainForm::*handler)();
        Qt::Key key;
    };
    // One row for each test, so that name, caption, handler and key stay together. In a caption,
    // "&" marks the letter that follows as the access key, which for Åstrand is the "s".
    const TestItem testItems[] = {
        {"TestAstrandItem", "\xC3\x85&strand...", &TTesvalMainForm::TestAstrandItemClick, Qt::Key_F4},
        {"TestWhoItem", "&WHO...", &TTesvalMainForm::TestWhoItemClick, Qt::Key_F5},
        {"TestYMCAItem", "&YMCA...", &TTesvalMainForm::TestYMCAItemClick, Qt::Key_F6},
        {"TestCustomItem", "&Custom...", &TTesvalMainForm::TestCustomItemClick, Qt::Key_F7},
        {"TestManualItem", "&Manual...", &TTesvalMainForm::TestManualItemClick, Qt::Key_F8},
        {"TestPCWItem", "&PCW", &TTesvalMainForm::TestPCWItemClick, Qt::Key_F9},
        {"TestIncrementalItem", "&Incremental", &TTesvalMainForm::TestIncrementalItemClick, Qt::Key_F10},
    };
    // Just these entries get the keys F4 to F10. The aerobic popup repeats the handlers without
    // keys, because Qt treats a key shared by two active actions as ambiguous and triggers
    // neither.
    for (const TestItem& t : testItems) AddMenuItem(r60, t.name, t.caption, t.handler)->setShortcut(t.key);
    r60->addSeparator();
    AddMenuItem(r60, "TestAddManuallyItem", "A&dd Manually...", &TTesvalMainForm::TestAddManuallyItemClick);
    AddMenuItem(r60, "IncrementalProtocolsMenuItem", "Incremental Protocols",
                &TTesvalMainForm::IncrementalProtocolsMenuItemClick);
    QMenu* r20 = AddSubmenu(test, "TesvalR20ETestMenu", "Tesval R10E/R20E");
    AddMenuItem(r20, "TesvalR20AstrandMenuItem", "\xC3\x85strand", &TTesvalMainForm::TesvalR20AstrandMenuItemClick);
    AddMenuItem(r20, "TesvalR20WhoTestMenuItem", "WHO", &TTesvalMainForm::TesvalR20WhoTestMenuItemClick);
    AddMenuItem(r20, "TesvalR20YmcaMenuItem", "YMCA", &TTesvalMainForm::TesvalR20YmcaMenuItemClick);
    QMenu* r40 = AddSubmenu(test, "TesvalR40ETestMenu", "Tesval R40E");
    AddMenuItem(r40, "TesvalR40EMenuItem", "Start", &TTesvalMainForm::TesvalR40EMenuItemClick);
    // Hides the entry that opens the submenu; hiding the QMenu itself would not remove it. The
    // items inside still exist, so TranslateForm can look them up.
    r40->menuAction()->setVisible(false);
    QMenu* r50 = AddSubmenu(test, "TesvalR50ETestMenu", "Tesval Apexa R50E");
    AddMenuItem(r50, "AnaerobicMenuItem", "Start", &TTesvalMainForm::AnaerobicTestToolButtonClick);
    r50->menuAction()->setVisible(false);

    auto* device = bar->addMenu("&Tesval Pulsaro");
    device->setObjectName("TesvalMenu");
    AddMenuItem(device, "CalibrateMenuItem", "Check &Calibration...", &TTesvalMainForm::CalibrateMenuItemClick);
    AddMenuItem(device, "TerminalMenuItem", "&Terminal...", &TTesvalMainForm::TerminalMenuItemClick);
    AddMenuItem(device, "CmdTypeItem", "C&ommand Type...", &TTesvalMainForm::CmdTypeItemClick);
    AddMenuItem(device, "ServiceProgramMenuItem", "&Service Program...",
                &TTesvalMainForm::ServiceProgramMenuItemClick);

    auto* support = bar->addMenu("Support");
    support->setObjectName("SupportMenuItem");
    AddMenuItem(support, "LaunchSupportMenuItem", "Launch Software Support",
                &TTesvalMainForm::LaunchSupportMenuItemClick);

    auto* help = bar->addMenu("&Help");
    help->setObjectName("HelpMenu");
    AddMenuItem(help, "HelpContentsItem", "&Contents", &TTesvalMainForm::HelpContentsItemClick);
    help->addSeparator();
    AddMenuItem(help, "HelpAboutItem", "&About...", &TTesvalMainForm::HelpAboutItemClick);

    // Belongs to no menu bar, so the window is its parent; that also lets Menu() find it when the
    // tool bar is right-clicked.
    auto* toolBarPopup = new QMenu(this);
    toolBarPopup->setObjectName("ToolBarPopupMenu");
    AddMenuItem(toolBarPopup, "NormalButtonsItem", "&Normal Buttons", &TTesvalMainForm::NormalButtonsItemClick)
        ->setCheckable(true);
    AddMenuItem(toolBarPopup, "FlatButtonsItem", "&Flat Buttons", &TTesvalMainForm::FlatButtonsItemClick)
        ->setCheckable(true);
    // The marks are set on each opening, as the look may have changed since the last one.
    connect(toolBarPopup, &QMenu::aboutToShow, this, Guarded(this, &TTesvalMainForm::ToolBarPopupMenuPopup));

    // The drop-down of the aerobic button. Its entries run the same handlers as the Test menu, and
    // these store the kind, so choosing one also changes the button's caption and icon.
    auto* aerobic = new QMenu(this);
    aerobic->setObjectName("AerobicTestPopup");
    AddMenuItem(aerobic, "AerobicAstrandMenuItem", "\xC3\x85strand", &TTesvalMainForm::TestAstrandItemClick);
    AddMenuItem(aerobic, "AerobicWHOMenuItem", "WHO", &TTesvalMainForm::TestWhoItemClick);
    AddMenuItem(aerobic, "AerobicYMCAMenuItem", "YMCA", &TTesvalMainForm::TestYMCAItemClick);
    AddMenuItem(aerobic, "AerobicCustomMenuItem", "Custom", &TTesvalMainForm::TestCustomItemClick);
    AddMenuItem(aerobic, "AerobicManualMenuItem", "Manual", &TTesvalMainForm::TestManualItemClick);
    AddMenuItem(aerobic, "AerobicPWCMenuItem", "PWC", &TTesvalMainForm::TestPCWItemClick);
    AddMenuItem(aerobic, "AerobicIncrementalMenuItem", "Incremental", &TTesvalMainForm::TestIncrementalItemClick);
}

// Needs BuildMenus to have run. It creates the rows first, fills them, and puts the finished panel
// into the tool bar last.
void TTesvalMainForm::BuildToolBar() {
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName("MainToolBar");
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    // Makes Qt send the signal connected below. With the default policy a right click would reach
    // the main window's own popup, which can hide tool bars.
    toolBar->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the tool bar's coordinates, while popup() expects screen
    // coordinates.
    connect(toolBar, &QWidget::customContextMenuRequested, this, Guarded([this, toolBar](const QPoint& at) {
                Menu("ToolBarPopupMenu")->popup(toolBar->mapToGlobal(at));
            }));
    addToolBar(Qt::TopToolBarArea, toolBar);

    // Two rows that wrap where the window is too narrow for them, so every button stays reachable.
    auto* rows = new WrappingPanel(toolBar);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* first = new WrapLayout;
    auto* second = new WrapLayout;
    // Must come before the first AddToolButton: a layout gives its widgets a parent only once it
    // belongs to a widget itself. Otherwise the lookups by name further down would find nothing.
    for (WrapLayout* row : {first, second}) column->addLayout(row);

    using F = TTesvalMainForm;
    AddToolButton(first, "HomeToolButton", "Home", "home", &F::HomeToolButtonClick);
    AddToolButton(first, "AddGroupToolButton", "Add Group", "add_group", &F::AddGroupToolButtonClick)
        ->setToolTip("Add new group");
    AddToolButton(first, "EditGroupToolButton", "Edit Group", "edit_group", &F::EditGroupToolButtonClick)
        ->setToolTip("Edit current selected group");
    AddSeparator(first);
    AddToolButton(first, "AddPersonToolButton", "Add Person", "add_person", &F::AddPersonToolButtonClick)
        ->setToolTip("Add new person to selected group");
    AddToolButton(first, "EditPersonToolButton", "Edit Person", "edit_person", &F::EditPersonToolButtonClick)
        ->setToolTip("Edit current selected person");
    AddSeparator(first);
    AddToolButton(first, "RemoveToolButton", "Remove", "remove", &F::RemoveToolButtonClick)
        ->setToolTip("Remove selected object");
    // Uses the menu entry's handler, as Export does, so button and menu act alike.
    AddToolButton(first, "PrintToolButton", "Print", "print", &F::PrintItemClick)->setToolTip("Print Report");
    AddToolButton(first, "ExportToolButton", "Export", "export", &F::ExportItemClick)->setToolTip("Export Data");
    AddToolButton(first, "AnalyseToolButton", "Analyze", "analyze", &F::AnalyseToolButtonClick)
        ->setToolTip("Analyze selected test");
    // Hidden but still created, because TranslateForm looks it up and uses the result.
    AddToolButton(first, "AnaerobicTestToolButton", "Anaerobic Test", "anaerobic", &F::AnaerobicTestToolButtonClick)
        ->setVisible(false);
    AddToolButton(first, "CompareToolButton", "Compare", "compare", &F::CompareToolButtonClick)
        ->setToolTip("Compare tests available from current selected object");

    AddToolButton(second, "AstrandToolButton", "\xC3\x85strand", "test_2", &F::TestAstrandItemClick)
        ->setToolTip(QString::fromUtf8("\xC3\x85strand Test"));
    AddToolButton(second, "WHOToolButton", "WHO", "test_3", &F::TestWhoItemClick)->setToolTip("WHO Test");
    AddToolButton(second, "YMCAToolButton", "YMCA", "test_4", &F::TestYMCAItemClick)->setToolTip("YMCA Test");
    AddToolButton(second, "CustomToolButton", "Custom", "test_5", &F::TestCustomItemClick)->setToolTip("Custom Test");
    AddToolButton(second, "ManualGroupToolButton", "Manual", "test_6", &F::TestManualItemClick)
        ->setToolTip("Manual Test");
    AddToolButton(second, "PWCToolButton", "PWC", "test_7", &F::TestPCWItemClick)->setToolTip("PWC Test");
    AddToolButton(second, "RampToolButton", "Incremental", "test_17", &F::RampToolButtonClick);
    // Made without an icon: UpdateAerobicTestsButton sets both icon and caption from the last
    // test. Until then the caption here names no test.
    QToolButton* aerobic =
        AddToolButton(second, "AerobicTestsToolButton", "Aerobic Tests", nullptr, &F::AerobicTestsToolButtonClick);
    aerobic->setMenu(Menu("AerobicTestPopup"));
    // Splits the button: the arrow opens the popup, while the main part sends the click that
    // repeats the last kind of test.
    aerobic->setPopupMode(QToolButton::MenuButtonPopup);
    aerobic->setVisible(false);
    QToolButton* multi = AddToolButton(second, "MultiToolButton", "Multi", "multi", &F::MultiToolButtonClick);
    // TranslateForm shows and enables this button, so this state lasts only until the first
    // translation.
    multi->setEnabled(false);
    multi->setVisible(false);

    // These start disabled, while Home and Add Group can be used at once. The lookup works before
    // the panel is added to the tool bar, since the panel was created as its child.
    for (const char* name : {"EditGroupToolButton", "AddPersonToolButton", "EditPersonToolButton", "RemoveToolButton",
                             "PrintToolButton", "ExportToolButton", "AnalyseToolButton", "CompareToolButton"})
        Button(name)->setEnabled(false);
    toolBar->addWidget(rows);
}

// Sets statusText_, which TranslateForm writes to without a check, so this has to run before the
// first translation.
void TTesvalMainForm::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("MainStatusBar");
    bar->setFixedHeight(30);
    bar->setSizeGripEnabled(false);
    statusText_ = new QLabel(" Database Selection:", bar);
    statusText_->setObjectName("StatusPanel0");
    // Wide enough for its text in the platform font, at least as wide as designed.
    statusText_->setMinimumWidth(110);
    bar->addWidget(statusText_);
    // The panel gets a function rather than a value, so it can ask for the state current at the
    // time.
    statusPanel_ = new SelectionStatusPanel([this] { return StatusPanelState(); }, bar);
    // The stretch of 1 gives the panel the width left over; the label, added without one, keeps to
    // what it needs.
    bar->addWidget(statusPanel_, 1);
}

// Searches the window's whole object tree and returns null when no tool button has the name. Many
// callers use the result unchecked, so names have to stay unique and in step with BuildToolBar.
QToolButton* TTesvalMainForm::Button(const char* name) const { return findChild<QToolButton*>(name); }

// Matches by type as well as by name: a submenu's name gives null here.
QAction* TTesvalMainForm::Item(const char* name) const { return findChild<QAction*>(name); }

QMenu* TTesvalMainForm::Menu(const char* name) const { return findChild<QMenu*>(name); }

void TTesvalMainForm::SetToolBarFlat(bool flat) {
    // Stored as well as applied, because the popup's marks and later buttons read it. The tool bar
    // must exist by now, as it is looked up by name and used at once.
    toolBarFlat_ = flat;
    for (QToolButton* button : findChild<QToolBar*>("MainToolBar")->findChildren<QToolButton*>())
        button->setAutoRaise(flat);
}
