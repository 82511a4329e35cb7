#pragma once
#include <QApplication>

// Shows an exception that escapes an event handler and carries on, so one
// failed action does not end the program.
class ServiceApplication : public QApplication {
public:
    ServiceApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows `message` as the program's error report.
void ShowProgramError(const QString& message);
