#include "app/ui/TesvalMainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <vector>

#include "config/TextCtrl.h"
#include "app/ui/SelectionStatusPanel.h"
#include "app/ui/TesvalApplication.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/UiServices.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"
#include "device/DeviceSearch.h"
#include "multi/ui/MultiProgramServices.h"

// The icons live in the Qt layer's static library; nothing else would pull them into the program.
static void InitResources() { Q_INIT_RESOURCE(tesval); }

namespace {
const char* const kNoSelection = " - - - ";
}

TTesvalMainForm::TTesvalMainForm(Services services, QWidget* parent)
    : QMainWindow(parent), services_(services), groupText_(kNoSelection), personText_(kNoSelection) {
    InitResources();
    setObjectName("TesvalMainForm");
    setWindowTitle("Tesval R60E Analysis Software");
    setMinimumSize(680, 660);
    // A whole light palette, not just the white background: under a dark desktop
    // theme the menus, captions and status texts would otherwise be white on white.
    QPalette light(QColor(240, 240, 240));
    light.setColor(QPalette::Window, Qt::white);
    setPalette(light);
    setAutoFillBackground(true);

    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    setCentralWidget(new QWidget(this));

    connectionSearchTimer_.setInterval(1000);
    connect(&connectionSearchTimer_, &QTimer::timeout, this,
            Guarded(this, &TTesvalMainForm::ConnectionSearchTimerTimer));
    connectionSearchTimer_.start();
    triggerTimer_.setInterval(5000);
    connect(&triggerTimer_, &QTimer::timeout, this, Guarded(this, &TTesvalMainForm::TriggerTimerTimer));
}

TTesvalMainForm::~TTesvalMainForm() {
    StopDeviceSearch();
    DeleteOwnedWindows();
    if (auto* application = dynamic_cast<TesvalApplication*>(QCoreApplication::instance()))
        application->ResetExceptionHandler();
}

void TTesvalMainForm::DeleteOwnedWindows() {
    std::vector<QPointer<QWidget>> owned;
    for (QObject* child : children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isWindow()) owned.emplace_back(widget);
    // One window's going may take another with it or activate the next.
    for (const QPointer<QWidget>& window : owned) delete window.data();
    disconnect(printExportWindowGone_);
}

void TTesvalMainForm::closeEvent(QCloseEvent* event) {
    // A multi-ergometer test holds this window disabled, but the window
    // manager's close still reaches it: only the test's bar ends the test.
    if (RaiseMultiErgometerTest()) {
        event->ignore();
        return;
    }
    // The search thread must end before the window and what it uses go away.
    StopDeviceSearch();
    QMainWindow::closeEvent(event);
    // The program ends with its main window, whatever other windows are open.
    services_.ui.TerminateApplication();
}

void TTesvalMainForm::SetSelection(const CIxoGroup* group, const CIxoPerson* person) {
    selectedGroupId_ = group ? std::optional<int>(group->ID) : std::nullopt;
    selectedPersonId_ = person ? std::optional<int>(person->ID) : std::nullopt;
}

void TTesvalMainForm::SetSelectedGroupText(const std::string& text) { groupText_ = text; }

void TTesvalMainForm::SetSelectedPersonText(const std::string& text) { personText_ = text; }

void TTesvalMainForm::RefreshStatusBar() { statusPanel_->update(); }

void TTesvalMainForm::SetToolStates(const ToolButtonStates& states) {
    const auto apply = [](QWidget* control, const std::optional<bool>& enabled) {
        if (control && enabled) control->setEnabled(*enabled);
    };
    apply(Button("AddGroupToolButton"), states.addGroup);
    apply(Button("EditGroupToolButton"), states.editGroup);
    apply(Button("AddPersonToolButton"), states.addPerson);
    apply(Button("EditPersonToolButton"), states.editPerson);
    apply(Button("RemoveToolButton"), states.remove);
    apply(Button("CompareToolButton"), states.compare);
    apply(Button("AnalyseToolButton"), states.analyse);
    apply(Button("AerobicTestsToolButton"), states.aerobicTests);
    if (states.testMenu) Menu("TestMenu")->menuAction()->setEnabled(*states.testMenu);
}

SelectionPanelState TTesvalMainForm::StatusPanelState() const {
    SelectionPanelState state;
    state.groupText = groupText_;
    state.personText = personText_;
    if (const CIxoPerson* person = SelectedPerson()) {
        state.personSelected = true;
        state.sex = person->Sex;
    }
    state.online = online_;
    state.deviceText = deviceText_;
    return state;
}

void TTesvalMainForm::EnableDatabaseCommands(bool enabled) {
    if (!databaseActions_) {
        // A group, like the tool bar's widgets, disables its members without
        // forgetting the state each was given, shortcuts included.
        databaseActions_ = new QActionGroup(this);
        databaseActions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
        for (const char* name : {"FileDatabaseItem", "TestMenu", "AerobicTestPopup"}) {
            QMenu* menu = Menu(name);
            databaseActions_->addAction(menu->menuAction());
            for (QAction* item : menu->findChildren<QAction*>()) databaseActions_->addAction(item);
        }
    }
    databaseActions_->setEnabled(enabled);
    findChild<QToolBar*>("MainToolBar")->setEnabled(enabled);
}

void TTesvalMainForm::EnablePrintExport(bool print, bool exportData) {
    Item("PrintItem")->setEnabled(print);
    Button("PrintToolButton")->setEnabled(print);
    Item("ExportItem")->setEnabled(exportData);
    Button("ExportToolButton")->setEnabled(exportData);
}

void TTesvalMainForm::SetPrintExportHandlers(QWidget* window, PrintHandler print, ExportHandler exportData) {
    disconnect(printExportWindowGone_);
    printExportWindow_ = window;
    printHandler_ = std::move(print);
    exportHandler_ = std::move(exportData);
    printExportWindowGone_ = connect(window, &QObject::destroyed, this, Guarded([this] {
                                         printHandler_ = nullptr;
                                         exportHandler_ = nullptr;
                                         EnablePrintExport(false, false);
                                     }));
}

void TTesvalMainForm::PrintItemClick() {
    if (printExportWindow_ && printHandler_) printHandler_(sender());
}

void TTesvalMainForm::ExportItemClick() {
    if (!printExportWindow_ || !exportHandler_) return;
    if (exportHandler_())
        services_.ui.ShowWarning(TextCtrl::Instance().GetText("TesvalMainForm", "_ExportDataDone"));
}
