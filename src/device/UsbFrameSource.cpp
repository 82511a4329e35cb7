#include "device/UsbFrameSource.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "device/LibUsbFrameSource.h"
#include "device/SocketFrameSource.h"

void UsbFrameSource::Idle(std::stop_token stop, std::chrono::milliseconds pause) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, pause, [] { return false; });
}

std::unique_ptr<UsbFrameSource> UsbFrameSource::ForProgram() {
    const char* socket = std::getenv("TESVAL_USB_FRAMES");
    if (socket && *socket) return std::make_unique<SocketFrameSource>(socket);
    return std::make_unique<LibUsbFrameSource>();
}
