#pragma once
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/StoppableThread.h"
#include "device/ComPortConnection.h"
#include "device/PortOpening.h"
#include "device/TesvalCmdView.h"

class TesvalCmdThread;

// What a thread of the command-mode reset tells the reset, on that thread.
class TesvalCmdEvents {
public:
    virtual ~TesvalCmdEvents() = default;
    virtual void ErgometerFound(TesvalCmdThread& thread) = 0;
    // -1: "cmdtype=" arrived without its digit.
    virtual void CommandTypeRead(int type) = 0;
};

// Listens on one port for an ergometer powering up in its special command
// mode, answers its terminal query and reads its command type. The port is
// opened in the constructor; the thread starts with Start().
class TesvalCmdThread {
public:
    enum State { AwaitingQuery = 0, AwaitingPrompt = 1, TypeAsked = 2, TypeRead = 3 };

    // What it finds goes to `controller`, what it shows to `view`; one read
    // waits up to `poll` for bytes.
    TesvalCmdThread(int portNumber, TesvalCmdEvents& controller, TesvalCmdView& view,
                    std::chrono::milliseconds poll);
    ~TesvalCmdThread();  // stops and joins, then closes the port
    TesvalCmdThread(const TesvalCmdThread&) = delete;
    TesvalCmdThread& operator=(const TesvalCmdThread&) = delete;

    void Start();
    void RequestStop();
    // Waits until the thread has ended; every queued write has gone out by then.
    void Join();
    // Written by the thread before its next read, without dropping input.
    void QueueWrite(const std::string& text);
    void ClosePort();

    bool HasPort() const { return connection_ != nullptr; }
    // How the constructor's opening of the port ended; its refusal is what the dialog says of the port.
    const PortOpening& Opening() const { return opening_; }
    int PortNumber() const { return portNumber_; }

    // One turn of the loop; public so that a test can drive the thread step by step.
    void Turn();
    State GetState() const { return state_; }

    // The collected text keeps only this many of its last bytes.
    static constexpr size_t kCollectedCap = 4096;

private:
    std::string ReadAvailable();
    void WriteQueued();

    const int portNumber_;
    TesvalCmdEvents& controller_;
    TesvalCmdView& view_;
    const std::chrono::milliseconds poll_;
    std::unique_ptr<ComPortConnection> connection_;
    PortOpening opening_;
    State state_ = AwaitingQuery;
    std::string collected_;
    int lastReported_ = -2;
    std::mutex outboxMutex_;
    std::vector<std::string> outbox_;
    StoppableThread thread_;
};
