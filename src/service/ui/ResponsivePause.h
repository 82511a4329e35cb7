#pragma once

// Exchanges with the ergometer run on the GUI thread. Installs a pause into
// ServiceTiming that keeps windows painting (no user input is handled) while it waits.
void InstallResponsivePauses();

// Lets pending paint and window-system events through, but no user input.
void ProcessPaintEvents();
