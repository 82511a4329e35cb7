/*
 * Connects the multi-ergometer controller to Qt. RunMultiErgometerTest packs one adapter per
 * service into a bundle and hands it to a new controller, whose Run decides whether a test starts.
 * The window factory keeps a plain pointer to the bar it made, so row panels created later can
 * dock into it. The main window adapters accept a null main window, and their calls then do
 * nothing. RaiseMultiErgometerTest finds a running test by searching the application's top-level
 * widgets, so no global pointer to the bar is needed.
 */
#include "multi/ui/MultiProgramServices.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <stdexcept>

#include "base/ui/MainWindowAccess.h"
#include "base/ui/ModalRunner.h"
#include "config/Settings.h"
#include "device/PortRegistry.h"
#include "exercise/frame/ui/AnalysisOpeners.h"
#include "exercise/frame/ui/AnalysisWindowOf.h"
#include "multi/MainMultiBikeCtrl.h"
#include "multi/ui/MultiSettingsForm.h"
#include "multi/ui/SeparateMultiForm.h"
#include "multi/ui/ShortMultiForm.h"

// The bar has to be created before any row panel, because CreatePanel docks rows into the
// remembered bar_.
MultiBar* QtMultiWindowFactory::CreateBar(MainMultiBikeCtrl& controller) {
    bar_ = new TMainMultiForm(controller);
    return bar_;
}

std::unique_ptr<MultiPanel> QtMultiWindowFactory::CreatePanel(SingleMultiTestCtrl& controller,
                                                              bool separateWindow, int index) {
    if (separateWindow) return std::make_unique<TSeparateMultiForm>(controller, clock_);
    auto row = std::make_unique<TShortMultiForm>(controller, index, clock_);
    // The bar only lays the row out; the returned unique_ptr is what the caller holds the panel
    // by.
    if (bar_) bar_->AddRow(row.get());
    return row;
}

std::vector<ScreenRect> QtMultiScreens::Monitors() const {
    std::vector<ScreenRect> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen leads so that index 0 means the primary one; it may be null here, and the
    // loop below drops it.
    std::vector<QScreen*> screens{primary};
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens.push_back(screen);
    for (QScreen* screen : screens) {
        if (!screen) continue;
        const QRect r = screen->geometry();
        monitors.push_back({r.x(), r.y(), r.width(), r.height()});
    }
    // Callers can rely on at least one rectangle, so index 0 is valid even when Qt reports no
    // screen.
    if (monitors.empty()) monitors.push_back({0, 0, 1024, 768});
    return monitors;
}

// The result indexes the list from Monitors(), whose order differs from Qt's own, so the screen is
// matched by its rectangle. With a primary at x 0 and the main window on a second screen at x
// 1920, the answer is 1.
int QtMultiScreens::MainWindowMonitor() const {
    if (!mainWindow_ || !mainWindow_->screen()) return 0;
    const QRect main = mainWindow_->screen()->geometry();
    const std::vector<ScreenRect> monitors = Monitors();
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i] == ScreenRect{main.x(), main.y(), main.width(), main.height()})
            return static_cast<int>(i);
    return 0;
}

// On cancel the caller's choice is left untouched.
bool QtMultiSettingsChoice::Ask(MultiChoice& choice) {
    TMultiSettingsForm form(ports_);
    if (RunModal(form) != QDialog::Accepted) return false;
    choice = form.Shown();
    return true;
}

QtMainWindowControl::QtMainWindowControl(MainWindowAccess* mainWindow)
    : mainWindow_(mainWindow), window_(mainWindow ? mainWindow->Window() : nullptr) {}

void QtMainWindowControl::Disable() {
    if (window_) window_->setEnabled(false);
}

void QtMainWindowControl::Enable() {
    if (window_) window_->setEnabled(true);
}

void QtMainWindowControl::Repaint() {
    if (window_) window_->repaint();
}

// Qt stacks override cursors, so each call with true needs one matching call with false.
void QtMainWindowControl::SetWaitCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void QtMainWindowControl::ResumeDeviceSearch() {
    if (mainWindow_) mainWindow_->ResumeDeviceSearch();
}

void QtMainWindowControl::ShowNewTests() {
    if (mainWindow_) mainWindow_->ShowNewTests();
}

void QtAnalysisOpener::Open(TestKind kind, int personId, int testId, bool metric) {
    if (!analysis_openers::ShowBelow(AnalysisWindowOf(kind),
                                     TestIds{static_cast<int>(kind), personId, testId}, metric, mainWindow_))
        throw std::runtime_error("the analysis window could not be built");
}

bool RaiseMultiErgometerTest() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* bar = qobject_cast<TMainMultiForm*>(window);
        if (!bar || !bar->Controller()) continue;
        // Clears only the minimised bit, so a maximised bar comes back maximised.
        bar->setWindowState(bar->windowState() & ~Qt::WindowMinimized);
        bar->show();
        bar->raise();
        bar->activateWindow();
        return true;
    }
    return false;
}

int RunMultiErgometerTest(WindowContext& context) {
    QWidget* main = context.mainWindow ? context.mainWindow->Window() : nullptr;
    MultiServices services;
    services.settings = std::make_unique<QtMultiSettingsChoice>(PortRegistry::Instance());
    services.windows = std::make_unique<QtMultiWindowFactory>();
    services.screens = std::make_unique<QtMultiScreens>(main);
    services.mainWindow = std::make_unique<QtMainWindowControl>(context.mainWindow);
    services.analysis = std::make_unique<QtAnalysisOpener>(context.mainWindow);
    auto controller = std::make_unique<MainMultiBikeCtrl>(std::move(services));
    // The unique_ptr still owns the controller here, so a false result or an exception destroys it
    // along with its services.
    if (!controller->Run()) return QDialog::Rejected;
    // The bar owns the test from here on.
    static_cast<void>(controller.release());
    return QDialog::Accepted;
}
