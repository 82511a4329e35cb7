#pragma once
// Looks for ergometers while the program is idle: pass after pass, every
// serial port is probed with the model detection, and the ports where an
// ergometer answered are published with its identity, protocol version and
// servo state. The owner stops the search before anything else opens a port.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "base/StoppableThread.h"
#include "device/DeviceSearch.h"

class SerialPortLister;
class TesvalInterface;

class AdvancedComSearchThread : public DeviceSearch {
public:
    // The interface of the ergometer on the port, or null when none answers.
    using Probe = std::function<std::unique_ptr<TesvalInterface>(const std::string& portName)>;

    // The rest after each pass. The main window reads the results once a second at most, and
    // opening and closing a serial port costs the kernel milliseconds (far more in a virtual
    // machine), so passes closer together only cost an idle computer its CPU.
    static constexpr std::chrono::milliseconds kRestBetweenPasses{1000};

    // Starts at once, over the program's port registry and model detection.
    AdvancedComSearchThread();
    AdvancedComSearchThread(SerialPortLister& lister, Probe probe,
                            std::chrono::milliseconds pauseBetweenPasses = kRestBetweenPasses);
    ~AdvancedComSearchThread() override;
    AdvancedComSearchThread(const AdvancedComSearchThread&) = delete;
    AdvancedComSearchThread& operator=(const AdvancedComSearchThread&) = delete;

    // Empty until the first pass has ended.
    DeviceSearchResult GetResults() const override;
    // The search ends after the probe in progress, or at once during the rest
    // between passes; the ports probed in this pass so far are published.
    void Terminate() override;
    void WaitFor() override;

    // The "COMn" names of the ports present, in the lister's order.
    static std::vector<std::string> ListSerialPorts(SerialPortLister& lister);

private:
    void Execute(std::stop_token stop);
    // False when a probe failed: the search then ends, keeping the last published pass.
    bool RunPass(std::stop_token stop);

    // Listing the ports costs system calls and new ports are rare, so passes
    // that follow each other closely reuse the list for this long.
    static constexpr std::chrono::seconds kRelistInterval{1};

    SerialPortLister& lister_;
    std::vector<std::string> ports_;
    std::chrono::steady_clock::time_point listedAt_{};
    bool listed_ = false;
    Probe probe_;
    std::chrono::milliseconds pause_;
    mutable std::mutex resultsMutex_;
    DeviceSearchResult results_;
    StoppableThread thread_;
};
