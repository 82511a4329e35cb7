#pragma once
#include <functional>
#include <memory>

#include "service/PortOpening.h"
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
    // How the port's last opening ended; no refusal before the first.
    const PortOpening& LastOpening() const { return opening_; }
    // "servo on" on the held interface, then closes its port.
    void Release();

    // "save" and "reboot", then ten one-second waits (`step` after each), then
    // "servo on", a closed port and a new interface (which may be null).
    // `rebooting` runs once, before the waits.
    void SaveAndReboot(const std::function<void()>& rebooting, const std::function<void()>& step);

private:
    // Opens the port anew and keeps the interface and how the opening ended.
    void Reopen();

    std::unique_ptr<TesvalInterface> interface_;
    PortOpening opening_;
};
