#pragma once
// Frames from a local socket instead of the USB device, one datagram per
// frame, so the program can follow a simulated ergometer ($TESVAL_USB_FRAMES,
// served by `ergosim --r40e`). The peer going away is a failed read; while
// closed, a connection is tried every kRetryInterval and reported as attached.
#include <chrono>
#include <string>

#include "device/UsbFrameSource.h"

class SocketFrameSource : public UsbFrameSource {
public:
    static constexpr std::chrono::milliseconds kRetryInterval{500};

    explicit SocketFrameSource(std::string path);
    ~SocketFrameSource() override;
    SocketFrameSource(const SocketFrameSource&) = delete;
    SocketFrameSource& operator=(const SocketFrameSource&) = delete;

    // There is one peer, whatever the index.
    OpenResult Open(int index) override;
    void Close() override;
    bool Read(Buffer& buffer, std::size_t& length) override;
    int TakeEvent() override;

private:
    int Connect() const;

    const std::string path_;
    int socket_ = -1;
    int probe_ = -1;  // a connection made by TakeEvent, taken over by the next Open
    std::chrono::steady_clock::time_point nextTry_{};
};
