#include "service/ErgometerLink.h"

#include "service/TesvalFactory.h"

ErgometerLink::~ErgometerLink() {
    try {
        Release();
    } catch (const std::exception&) {
    }
}

TesvalInterface* ErgometerLink::Open() {
    if (!interface_) interface_ = TesvalFactory::Instance().GetTesvalInterface().link;
    return interface_.get();
}

void ErgometerLink::Release() {
    if (!interface_) return;
    try {
        interface_->SetServo(true);
    } catch (const std::exception&) {
    }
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
        Release();
        interface_ = TesvalFactory::Instance().GetTesvalInterface().link;
    }
}
