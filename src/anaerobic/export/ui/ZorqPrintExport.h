#pragma once
// How an anaerobic analysis window takes over the main window's Print and
// Export while it is active.
#include <functional>

class MainWindowAccess;
class QWidget;

// Enables both commands and makes `print` and `exportData` their handlers
// for `window`; anything they throw is shown once and the program goes on.
void HandOverZorqPrintExport(MainWindowAccess& mainWindow, QWidget* window, std::function<void()> print,
                             std::function<bool()> exportData);
