#pragma once
// Printing a window's report on the printer chosen for this run
// (CurrentPrinter, else the system's default), as the windows' Print does.
#include <functional>

#include "base/Report.h"

class QWidget;

// False when there is no such printer or it refused the job.
bool PrintOnCurrentPrinter(const report::Report& report);
// Prints the report `build` makes; false when building threw, there is no
// printer or it refused. The window then tells the user in its own words.
bool PrintBuiltReport(const std::function<report::Report()>& build);
// As PrintBuiltReport while a printer exists; without one the report opens
// in the preview under `owner`, whose Make PDF writes it to a file.
bool PrintOrPreviewBuiltReport(QWidget* owner, const std::function<report::Report()>& build);
