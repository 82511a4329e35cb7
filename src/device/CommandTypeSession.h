#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "base/StoppableThread.h"
#include "device/DeviceToolTiming.h"
#include "device/PortOpening.h"
#include "device/TesvalInterface.h"

// The ergometer side of the command type dialog: reads the command type
// ("env cmdtype") and writes a new one with save and reboot. The save, with
// its reboot wait and reconnection, runs on a thread of its own.
class CommandTypeSession {
public:
    enum class Found { None, Special, Ordinary };
    struct Connection {
        Found found;
        PortOpening opening;  // for None: whether the system refused the port
    };
    static constexpr int kTypes = 4;

    explicit CommandTypeSession(std::string portName, DeviceToolTiming timing = DeviceToolTiming::Current());
    // Stops and joins a save, then "servo on" to the ergometer held and closes its port.
    ~CommandTypeSession();
    CommandTypeSession(const CommandTypeSession&) = delete;
    CommandTypeSession& operator=(const CommandTypeSession&) = delete;

    // Looks for the ergometer (blocking). A special-mode ergometer is let go at once.
    Connection Connect();
    // The command type the ergometer reports; 0 when that is not a type.
    int ReadType();

    // Writes the type, saves, reboots, waits for the restart, switches the servo
    // on and connects again. `done` runs on the save's thread at its end with
    // false when no ergometer could be had for the write. False when a save runs.
    bool StartSave(int type, std::function<void(bool written)> done);
    bool IsSaving() const;
    bool HasErgometer() const;

    const std::string& PortName() const { return portName_; }

private:
    void Save(std::stop_token stop, int type, const std::function<void(bool)>& done);

    const std::string portName_;
    const DeviceToolTiming timing_;
    mutable std::mutex mutex_;
    bool saving_ = false;
    std::unique_ptr<TesvalInterface> ergometer_;  // the save's thread's while it runs
    std::condition_variable_any wake_;
    StoppableThread saver_;
};
