#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <vector>

#include "base/StoppableThread.h"
#include "device/DeviceToolTiming.h"
#include "device/TesvalCmdThread.h"
#include "device/TesvalCmdView.h"

// Takes an ergometer out of its special command mode at power-up: one
// TesvalCmdThread per port listens for the ergometer's terminal query; the one
// that answers first becomes the active thread, reads the command type and
// writes the new one. Everything shown goes through the view.
class TesvalCmdCtrl : public TesvalCmdEvents {
public:
    TesvalCmdCtrl(int portNumber, TesvalCmdView& view, DeviceToolTiming timing = DeviceToolTiming::Current());
    // Stops the reboot wait, then asks every thread to stop, joins it and closes its port.
    ~TesvalCmdCtrl() override;
    TesvalCmdCtrl(const TesvalCmdCtrl&) = delete;
    TesvalCmdCtrl& operator=(const TesvalCmdCtrl&) = delete;

    // Starts the threads. Separate from the constructor so that the view is
    // complete before the first report reaches it.
    void Start();

    // Called by a thread.
    void ErgometerFound(TesvalCmdThread& thread) override;
    void CommandTypeRead(int type) override;

    // Writes the new type with save and reboot, stops and joins the active
    // thread, waits for the reboot on a thread of its own and closes the dialog.
    // Returns at once; false when no ergometer has answered yet.
    bool SendCommandType(int type);

    const std::vector<std::unique_ptr<TesvalCmdThread>>& Threads() const { return threads_; }
    const DeviceToolTiming& Timing() const { return timing_; }

private:
    void RebootWait(std::stop_token stop, TesvalCmdThread* active);

    TesvalCmdView& view_;
    const DeviceToolTiming timing_;
    std::vector<std::unique_ptr<TesvalCmdThread>> threads_;
    std::mutex mutex_;
    TesvalCmdThread* active_ = nullptr;
    bool sending_ = false;
    std::condition_variable_any wake_;
    StoppableThread rebooter_;
};
