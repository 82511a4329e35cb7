#pragma once
#include <stdexcept>

#include "anaerobic/runframe/ActiveObject.h"

// Starts and stops the threads of active objects.
class ActiveObjectManager {
public:
    class ELaunchFailed : public std::runtime_error {
    public:
        ELaunchFailed() : std::runtime_error("no thread could be started") {}
    };

    virtual ~ActiveObjectManager() = default;

    // True when a new thread was started for the object; false when the
    // object's thread still runs. ELaunchFailed when no thread could be had.
    virtual bool Launch(ActiveObject& object) = 0;
    // True when the object was launched and not stopped since; its thread
    // has then been given its time to end.
    virtual bool Stop(ActiveObject& object) = 0;

protected:
    // The only ways a manager reaches into an object.
    static void PrepareObject(ActiveObject& object) { object.PrepareRun(); }
    static void RunObject(ActiveObject& object) { object.Run(); }
};
