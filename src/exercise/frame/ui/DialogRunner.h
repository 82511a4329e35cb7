#pragma once
// Runs a modal dialog and answers its result. Windows that open dialogs take
// one, so tests can fill a dialog and close it instead of blocking in exec().
#include <QDialog>
#include <functional>

#include "base/ui/NormalCursorWhileAsking.h"

using DialogRunner = std::function<int(QDialog& dialog)>;

// The program's runner: the dialog waits for the user with the normal cursor, as a box does.
inline int RunDialogModally(QDialog& dialog) { return ExecWithNormalCursor(dialog); }
