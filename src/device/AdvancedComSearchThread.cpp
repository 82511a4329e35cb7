#include "device/AdvancedComSearchThread.h"

#include "base/TextEncoding.h"
#include "device/LinkCancel.h"
#include "device/PortRegistry.h"
#include "device/TesvalFactory.h"
#include "device/TesvalInterface.h"

AdvancedComSearchThread::AdvancedComSearchThread()
    : AdvancedComSearchThread(PortRegistry::Instance(), [](const std::string& portName) {
          return TesvalFactory::Instance().GetTesvalInterface(portName);
      }) {}

AdvancedComSearchThread::AdvancedComSearchThread(SerialPortLister& lister, Probe probe,
                                                 std::chrono::milliseconds pauseBetweenPasses)
    : lister_(lister), probe_(std::move(probe)), pause_(pauseBetweenPasses) {
    thread_ = std::thread([this] { Execute(); });
}

AdvancedComSearchThread::~AdvancedComSearchThread() {
    Terminate();
    WaitFor();
}

DeviceSearchResult AdvancedComSearchThread::GetResults() const {
    std::lock_guard lock(resultsMutex_);
    return results_;
}

void AdvancedComSearchThread::Terminate() {
    {
        std::lock_guard lock(restMutex_);
        terminated_ = true;
    }
    restEnded_.notify_all();
}

void AdvancedComSearchThread::WaitFor() {
    if (thread_.joinable()) thread_.join();
}

std::vector<std::string> AdvancedComSearchThread::ListSerialPorts(SerialPortLister& lister) {
    std::vector<std::string> names;
    for (const SerialPortInfo& port : lister.List()) names.push_back(port.name);
    return names;
}

void AdvancedComSearchThread::Execute() {
    // Stopping the search also ends the probe under way within one short wait.
    LinkCancel::SetForThisThread(&terminated_);
    while (!terminated_) {
        if (!RunPass()) return;
        std::unique_lock lock(restMutex_);
        restEnded_.wait_for(lock, pause_, [this] { return terminated_.load(); });
    }
}

bool AdvancedComSearchThread::RunPass() {
    DeviceSearchResult pass;
    // An exception leaving this thread would end the process.
    try {
        const auto now = std::chrono::steady_clock::now();
        if (!listed_ || now - listedAt_ >= kRelistInterval) {
            ports_ = ListSerialPorts(lister_);
            listedAt_ = now;
            listed_ = true;
        }
        for (const std::string& port : ports_) {
            if (terminated_) break;
            std::unique_ptr<TesvalInterface> ergometer = probe_(port);
            if (!ergometer) continue;
            ergometer->SetServo(true);
            pass.ports.push_back(port);
            pass.ids.push_back(TextEncoding::Cp1252ToUtf8(ergometer->GetId()));
            pass.versions.push_back(ergometer->GetVersion());
            pass.servoOff.push_back(ergometer->IsServoOff());
        }
    } catch (...) {
        return false;
    }
    std::lock_guard lock(resultsMutex_);
    results_ = std::move(pass);
    return true;
}
