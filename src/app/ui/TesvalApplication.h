#pragma once
// The program's application object. An exception that leaves an event handler
// reaches the installed handler instead of ending the process in Qt's code;
// the main window installs its own during start-up.
#include <QApplication>
#include <exception>
#include <functional>
#include <string>

class UiServices;

class TesvalApplication : public QApplication {
public:
    using ExceptionHandler = std::function<void(std::exception_ptr)>;

    // Until a handler is installed an exception is shown with `ui` and ends the program.
    // Guarded slots hand their exceptions to the same handler while the object lives.
    TesvalApplication(int& argc, char** argv, UiServices& ui);
    ~TesvalApplication() override;

    void SetExceptionHandler(ExceptionHandler handler) { handler_ = std::move(handler); }
    // Back to showing the exception and ending the program.
    void ResetExceptionHandler() { handler_ = defaultHandler_; }
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs `deliver`; an exception it throws goes to `handler` and the event
    // counts as not handled.
    static bool Deliver(const std::function<bool()>& deliver, const ExceptionHandler& handler);
    // The text of the exception box for an exception.
    static std::string Message(std::exception_ptr exception);

private:
    ExceptionHandler defaultHandler_;
    ExceptionHandler handler_;
};
