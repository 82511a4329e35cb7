/*
 * Every event passes through notify, so an exception from any handler on the GUI thread is caught
 * there and shown in a message box.
 */
#include "service/ui/ServiceApplication.h"

#include <exception>

#include "service/ui/ServiceUiServices.h"

ServiceApplication::ServiceApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(kServiceProgramTitle);
    setApplicationDisplayName(kServiceProgramTitle);
}

bool ServiceApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowProgramError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Something that is not a std::exception carries no text to show, so the message is empty.
        ShowProgramError(QString());
    }
    // The event is reported as not handled.
    return false;
}

void ShowProgramError(const QString& message) {
    ServiceUiServices::Current().Message(nullptr, QMessageBox::Critical, kServiceProgramTitle, message,
                                         QMessageBox::Ok);
}
