#pragma once
// Where the USB reader takes its frames from: the ergometer's USB device, or
// a socket that stands in for it. Every call comes from the reader's thread.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stop_token>

#include "device/DataPacket.h"

class UsbFrameSource {
public:
    enum class OpenResult {
        Opened,
        NoDevice,  // nothing to open
        Unusable,  // found, but it could not be taken into use
    };
    // Device events, with the codes the reader reacts to.
    static constexpr int kNoEvent = -1;
    static constexpr int kRemoved = 0;
    static constexpr int kAttached = 3;
    static constexpr std::chrono::milliseconds kReadTimeout{50};
    using Buffer = std::array<std::uint8_t, usb_frame::kBufferSize>;

    virtual ~UsbFrameSource() = default;

    // The `index`-th device of the ergometer's kind. May throw on a failure of
    // the system's USB layer itself.
    virtual OpenResult Open(int index) = 0;
    virtual void Close() = 0;
    // Waits at most kReadTimeout for one frame. True with its length (0 when
    // nothing came in time); false when the device failed.
    virtual bool Read(Buffer& buffer, std::size_t& length) = 0;
    // The oldest device event not yet taken, else kNoEvent.
    virtual int TakeEvent() = 0;
    // The pause of a reader pass without a device; ends early on a stop request.
    virtual void Idle(std::stop_token stop, std::chrono::milliseconds pause);
};
