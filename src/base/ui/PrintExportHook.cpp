/*
 * Watches a window's events and hands its print and export functions to the main window on each
 * activation. The hook is a child of the window it filters, so it needs no other owner. Closing
 * only disables the commands; it does not take the handlers back.
 */
#include "base/ui/PrintExportHook.h"

#include <QEvent>
#include <QWidget>

#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"

PrintExportHook::PrintExportHook(QWidget& window, MainWindowAccess& mainWindow, Print print,
                                 Export exportData)
    : QObject(&window),
      window_(window),
      mainWindow_(mainWindow),
      print_(std::move(print)),
      export_(std::move(exportData)) {
    window.installEventFilter(this);
}

PrintExportHook* PrintExportHook::Install(QWidget& window, MainWindowAccess* mainWindow, Print print,
                                          Export exportData) {
    if (!mainWindow) return nullptr;
    return new PrintExportHook(window, *mainWindow, std::move(print), std::move(exportData));
}

PrintExportHook* PrintExportHook::InstallShowingFailures(QWidget& window, MainWindowAccess* mainWindow,
                                                         Print print, Export exportData) {
    return Install(
        window, mainWindow, [print = std::move(print)] { RunGuarded(print, guarded_slot::ShowAsMessage); },
        [exportData = std::move(exportData)] {
            // Stays false when exportData throws, since the assignment is then not reached.
            bool exported = false;
            RunGuarded([&] { exported = exportData(); }, guarded_slot::ShowAsMessage);
            return exported;
        });
}

void PrintExportHook::Activate() {
    mainWindow_.EnablePrintExport(static_cast<bool>(print_), static_cast<bool>(export_));
    MainWindowAccess::PrintHandler print;
    // Wrapped only when print_ is set: a lambda around an empty function would itself count as a
    // set handler. The sender argument is not needed here.
    if (print_) print = [this](QObject*) { print_(); };
    mainWindow_.SetPrintExportHandlers(&window_, std::move(print), export_);
}

void PrintExportHook::Deactivate() { mainWindow_.EnablePrintExport(false, false); }

bool PrintExportHook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::WindowActivate) RunGuarded([this] { Activate(); });
        if (event->type() == QEvent::Close) RunGuarded([this] { Deactivate(); });
    }
    // False lets the event go on to the window, so the hook observes without swallowing.
    return false;
}
