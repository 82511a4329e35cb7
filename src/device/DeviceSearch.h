#pragma once
// The background ergometer search as its owner (the main window) sees it, and
// the ergometer operations the main window needs. Both are interfaces so the
// window can be driven by tests without serial ports.
#include <memory>
#include <string>
#include <vector>

// The ergometers found in one pass; entry i of every list belongs to the same port.
struct DeviceSearchResult {
    std::vector<std::string> ports;  // "COMn"
    std::vector<std::string> ids;    // identity replies, UTF-8
    std::vector<int> versions;       // protocol versions 3, 10, 11 or 20
    std::vector<bool> servoOff;
};

class DeviceSearch {
public:
    // Stops and joins the search.
    virtual ~DeviceSearch() = default;
    // The last published pass, copied as one unit.
    virtual DeviceSearchResult GetResults() const = 0;
    // Asks the search to end after the probe in progress.
    virtual void Terminate() = 0;
    virtual void WaitFor() = 0;
};

class ErgometerAccess {
public:
    virtual ~ErgometerAccess() = default;
    // Connects to the ergometer on the port as a test does, then disconnects;
    // true when one answered.
    virtual bool ErgometerAnswers(const std::string& portName) = 0;
    // A new search, already running.
    virtual std::unique_ptr<DeviceSearch> StartSearch() = 0;
    // What the serial ports have to tell the user and have not told yet (PortNotices).
    virtual std::vector<std::string> TakePortNotices() { return {}; }
    // Why the system refused the last opening of the port; "" when it did not.
    virtual std::string OpenRefusal(const std::string& /*portName*/) { return {}; }
};
