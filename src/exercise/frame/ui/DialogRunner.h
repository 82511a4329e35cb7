#pragma once
// Runs a modal dialog and answers its result. Windows that open dialogs take
// one, so tests can fill a dialog and close it instead of blocking in exec().
#include <QDialog>
#include <functional>

using DialogRunner = std::function<int(QDialog& dialog)>;

inline int RunDialogModally(QDialog& dialog) { return dialog.exec(); }
