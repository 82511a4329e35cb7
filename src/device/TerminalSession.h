#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "base/StoppableThread.h"
#include "device/ComPortConnection.h"
#include "device/DeviceToolTiming.h"
#include "device/PortOpening.h"

// The terminal's link to the ergometer: one thread owns the port, connects,
// sends the queued lines in order and reads what arrives every poll, so that
// the window never waits for the port. Events go to the handler on that thread.
class TerminalSession {
public:
    struct Event {
        enum Kind { Connected, ConnectFailed, Received } kind;
        std::string text;  // Received: what arrived, trimmed of blanks and control characters
        PortOpening opening = {};  // ConnectFailed: refused by the system, or opened with no answer
    };
    using Handler = std::function<void(const Event&)>;

    TerminalSession(std::string portName, Handler handler, DeviceToolTiming timing = DeviceToolTiming::Current());
    ~TerminalSession();  // stops and joins the thread, which closes the port
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Opens the port and wakes the ergometer; ends with Connected or ConnectFailed.
    void Connect();
    // Sends the text as it is (plus CR) once connected; dropped while unconnected.
    void SendLine(const std::string& line);

    // The memo lines of a received text: CR and ">" dropped, one line per LF
    // and the rest as a last line, also when it is empty.
    static std::vector<std::string> Lines(const std::string& received);

private:
    void Run(std::stop_token stop);
    void DoConnect();
    bool WakeErgometer(ComPortConnection& connection);
    void CheckPass(unsigned char controlByte);

    const std::string portName_;
    Handler handler_;
    const DeviceToolTiming timing_;
    std::unique_ptr<ComPortConnection> connection_;  // the thread's alone

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<std::function<void()>> jobs_;
    StoppableThread thread_;
};
