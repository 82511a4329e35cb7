/*
 * Shows message boxes and opens web pages through one replaceable object. Callers go through
 * Current(), which looks at the installed pointer on every call, so a replacement or its removal
 * counts from the next call on.
 */
#include "service/ui/ServiceUiServices.h"

#include <QDesktopServices>

namespace {
ServiceUiServices* installed = nullptr;
}

QMessageBox::StandardButton ServiceUiServices::Message(QWidget* parent, QMessageBox::Icon icon,
                                                       const QString& caption, const QString& text,
                                                       QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void ServiceUiServices::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

ServiceUiServices& ServiceUiServices::Current() {
    static ServiceUiServices standard;
    return installed ? *installed : standard;
}

// The pointer is only borrowed, so the object must outlive its installation.
void ServiceUiServices::Install(ServiceUiServices* services) { installed = services; }
