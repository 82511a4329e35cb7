#pragma once
// No exception may unwind through Qt's signal delivery: Qt leaves it
// undefined, and objects on its way are leaked. A slot that can throw is
// connected through Guarded (or runs in RunGuarded), which catches at the
// slot's own boundary and hands the exception to a handler: by default the
// application's, which shows the exception box.
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace guarded_slot {

using Handler = std::function<void(std::exception_ptr)>;

// The application object installs its handler for as long as it lives; an
// empty handler puts back the default, which writes the message and aborts.
void SetApplicationHandler(Handler handler);
void HandToApplication(std::exception_ptr exception);

// Shows what a std::exception says as a message the user confirms
// (UserPrompts) and hands anything else to the application: for commands
// whose failure the user reads and goes on, such as Print and Export.
void ShowAsMessage(std::exception_ptr exception);

}  // namespace guarded_slot

// Runs `slot`; what it throws goes to `handler`.
template <class F, class H>
void RunGuarded(F&& slot, H&& handler) {
    try {
        std::forward<F>(slot)();
    } catch (...) {
        std::forward<H>(handler)(std::current_exception());
    }
}

// Runs `slot`; what it throws goes to the application's handler.
template <class F>
void RunGuarded(F&& slot) {
    RunGuarded(std::forward<F>(slot), guarded_slot::HandToApplication);
}

// A functor for QObject::connect that runs `slot` guarded. It takes the
// arguments `slot` takes, so Qt passes it as many of the signal's as fit.
template <class F>
auto Guarded(F slot) {
    return [slot = std::move(slot)](auto&&... args) requires std::invocable<const F&, decltype(args)...> {
        RunGuarded([&] { std::invoke(slot, std::forward<decltype(args)>(args)...); });
    };
}

// A member function of `receiver` as a guarded slot.
template <class Receiver, class Owner, class... Args>
auto Guarded(Receiver* receiver, void (Owner::*slot)(Args...)) {
    return Guarded([receiver, slot](Args... args) { (receiver->*slot)(std::forward<Args>(args)...); });
}
