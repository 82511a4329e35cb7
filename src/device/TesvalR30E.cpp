#include "device/TesvalR30E.h"

#include <utility>

#include "base/IxoLogCtrl.h"

TesvalR30E::TesvalR30E(bool mustConnect, const std::string& portName,
                       std::unique_ptr<TesvalInterface> ergometer)
    : interface_(std::move(ergometer)) {
    if (interface_ && interface_->IsSpecialMode()) {
        // No polling: the ergometer does not speak the protocol in this mode.
        Connected = true;
        SpecialMode = true;
        return;
    }
    SpecialMode = false;
    if (!interface_) {
        Connected = false;
        if (mustConnect) throw ETesvalConnectionFailed(portName);
        return;
    }
    if (!mustConnect) CIxoLogCtrl::Instance().Write("Starting comThread");
    const LinkTiming& timing = interface_->Timing();
    data_.SetLinkTiming(timing.readingLifetime, timing.linkLostAfter);
    Connected = true;
    thread_ = std::make_unique<TComThread>(data_, *interface_, [this](bool lost) { Connected = !lost; });
}

TesvalR30E::~TesvalR30E() {
    thread_.reset();     // waits for the current turn
    interface_.reset();  // closes the port
}
