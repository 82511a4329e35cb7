#include "device/LinkTiming.h"

#include <mutex>

namespace {
std::mutex g_mutex;
LinkTiming g_current;
}  // namespace

LinkTiming LinkTiming::Current() {
    std::lock_guard lock(g_mutex);
    return g_current;
}

void LinkTiming::SetCurrent(const LinkTiming& timing) {
    std::lock_guard lock(g_mutex);
    g_current = timing;
}
