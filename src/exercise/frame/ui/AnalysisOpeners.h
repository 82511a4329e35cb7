#pragma once
// How a run window opens the analysis window of the test it has just stored.
// The run windows lie below the analysis windows' registration, so the
// window factory installs an opener per kind at the program's start (through
// the builders it registered); a run window whose kind has none installed
// offers no analysis (Open answers null).
#include <functional>

#include "base/ui/WindowContext.h"

class MainWindowAccess;
class QWidget;

namespace analysis_openers {

// Builds the window (not shown yet) for the stored test; `mainWindow` (may be
// null) is the main window the analysis window reports to and lies above.
using Opener = std::function<QWidget*(const TestIds& test, bool metric, MainWindowAccess* mainWindow)>;

// An empty opener uninstalls.
void Install(AnalysisWindow kind, Opener opener);
// The window the installed opener built, or null when none is installed or it threw.
QWidget* Open(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow);
// Opens the window of a test just stored and shows it 72 px below its own
// place, so it does not cover the run window's; null as Open.
QWidget* ShowBelow(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow);

}  // namespace analysis_openers
