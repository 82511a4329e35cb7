/*
 * Holds at most one ergometer interface, opens it on first need and gives it up with the servo
 * switched on.
 */
#include "service/ErgometerLink.h"

#include "service/TesvalFactory.h"

// An exception leaving a destructor would end the program.
ErgometerLink::~ErgometerLink() {
    try {
        Release();
    } catch (const std::exception&) {
    }
}

TesvalInterface* ErgometerLink::Open() {
    if (!interface_) Reopen();
    return interface_.get();
}

void ErgometerLink::Reopen() {
    PortLink<TesvalInterface> link = TesvalFactory::Instance().GetTesvalInterface();
    interface_ = std::move(link.link);
    // Kept even when no interface came back, so LastOpening can tell why.
    opening_ = std::move(link.opening);
}

void ErgometerLink::Release() {
    if (!interface_) return;
    try {
        interface_->SetServo(true);
    } catch (const std::exception&) {
    }
    // Runs even if the servo command threw.
    interface_.reset();
}

void ErgometerLink::SaveAndReboot(const std::function<void()>& rebooting, const std::function<void()>& step) {
    if (TesvalInterface* ergometer = Open()) {
        ergometer->SendCommand("save");
        ergometer->SendCommand("reboot");
    }
    rebooting();
    for (int second = 0; second < 10; ++second) {
        ServiceTiming::Current().Pause(ServiceTiming::Current().rebootStep);
        step();
    }
    if (interface_) {
        // The old port must close first, since ports are opened exclusively.
        Release();
        Reopen();
    }
}
