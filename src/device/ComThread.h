#pragma once
#include <functional>
#include <stop_token>

#include "base/StoppableThread.h"

class TesvalData;
class TesvalInterface;

// The polling loop of one ergometer: each turn sends at most one queued
// command, then reads all four measurements into the data. The serial
// exchanges set the pace; after a turn that brought no complete reading (a
// port error, silence, garbage) the loop rests, so a vanished port does not
// make it spin. Nothing thrown inside leaves the thread: it is written to the
// console log.
class TComThread {
public:
    // Told, on the polling thread, when the link is lost (true) and found again (false).
    using LinkChange = std::function<void(bool lost)>;

    // Starts at once. Neither argument is owned; both must outlive the thread.
    TComThread(TesvalData& data, TesvalInterface& iface, LinkChange linkChange = {});
    // Terminate and WaitFor, then sends the commands still queued (the load
    // a test leaves behind for the ergometer above all); a failing port ends that at once.
    ~TComThread();
    TComThread(const TComThread&) = delete;
    TComThread& operator=(const TComThread&) = delete;

    // Asks the loop to stop after its current turn (a rest ends at once).
    void Terminate();
    void WaitFor();

private:
    void Execute(std::stop_token stop);
    void DispatchCommand();
    void SendQueuedCommands();
    bool ReadMeasurements();
    void Rest(std::stop_token stop);

    TesvalData& data_;
    TesvalInterface& interface_;
    LinkChange linkChange_;
    bool lost_ = false;  // as last told
    StoppableThread thread_;  // last, so that it starts after everything it uses
};
