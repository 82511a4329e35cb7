/*
 * Runs the idle search on a thread of its own, from construction until a stop request or a failed
 * probe. Each pass gathers its answers in a local result and moves it into the shared one under
 * the mutex, so a reader never sees a pass still being filled. The port list and its time stamp
 * are used by the search thread alone and need no lock. The lister is held by reference and must
 * outlive the object.
 */
#include "device/AdvancedComSearchThread.h"

#include <condition_variable>

#include "base/TextEncoding.h"
#include "device/LinkCancel.h"
#include "device/PortRegistry.h"
#include "device/TesvalFactory.h"
#include "device/TesvalInterface.h"

AdvancedComSearchThread::AdvancedComSearchThread()
    : AdvancedComSearchThread(PortRegistry::Instance(), [](const std::string& portName) {
          return TesvalFactory::Instance().GetTesvalInterface(portName).link;
      }) {}

AdvancedComSearchThread::AdvancedComSearchThread(SerialPortLister& lister, Probe probe,
                                                 std::chrono::milliseconds pauseBetweenPasses)
    : lister_(lister), probe_(std::move(probe)), pause_(pauseBetweenPasses) {
    // Launched in the body, when all the members that Execute uses have been built.
    thread_.Launch([this](std::stop_token stop) { Execute(stop); });
}

AdvancedComSearchThread::~AdvancedComSearchThread() {
    Terminate();
    WaitFor();
}

DeviceSearchResult AdvancedComSearchThread::GetResults() const {
    std::lock_guard lock(resultsMutex_);
    return results_;
}

void AdvancedComSearchThread::Terminate() { thread_.RequestStop(); }

void AdvancedComSearchThread::WaitFor() { thread_.Join(); }

std::vector<std::string> AdvancedComSearchThread::ListSerialPorts(SerialPortLister& lister) {
    std::vector<std::string> names;
    for (const SerialPortInfo& port : lister.List()) names.push_back(port.name);
    return names;
}

void AdvancedComSearchThread::Execute(std::stop_token stop) {
    // Stopping the search also ends the probe under way within one short wait.
    LinkCancel::SetForThisThread(stop);
    std::mutex restMutex;
    std::condition_variable_any restEnded;
    while (!stop.stop_requested()) {
        if (!RunPass(stop)) return;
        std::unique_lock lock(restMutex);
        // The predicate is always false, so only the end of the pause or a stop request ends the
        // wait, not a spurious wakeup. The mutex guards no data; the wait just needs one.
        restEnded.wait_for(lock, stop, pause_, [] { return false; });
    }
}

bool AdvancedComSearchThread::RunPass(std::stop_token stop) {
    DeviceSearchResult pass;
    // An exception leaving this thread would end the process.
    try {
        const auto now = std::chrono::steady_clock::now();
        // With passes starting at 0, 400, 800 and 1200 ms, the ports are listed at 0 and 1200.
        if (!listed_ || now - listedAt_ >= kRelistInterval) {
            ports_ = ListSerialPorts(lister_);
            listedAt_ = now;
            listed_ = true;
        }
        for (const std::string& port : ports_) {
            // Leaves the loop, not the method, so the ports gathered so far are still published.
            if (stop.stop_requested()) break;
            std::unique_ptr<TesvalInterface> ergometer = probe_(port);
            if (!ergometer) continue;
            ergometer->SetServo(true);
            // The four lists run in parallel: one index means the same ergometer in each.
            pass.ports.push_back(port);
            pass.ids.push_back(TextEncoding::Cp1252ToUtf8(ergometer->GetId()));
            pass.versions.push_back(ergometer->GetVersion());
            pass.servoOff.push_back(ergometer->IsServoOff());
        }
    } catch (...) {
        // Drops the local pass, whose lists may differ in length by now.
        return false;
    }
    std::lock_guard lock(resultsMutex_);
    results_ = std::move(pass);
    return true;
}
