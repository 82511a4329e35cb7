#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/StoppableThread.h"
#include "device/DeviceToolTiming.h"
#include "device/PortOpening.h"
#include "device/TesvalInterface.h"

// The ergometer's side of the brake calibration: opens the ergometer, starts
// its calibration and polls what it says, on a thread of its own so that the
// window stays responsive. Every event goes to the handler on that thread.
// The interface is kept after a run, until the next run or Close().
class CalibrationRun {
public:
    struct Event {
        enum Kind {
            NoErgometer,  // no ergometer to be had (opening tells why); the run did not start
            Started,      // servo off and "cal" sent; the rounds begin
            Round,        // one round's reply (often empty); a reply with "ERROR" is the last event
            Finished,     // all rounds done; text is the environment listing, which holds readings
            LinkLost,     // a read or write of the port failed; the run ended there. text is the port's name
            Unreadable,   // a reply ran past the connection's cap, the port still there; else as LinkLost
            NoReadings,   // all rounds done, but the listing holds no "name=value" line; text is the listing
        } kind;
        int round = 0;
        std::string text;
        PortOpening opening = {};  // NoErgometer: refused by the system, or opened with no answer
    };
    using Handler = std::function<void(const Event&)>;

    explicit CalibrationRun(Handler handler, DeviceToolTiming timing = DeviceToolTiming::Current());
    ~CalibrationRun();  // joins a run, then Close()
    CalibrationRun(const CalibrationRun&) = delete;
    CalibrationRun& operator=(const CalibrationRun&) = delete;

    // Starts a run on the port; false while one is running.
    bool Start(const std::string& portName);
    bool IsRunning() const;
    // Waits until the run in progress has ended.
    void Join();

    // "servo on\r" to the ergometer held, if any. Refused (false) during a run.
    bool ReleaseServo();
    // ReleaseServo, then closes the port. Refused (false) during a run.
    bool Close();
    bool HasErgometer() const;

    // Whether an environment listing holds any "name=value" line at all.
    static bool HoldsReadings(const std::string& listing);
    // The pot0, pot2, pot4 and pot6 values of an environment listing.
    static std::map<std::string, std::string> PotReadings(const std::string& listing);

private:
    void Run(std::string portName);

    Handler handler_;
    const DeviceToolTiming timing_;
    mutable std::mutex mutex_;
    bool running_ = false;
    std::unique_ptr<TesvalInterface> ergometer_;
    StoppableThread thread_;
};
