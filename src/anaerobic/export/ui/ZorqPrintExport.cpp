/*
 * Turns on the main window's Print and Export and installs both callbacks for the given window,
 * each wrapped so that a standard exception ends as a message to the user. The callbacks are moved
 * into the handlers, which thus own them after this call returns.
 */
#include "anaerobic/export/ui/ZorqPrintExport.h"

#include <exception>

#include "base/UserPrompts.h"
#include "base/ui/MainWindowAccess.h"

void HandOverZorqPrintExport(MainWindowAccess& mainWindow, QWidget* window, std::function<void()> print,
                             std::function<bool()> exportData) {
    mainWindow.EnablePrintExport(true, true);
    mainWindow.SetPrintExportHandlers(
        window,
        [print = std::move(print)](QObject*) {
            try {
                print();
            } catch (const std::exception& e) {
                UserPrompts::Instance().ShowMessage(e.what());
            }
        },
        [exportData = std::move(exportData)] {
            try {
                return exportData();
            } catch (const std::exception& e) {
                UserPrompts::Instance().ShowMessage(e.what());
                // The handler must still return a result, and a failed export counts as false.
                return false;
            }
        });
}
