/*
 * Two containers share the mutex: posted_ remembers texts for good so that Post can drop a repeat,
 * while pending_ holds only what Take has not handed out yet.
 */
#include "device/PortNotices.h"

#include <utility>

#include "device/ComPortName.h"

void PortNotices::Post(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (posted_.insert(text).second) pending_.push_back(text);
}

std::vector<std::string> PortNotices::Take() {
    std::lock_guard lock(mutex_);
    // Only pending_ is emptied. posted_ stays, so a text already taken still counts as posted.
    return std::exchange(pending_, {});
}

void PortNotices::SetRefusal(const std::string& portName, const std::string& text) {
    std::lock_guard lock(mutex_);
    // "com3" and "COM3" are one port.
    const std::string key = ComPortName(ComPortNumber(portName));
    if (!text.empty()) {
        refusals_[key] = text;
        return;
    }
    // A port that opened again is said anew when it is refused again.
    if (const auto it = refusals_.find(key); it != refusals_.end()) {
        // Without this, Post would find the old text in posted_ and drop it.
        posted_.erase(it->second);
        refusals_.erase(it);
    }
}

std::string PortNotices::Refusal(const std::string& portName) const {
    std::lock_guard lock(mutex_);
    const auto it = refusals_.find(ComPortName(ComPortNumber(portName)));
    return it == refusals_.end() ? std::string() : it->second;
}
