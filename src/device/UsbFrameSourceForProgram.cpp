#include "device/UsbFrameSourceForProgram.h"

#include <cstdlib>

#include "device/LibUsbFrameSource.h"
#include "device/SocketFrameSource.h"

std::unique_ptr<UsbFrameSource> UsbFrameSourceForProgram() {
    const char* socket = std::getenv("TESVAL_USB_FRAMES");
    if (socket && *socket) return std::make_unique<SocketFrameSource>(socket);
    return std::make_unique<LibUsbFrameSource>();
}
