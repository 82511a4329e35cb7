#pragma once
// What a window that opens other windows of the main window needs of the
// window factory: the run of one entry. The settings dialog opens the port
// search and the inertia window through this, so the factory that holds the
// dialog's entry is the only one of the two to include the other.
#include "app/ui/AppWindow.h"
#include "base/ui/WindowContext.h"

class WindowRunner {
public:
    virtual ~WindowRunner() = default;

    // The entry's modal result (QDialog::Accepted or Rejected).
    virtual int Run(AppWindow window, WindowContext& context) const = 0;
};
