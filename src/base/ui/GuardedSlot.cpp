#include "base/ui/GuardedSlot.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

#include "base/UserPrompts.h"

namespace guarded_slot {

namespace {

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

Handler& InstalledHandler() {
    static Handler handler;
    return handler;
}

// Without an application object nothing can show the box; ending here at least
// says what failed, where an exception unwinding through Qt would say nothing.
void Abort(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unhandled exception in a slot: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in a slot\n");
    }
    std::abort();
}

}  // namespace

void SetApplicationHandler(Handler handler) {
    std::lock_guard lock(HandlerMutex());
    InstalledHandler() = std::move(handler);
}

void HandToApplication(std::exception_ptr exception) {
    Handler handler;
    {
        std::lock_guard lock(HandlerMutex());
        handler = InstalledHandler();
    }
    if (handler)
        handler(exception);
    else
        Abort(exception);
}

void ShowAsMessage(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        UserPrompts::Instance().ShowMessage(e.what());
    } catch (...) {
        HandToApplication(std::current_exception());
    }
}

}  // namespace guarded_slot
