#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/ComPortConnection.h"
#include "service/PortOpening.h"
#include "service/ServiceTiming.h"

class TesvalCmdThread;

// What the threads of the command-mode reset report. The calls come on the
// reporting thread; an implementation passes them on without waiting.
class TesvalCmdReports {
public:
    virtual ~TesvalCmdReports() = default;
    virtual void SetProgress(int position) = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetWaiting(bool on) = 0;
    virtual void ErgometerFound(TesvalCmdThread& thread) = 0;
    // -1: "cmdtype=" arrived without its digit.
    virtual void CommandTypeRead(int type) = 0;
};

// Listens on one port for an ergometer that powers up in another command type:
// answers its terminal query like a terminal, asks for its command type at the
// first prompt and reports it. The port is opened and the thread started by
// the constructor; the port belongs to the thread until it has been joined.
class TesvalCmdThread {
public:
    enum State { AwaitingQuery = 0, QueryAnswered = 1, TypeAsked = 2, TypeRead = 3 };

    TesvalCmdThread(TesvalCmdReports& controller, int portNumber);
    // Stops and joins the thread, then closes the port.
    ~TesvalCmdThread();
    TesvalCmdThread(const TesvalCmdThread&) = delete;
    TesvalCmdThread& operator=(const TesvalCmdThread&) = delete;

    // The thread leaves its loop after the pass it is in.
    void RequestStop();
    void Join();
    // Purges and closes the port; only after Join.
    void ClosePort();
    // Written in order before the next read, or when the thread ends.
    void QueueWrite(const std::string& text);

    bool HasPort() const { return hasPort_; }
    // How the constructor's opening of the port ended; its refusal is what the dialog says of the port.
    const PortOpening& Opening() const { return opening_; }
    int PortNumber() const { return portNumber_; }
    State GetState() const { return state_; }
    // How many passes the loop has made (it waits in each for input).
    long Passes() const { return passes_; }

    // The received text keeps only this many of its last bytes.
    static constexpr size_t kReceivedCap = 4096;

private:
    void Execute();
    void Pass();
    std::string ReadAvailable();
    bool WriteText(const std::string& text);
    void WriteQueued();
    // Waits one poll interval, or less when told to stop.
    void Rest();

    TesvalCmdReports& controller_;
    const int portNumber_;
    ServiceTiming timing_;
    std::unique_ptr<ComPortConnection> connection_;
    PortOpening opening_;
    bool hasPort_ = false;
    std::atomic<State> state_{AwaitingQuery};
    std::atomic<long> passes_{0};
    std::string received_;
    int lastReported_ = -2;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::vector<std::string> outbox_;
    std::thread thread_;
};
