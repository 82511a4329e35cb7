/*
 * Sends exceptions from event delivery and from guarded slots to one replaceable handler, which at
 * first shows the message and ends the program.
 */
#include "app/ui/TesvalApplication.h"

#include <QIcon>

#include "base/ui/GuardedSlot.h"
#include "base/ui/UiServices.h"

TesvalApplication::TesvalApplication(int& argc, char** argv, UiServices& ui) : QApplication(argc, argv) {
    setApplicationName(UiServices::kApplicationTitle);
    setApplicationDisplayName(UiServices::kApplicationTitle);
    // `ui` is captured by reference, so it must outlive this handler.
    defaultHandler_ = [&ui](std::exception_ptr exception) {
        ui.ShowException(Message(exception));
        ui.TerminateApplication();
    };
    handler_ = defaultHandler_;
    // Reads handler_ at each call, so a handler installed later serves guarded slots too.
    guarded_slot::SetApplicationHandler([this](std::exception_ptr exception) { handler_(exception); });
}

// The registered lambda holds `this`, so it must go before the members do.
TesvalApplication::~TesvalApplication() { guarded_slot::SetApplicationHandler(nullptr); }

bool TesvalApplication::notify(QObject* receiver, QEvent* event) {
    return Deliver([&] { return QApplication::notify(receiver, event); }, handler_);
}

bool TesvalApplication::Deliver(const std::function<bool()>& deliver, const ExceptionHandler& handler) {
    try {
        return deliver();
    } catch (...) {
        // An exception thrown by the handler itself still leaves Deliver.
        handler(std::current_exception());
        return false;
    }
}

std::string TesvalApplication::Message(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}
