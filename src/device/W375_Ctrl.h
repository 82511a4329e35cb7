#pragma once
// The USB reader of the ergometer that runs its tests by itself: a thread that
// owns the frame source, reads one frame after another, decodes the valid ones
// and hands each packet to a handler together with the connection status of
// that moment. It follows the device going and coming back, and keeps a
// translated status text (section "w375ctrl").
//
// The handlers run on the reader's thread and must not wait for anyone: a
// window posts what it gets to its own thread. A status goes out only when its
// text differs from the one handed out last (with a status or a packet).
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>

#include "base/StoppableThread.h"
#include "device/DataPacket.h"
#include "device/UsbFrameSource.h"

class W375_Ctrl {
public:
    // An unexpected failure while opening; its text is the translated "_ErrorInitializing".
    class EInitializing : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    using PacketHandler = std::function<void(dataPacket packet, std::string status)>;
    using StatusHandler = std::function<void(std::string status)>;

    // A pass without a device pauses this long, so a missing device costs no CPU.
    static constexpr std::chrono::milliseconds kIdlePause{50};
    // More empty reads than this in a row mean the ergometer has stopped sending.
    static constexpr int kEmptyReadsBeforeWaiting = 50;

    // Takes the status texts from the language file now (throws when they are missing).
    explicit W375_Ctrl(std::unique_ptr<UsbFrameSource> source);
    // Stops the thread, then closes the device.
    ~W375_Ctrl();
    W375_Ctrl(const W375_Ctrl&) = delete;
    W375_Ctrl& operator=(const W375_Ctrl&) = delete;

    // Closes whatever is open and opens device `deviceIndex`: true when it is
    // ready ("_UsbReady"). No device: "_UsbNotConnected"; a device that cannot
    // be used leaves "_UsbClosed". Called by the owner before Start, and by the
    // thread when the device comes back.
    bool OpenDevice(int deviceIndex);
    bool CloseDevice();

    // Runs the thread with these handlers; once, after an OpenDevice that succeeded.
    void Start(PacketHandler onPacket, StatusHandler onStatus);
    // Asks the thread to end and waits for it (a read ends within its time-out).
    void Stop();
    bool IsRunning() const { return thread_.Running(); }

    // The current status; for the owner while the thread does not run.
    std::string Status() const;
    bool DevicePresent() const { return devicePresent_; }

private:
    enum class State { Ready, NotConnected, Closed, Reinitializing, Reading, Waiting };
    struct Texts {
        std::string ready, notConnected, closed, reinitializing, reading, waiting, errorInitializing;
        const std::string& Of(State state) const;
    };

    void Run(std::stop_token stop);
    void Pass(std::stop_token stop);
    void ReadFrame();
    void TakeEvent();
    void SetStatus(State state);
    void PostStatus();

    const Texts texts_;
    std::unique_ptr<UsbFrameSource> source_;
    int deviceIndex_ = 0;
    bool open_ = false;
    // Written by the owner's OpenDevice and by the thread; read by both.
    std::atomic<bool> devicePresent_{false};
    int emptyReads_ = 0;
    UsbFrameSource::Buffer buffer_{};
    dataPacket packet_;

    mutable std::mutex statusMutex_;
    std::string status_;
    std::string handedOut_;  // the reader's thread only

    PacketHandler onPacket_;
    StatusHandler onStatus_;
    StoppableThread thread_;
};
