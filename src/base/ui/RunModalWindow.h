#pragma once
// The window factory's entry of a window that runs modally on the context it
// is given: `Window` is built as Window(context) and shown with its own event
// loop; the entry answers its result (QDialog::Accepted or Rejected).
#include "base/ui/WindowContext.h"

template <class Window>
int RunModalWindow(WindowContext& context) {
    Window window(context);
    return window.exec();
}
