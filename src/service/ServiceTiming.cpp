/*
 * Keeps one process-wide ServiceTiming and spends its pauses through the installed function or by
 * sleeping.
 */
#include "service/ServiceTiming.h"

#include <thread>

namespace {
ServiceTiming& Installed() {
    static ServiceTiming timing;
    return timing;
}
}  // namespace

void ServiceTiming::Pause(ms duration) const {
    if (duration.count() <= 0) return;
    if (pause)
        pause(duration);
    else
        std::this_thread::sleep_for(duration);
}

// A reference: a later SetCurrent shows through it.
const ServiceTiming& ServiceTiming::Current() { return Installed(); }

void ServiceTiming::SetCurrent(const ServiceTiming& timing) { Installed() = timing; }
