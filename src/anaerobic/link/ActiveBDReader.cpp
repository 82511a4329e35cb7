#include "anaerobic/link/ActiveBDReader.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>

#include "anaerobic/link/BikeDataReader.h"
#include "base/IxoConsoleLogger.h"
#include "device/LinkCancel.h"
#include "device/LinkTiming.h"

ActiveBDReader::ActiveBDReader(BikeDataReader& reader, LinkListener listener, Clock clock)
    : reader_(reader),
      listener_(std::move(listener)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      failedPause_(LinkTiming::Current().failedTurnPause),
      lostAfter_(LinkTiming::Current().linkLostAfter) {}

ActiveBDReader::~ActiveBDReader() = default;

bool ActiveBDReader::Launch() {
    try {
        return thread_.Launch([this](std::stop_token stop) { Run(stop); });
    } catch (const std::system_error&) {
        return false;
    }
}

void ActiveBDReader::RequestStop() { thread_.RequestStop(); }

bool ActiveBDReader::Stop() { return thread_.Stop(); }

void ActiveBDReader::Run(std::stop_token stop) {
    LinkCancel::SetForThisThread(stop);
    try {
        auto heard = clock_();
        while (!stop.stop_requested()) {
            const bool packet = reader_.ReadStep();
            // A read the stop request ended counts as failed: no sign of a lost link.
            if (stop.stop_requested()) break;
            const bool failed = reader_.LinkFailed();
            if (listener_) {
                const auto now = clock_();
                if (packet) heard = now;
                listener_(failed || now - heard >= lostAfter_);
            }
            if (failed) Rest(stop);
        }
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("Anaerobic reader thread ended on an error: ") +
                                            e.what());
    } catch (...) {
        CIxoConsoleLogger::Instance().Write("Anaerobic reader thread ended on an error");
    }
    LinkCancel::SetForThisThread({});
}

void ActiveBDReader::Rest(std::stop_token stop) {
    std::mutex restMutex;
    std::condition_variable_any restEnd;
    std::unique_lock lock(restMutex);
    restEnd.wait_for(lock, stop, failedPause_, [] { return false; });
}
