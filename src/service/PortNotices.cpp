/*
 * Queues texts behind one mutex in a single shared instance; Take empties the queue, so a text
 * posted again afterwards is delivered again.
 */
#include "service/PortNotices.h"

#include <algorithm>
#include <utility>

PortNotices& PortNotices::Instance() {
    static PortNotices notices;
    return notices;
}

void PortNotices::Post(const std::string& text) {
    std::lock_guard lock(mutex_);
    if (std::find(pending_.begin(), pending_.end(), text) == pending_.end()) pending_.push_back(text);
}

std::vector<std::string> PortNotices::Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(pending_, {});
}
