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
// The window the installed opener built, or null when none is installed or it
// threw; an opener that threw is told to the user with the window and the reason.
QWidget* Open(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow);
// Opens the window of a test just stored and shows it 72 px below its own
// place, so it does not cover the run window's; null as Open.
QWidget* ShowBelow(AnalysisWindow kind, const TestIds& test, bool metric, MainWindowAccess* mainWindow);

// Shows a new analysis window, not modal, `below` px lower than its default
// place. Default places cascade as the desktop's new windows do: the first
// at the left of the owner's client area below its menu and tool bars (or at
// the screen's corner without a shown owner), each next one a title bar
// lower and to the right, wrapping round before a title bar would leave the
// screen. A place is free again once its window is closed.
void ShowAtDefaultPlace(QWidget& window, int below = 72);

}  // namespace analysis_openers
