// The main window's captions, the aerobic-tests button and the welcome window.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "app/ui/TesvalMainForm.h"
#include "app/ui/ToolIcons.h"
#include "base/ui/Translate.h"

namespace {

// Fills the main window with texts from TextCtrl and opens the welcome window. TranslateForm finds
// the controls by object name and uses them unchecked, so the menus, tool bar and status bar must
// be built first. It can run again, as it does after accepted settings. UpdateAerobicTestsButton
// derives one button's caption and icon from the stored last test, and the button's click handler
// later reads that caption back. Painting drives the rest: the first paint queues a pending open,
// and each paint asks FormPaint whether the welcome window is due.
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

void TTesvalMainForm::TranslateForm() {
    const TextCtrl& texts = TextCtrl::Instance();
    setWindowTitle(Text(texts.GetText("TesvalMainForm", "Caption")));

    Button("AddGroupToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_AddGroupHint")));
    Button("EditGroupToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_EditGroupHint")));
    Button("AddPersonToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_AddPersonHint")));
    Button("EditPersonToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_EditPersonHint")));
    Button("RemoveToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_RemoveHint")));
    Button("PrintToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_PrintHint")));
    Button("ExportToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_ExportHint")));
    Button("AnalyseToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_AnalyzeHint")));
    Button("CompareToolButton")->setToolTip(Text(texts.GetText("TesvalMainForm", "_CompareHint")));

    // AerobicTestsToolButton is left out here because its caption follows the last test kind, not
    // a fixed text.
    for (const char* name :
         {"AddGroupToolButton", "EditGroupToolButton", "AddPersonToolButton", "EditPersonToolButton", "RemoveToolButton",
          "PrintToolButton", "ExportToolButton", "AnalyseToolButton", "CompareToolButton", "AstrandToolButton",
          "WHOToolButton", "YMCAToolButton", "CustomToolButton", "ManualGroupToolButton", "PWCToolButton",
          "RampToolButton", "MultiToolButton"})
        TranslateControl("TesvalMainForm", Button(name));

    for (const char* name : {"FileMenu", "FileDatabaseItem", "FileChangeItem", "FileSynchronizeItem", "FileImportItem",
                             "FilePrintSetupItem", "FileSettingsItem", "PrintItem", "ExportItem", "FileExitItem",
                             "TestMenu", "TestAstrandItem", "TestWhoItem", "TestYMCAItem", "TestCustomItem",
                             "TestManualItem", "TestPCWItem", "TestIncrementalItem", "TestAddManuallyItem",
                             "IncrementalProtocolsMenuItem", "TesvalMenu", "CalibrateMenuItem", "TerminalMenuItem",
                             "CmdTypeItem", "ServiceProgramMenuItem", "HelpMenu", "HelpContentsItem", "HelpAboutItem",
                             "TesvalR40EMenuItem", "AnaerobicMenuItem"}) {
        // The list mixes submenus and plain entries. Menu() finds only a QMenu, so "FileMenu"
        // takes this branch, while "FileChangeItem" gives null here and is looked up as a QAction.
        if (QMenu* menu = Menu(name))
            TranslateMenuItem("TesvalMainForm", menu);
        else
            TranslateMenuItem("TesvalMainForm", Item(name));
    }

    TranslateControl("TesvalMainForm", Button("AnaerobicTestToolButton"));
    TranslateControl("TesvalMainForm", Button("HomeToolButton"));
    TranslateMenuItem("TesvalMainForm", Menu("SupportMenuItem"));
    TranslateMenuItem("TesvalMainForm", Item("LaunchSupportMenuItem"));

    statusText_->setText(Text(texts.GetText("TesvalMainForm", "_MainStatusBarDatabaseSelection")));

    // BuildToolBar leaves this button hidden and disabled; from the first translation on it can be
    // used.
    QToolButton* multi = Button("MultiToolButton");
    multi->setVisible(true);
    multi->setEnabled(true);

    // Has to follow a language change: a caption left in the old language would match no text in
    // AerobicTestsToolButtonClick, and the click would do nothing.
    UpdateAerobicTestsButton();

    Item("AerobicIncrementalMenuItem")->setText(Text(texts.GetText("TesvalMainForm", "_Incremental")));
    Item("AerobicCustomMenuItem")->setText(Text(texts.GetText("TesvalMainForm", "_Custom")));
    Item("AerobicManualMenuItem")->setText(Text(texts.GetText("TesvalMainForm", "_Manual")));
}

// The caption set here is more than a label, since AerobicTestsToolButtonClick chooses the test by
// comparing it. A new test kind needs a case here and a matching branch there.
void TTesvalMainForm::UpdateAerobicTestsButton() {
    Settings& settings = Settings::Instance();
    QString caption;
    switch (static_cast<LastTest>(settings.LastTestType)) {
        // The two escaped bytes are the UTF-8 form of Å. The escape ends at the "s", which is no
        // hex digit.
        case LastTest::Astrand: caption = QString::fromUtf8("\xC3\x85strand"); break;
        case LastTest::WHO: caption = "WHO"; break;
        case LastTest::YMCA: caption = "YMCA"; break;
        case LastTest::Custom:
            caption = Text(TextCtrl::Instance().GetText("TesvalMainForm", "_Custom"));
            break;
        case LastTest::Manual:
            caption = Text(TextCtrl::Instance().GetText("TesvalMainForm", "_Manual"));
            break;
        case LastTest::PWC: caption = "PWC"; break;
        case LastTest::Incremental:
            caption = Text(TextCtrl::Instance().GetText("TesvalMainForm", "_Incremental"));
            break;
        default:
            caption = QString::fromUtf8("\xC3\x85strand");
            // A stored number outside the known kinds is replaced as well as shown as Åstrand, so
            // the icon below is not looked up under the unknown number.
            settings.SetLastTestType(LastTest::Astrand);
    }
    QToolButton* button = Button("AerobicTestsToolButton");
    button->setText(caption);
    // The icon name comes from the stored number: 3 gives "test_3", the icon the WHO button also
    // uses.
    button->setIcon(ToolIcon("test_" + QString::number(settings.LastTestType)));
}

void TTesvalMainForm::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!framePainted_) {
        framePainted_ = true;
        // Queued: the open starts once this frame is drawn and flushed.
        if (openPending_)
            QMetaObject::invokeMethod(this, &TTesvalMainForm::OpenWhenFramePainted, Qt::QueuedConnection);
    }
    // Asked on each paint, not just the first, because the database may still be loading at the
    // first one.
    FormPaint();
}

void TTesvalMainForm::FormPaint() {
    // The welcome window offers what needs the database: it waits while a start loads it, and a
    // start that failed ends without it.
    if (welcomeShown_ || !Settings::Instance().WelcomingScreen || databaseLoading_ ||
        startResult_ == StartupOutcome::Terminate)
        return;
    // Set before the window runs: if the main window is painted again meanwhile, FormPaint returns
    // early instead of opening a second one.
    welcomeShown_ = true;
    WindowContext context;
    context.mainWindow = this;
    // Owned by the main window, the welcome window stays in front of it, also when maximised.
    context.owner = this;
    services_.windows.Run(AppWindow::Welcome, context);
}
