/*
 * Escape and the window's close button do nothing while ExchangeRunning() is true; accept() is not
 * held back.
 */
#include "service/ui/ExchangeDialog.h"

#include <QCloseEvent>

void ExchangeDialog::reject() {
    if (!ExchangeRunning()) QDialog::reject();
}

void ExchangeDialog::closeEvent(QCloseEvent* event) {
    if (ExchangeRunning())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
