/*
 * Builds the button row of a dialog and wires both buttons; the row is a child of the dialog and
 * is deleted with it.
 */
#include "base/ui/DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "base/ui/GuardedSlot.h"

DialogButtons AddOkCancelButtons(QDialog* dialog, const char* okName, const char* cancelName, const QString& cancelText,
                                 std::function<void()> onOk) {
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName(okName);
    ok->setDefault(true);
    QPushButton* cancel = box->addButton(cancelText, QDialogButtonBox::RejectRole);
    cancel->setObjectName(cancelName);
    // The dialog is the connection's context, so onOk is no longer called once the dialog is
    // destroyed.
    QObject::connect(ok, &QPushButton::clicked, dialog, Guarded(std::move(onOk)));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {box, ok, cancel};
}
