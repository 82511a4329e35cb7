#include "device/DeviceToolTiming.h"

#include <mutex>
#include <thread>

namespace {
std::mutex g_mutex;
DeviceToolTiming g_current;
}  // namespace

DeviceToolTiming DeviceToolTiming::Current() {
    std::lock_guard lock(g_mutex);
    return g_current;
}

void DeviceToolTiming::SetCurrent(const DeviceToolTiming& timing) {
    std::lock_guard lock(g_mutex);
    g_current = timing;
}

void DeviceToolTiming::Pause(ms duration) const {
    if (pause)
        pause(duration);
    else
        std::this_thread::sleep_for(duration);
}
