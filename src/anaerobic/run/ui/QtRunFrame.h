#pragma once

// Gives the anaerobic run its window side: the system factory then makes the
// Qt view and user interface (bound to the open run window) and, when no
// precise timer can be had, the GUI thread's timer. Called once at start-up,
// after the application object exists.
void InstallQtRunFrame();
