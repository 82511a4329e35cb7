#pragma once

class ActiveObjectManager;

// An object that runs on a thread of its own, started and stopped through its
// manager.
class ActiveObject {
public:
    // The manager is not owned and must outlive the object's thread.
    explicit ActiveObject(ActiveObjectManager& manager) : manager_(manager) {}
    virtual ~ActiveObject() = default;
    ActiveObject(const ActiveObject&) = delete;
    ActiveObject& operator=(const ActiveObject&) = delete;

    // Asks the manager for a thread. One that cannot be had is not reported:
    // the object simply does not run.
    void Launch();
    // RequestStop, then the manager's Stop: true when the object was launched.
    bool Stop();

    // The body of the thread; it returns soon after RequestStop.
    virtual void Run() = 0;
    // Any thread may call it.
    virtual void RequestStop() = 0;

protected:
    // The manager calls it before it starts the thread, so that a stop
    // requested from then on, even before Run begins, ends the run.
    virtual void PrepareRun() {}

private:
    friend class ActiveObjectManager;
    ActiveObjectManager& manager_;
};
