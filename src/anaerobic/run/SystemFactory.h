#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "anaerobic/run/TestUserInterface.h"
#include "anaerobic/run/TestView.h"
#include "anaerobic/runframe/ActiveObjectManager.h"
#include "anaerobic/runframe/Mutex.h"
#include "anaerobic/runframe/Task.h"
#include "anaerobic/runframe/Timer.h"
#include "device/BikeInterface.h"

// The one place that chooses what the anaerobic run is built of: its timers,
// locks, thread manager, bike link and window-side observers. Everything it
// makes belongs to the caller.
//
// The core knows no window: the program installs the creators of the view,
// the user interface and the fallback timer at start-up (the Qt layer's
// install function), and tests install fakes.
class SystemFactory {
public:
    struct Creators {
        // The precise timer; may throw from its constructor (the task then stays
        // with the caller), and the fallback is made instead.
        std::function<std::unique_ptr<Timer>(std::unique_ptr<Task>&& task, std::uint32_t intervalMs)> timer;
        std::function<std::unique_ptr<Timer>(std::unique_ptr<Task>&& task, std::uint32_t intervalMs)>
            fallbackTimer;
        std::function<std::unique_ptr<TestView>()> testView;
        std::function<std::unique_ptr<TestUserInterface>()> testUserInterface;
        std::function<std::unique_ptr<BikeInterface>()> bikeInterface;
        // Runs work later on the GUI thread, behind everything the view and
        // the user interface have posted before it.
        std::function<void(std::function<void()> work)> postToGui;
        // The clock that tells how long the bike has been silent; the steady
        // clock when empty. Any thread may read it.
        std::function<std::chrono::steady_clock::time_point()> clock;
    };

    static SystemFactory& Instance();

    // The thread timer, the serial port of the settings and no window-side creators.
    static Creators CoreCreators();
    // Replaces every creator; an empty one makes its Create throw std::logic_error.
    void SetCreators(Creators creators);
    Creators GetCreators() const;

    std::unique_ptr<ActiveObjectManager> CreateActiveObjectManager();
    std::unique_ptr<Mutex> CreateMutex();
    // The precise timer, or the fallback timer with the same task when the
    // precise one cannot be made.
    std::unique_ptr<Timer> CreateTimer(std::unique_ptr<Task> task, std::uint32_t intervalMs);
    // The view and user interface bind to the run window open at the time.
    std::unique_ptr<TestView> CreateTestView();
    std::unique_ptr<TestUserInterface> CreateTestUserInterface();
    // The configured serial port at 9600 baud; a port that does not open is
    // reported to the user by the link itself.
    std::unique_ptr<BikeInterface> CreateBikeInterface();
    // False when nobody is installed to run it: the work is dropped.
    bool PostToGui(std::function<void()> work);
    // The installed clock, or the steady clock.
    std::function<std::chrono::steady_clock::time_point()> Clock() const;

private:
    SystemFactory();

    mutable std::mutex mutex_;
    Creators creators_;
};
