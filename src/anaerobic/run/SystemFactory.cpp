/*
 * Builds the run's parts, most of them through creators that can be swapped while the program
 * runs. What goes through a creator works on a copy taken under the lock, so the lock is free
 * again while the creator runs and the creator may itself call the factory. The thread manager and
 * the mutex are made directly and cannot be replaced.
 */
#include "anaerobic/run/SystemFactory.h"

#include <stdexcept>

#include "anaerobic/runframe/RecursiveMutex.h"
#include "anaerobic/runframe/ThreadAOManager.h"
#include "anaerobic/runframe/ThreadTimer.h"
#include "device/ComPortBInterface.h"

namespace {

template <class F>
const F& Required(const F& creator, const char* what) {
    // Calling an empty std::function would throw std::bad_function_call, which does not tell which
    // creator is missing.
    if (!creator) throw std::logic_error(std::string("no creator installed for the ") + what);
    return creator;
}

}  // namespace

SystemFactory::SystemFactory() : creators_(CoreCreators()) {}

SystemFactory& SystemFactory::Instance() {
    static SystemFactory factory;
    return factory;
}

SystemFactory::Creators SystemFactory::CoreCreators() {
    Creators c;
    c.timer = [](std::unique_ptr<Task>&& task, std::uint32_t intervalMs) -> std::unique_ptr<Timer> {
        return std::make_unique<ThreadTimer>(std::move(task), intervalMs);
    };
    c.bikeInterface = [] { return std::make_unique<ComPortBInterface>(); };
    return c;
}

void SystemFactory::SetCreators(Creators creators) {
    std::lock_guard lock(mutex_);
    creators_ = std::move(creators);
}

SystemFactory::Creators SystemFactory::GetCreators() const {
    std::lock_guard lock(mutex_);
    return creators_;
}

std::unique_ptr<ActiveObjectManager> SystemFactory::CreateActiveObjectManager() {
    return std::make_unique<ThreadAOManager>();
}

std::unique_ptr<Mutex> SystemFactory::CreateMutex() { return std::make_unique<RecursiveMutex>(); }

std::unique_ptr<Timer> SystemFactory::CreateTimer(std::unique_ptr<Task> task, std::uint32_t intervalMs) {
    const Creators c = GetCreators();
    if (c.timer) {
        try {
            return c.timer(std::move(task), intervalMs);
        } catch (...) {
            // The creator gets the task by rvalue reference, so a throw before the task was moved
            // out leaves it here for the fallback. A task already taken cannot be tried again, and
            // the error goes on to the caller.
            if (!c.fallbackTimer || !task) throw;
        }
    }
    return Required(c.fallbackTimer, "fallback timer")(std::move(task), intervalMs);
}

std::unique_ptr<TestView> SystemFactory::CreateTestView() {
    // The temporary copy of the creators lives to the end of this statement, so the reference from
    // Required stays valid during the call.
    return Required(GetCreators().testView, "test view")();
}

std::unique_ptr<TestUserInterface> SystemFactory::CreateTestUserInterface() {
    return Required(GetCreators().testUserInterface, "test user interface")();
}

std::unique_ptr<BikeInterface> SystemFactory::CreateBikeInterface() {
    return Required(GetCreators().bikeInterface, "bike link")();
}

bool SystemFactory::PostToGui(std::function<void()> work) {
    const Creators c = GetCreators();
    if (!c.postToGui) return false;
    c.postToGui(std::move(work));
    return true;
}

std::function<std::chrono::steady_clock::time_point()> SystemFactory::Clock() const {
    Creators c = GetCreators();
    if (c.clock) return std::move(c.clock);
    return [] { return std::chrono::steady_clock::now(); };
}
