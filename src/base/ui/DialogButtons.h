#pragma once
// The OK and cancel buttons at the foot of a dialog, named for translation.
#include <QString>
#include <functional>

class QDialog;
class QDialogButtonBox;
class QPushButton;

struct DialogButtons {
    QDialogButtonBox* box;
    QPushButton* ok;
    QPushButton* cancel;
};

// OK is the default button and runs `onOk` (which accepts the dialog when it
// is done); the cancel button, captioned `cancelText`, rejects the dialog.
DialogButtons AddOkCancelButtons(QDialog* dialog, const char* okName, const char* cancelName, const QString& cancelText,
                                 std::function<void()> onOk);
