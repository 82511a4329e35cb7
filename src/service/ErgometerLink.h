#pragma once
#include <functional>
#include <memory>

#include "service/TesvalInterface.h"

// A device dialog's own interface to the ergometer: opened on demand through
// TesvalFactory, kept until the dialog goes, released with "servo on".
class ErgometerLink {
public:
    ErgometerLink() = default;
    ~ErgometerLink();
    ErgometerLink(const ErgometerLink&) = delete;
    ErgometerLink& operator=(const ErgometerLink&) = delete;

    // The interface, opened now when none is held; null when no ergometer answered.
    TesvalInterface* Open();
    TesvalInterface* Current() const { return interface_.get(); }
    // "servo on" on the held interface, then closes its port.
    void Release();

    // "save" and "reboot", then ten one-second waits (`step` after each), then
    // "servo on", a closed port and a new interface (which may be null).
    // `rebooting` runs once, before the waits.
    void SaveAndReboot(const std::function<void()>& rebooting, const std::function<void()>& step);

private:
    std::unique_ptr<TesvalInterface> interface_;
};
