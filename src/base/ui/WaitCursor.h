#pragma once
// The wait cursor over an operation: ended on every way out of it, or earlier
// by End(), before a box the operation shows or a window it opens.
#include <utility>

#include "base/ui/UiServices.h"

class WaitCursor {
public:
    explicit WaitCursor(UiServices& ui) : WaitCursor(&ui) {}
    // None without the services (a window opened without the main window).
    explicit WaitCursor(UiServices* ui) : ui_(ui) {
        if (ui_) ui_->BeginWaitCursor();
    }
    ~WaitCursor() { End(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void End() {
        if (UiServices* ui = std::exchange(ui_, nullptr)) ui->EndWaitCursor();
    }

private:
    UiServices* ui_;
};
