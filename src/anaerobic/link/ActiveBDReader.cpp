/*
 * Steps the packet reader in a loop and, when a listener is set, tells it after each step that no
 * stop cut short whether the link counts as lost. The atomic stop_ joins the threads: RequestStop
 * sets it, and the loop, a waiting read and the rest after a failed step end on it.
 */
#include "anaerobic/link/ActiveBDReader.h"

#include <exception>
#include <string>

#include "anaerobic/link/BikeDataReader.h"
#include "base/IxoConsoleLogger.h"
#include "device/LinkCancel.h"
#include "device/LinkTiming.h"

ActiveBDReader::ActiveBDReader(ActiveObjectManager& manager, BikeDataReader& reader, LinkListener listener,
                               Clock clock)
    : ActiveObject(manager),
      reader_(reader),
      listener_(std::move(listener)),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })),
      failedPause_(LinkTiming::Current().failedTurnPause),
      lostAfter_(LinkTiming::Current().linkLostAfter) {}

ActiveBDReader::~ActiveBDReader() { RequestStop(); }

void ActiveBDReader::PrepareRun() { stop_ = false; }

void ActiveBDReader::RequestStop() {
    {
        // Set under the mutex Rest waits with; otherwise flag and notify could fall between its
        // check and its sleep, and the stop would wait out the full pause.
        std::lock_guard lock(restMutex_);
        stop_ = true;
    }
    restEnd_.notify_all();
}

void ActiveBDReader::Run() {
    LinkCancel::SetForThisThread(&stop_);
    try {
        auto heard = clock_();
        while (!stop_) {
            const bool packet = reader_.ReadStep();
            // A read the stop request ended counts as failed: no sign of a lost link.
            if (stop_) break;
            const bool failed = reader_.LinkFailed();
            if (listener_) {
                const auto now = clock_();
                if (packet) heard = now;
                // A step without a packet is no loss until the silence reaches lostAfter_; a
                // failed read is one at once.
                listener_(failed || now - heard >= lostAfter_);
            }
            if (failed) Rest();
        }
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("Anaerobic reader thread ended on an error: ") +
                                            e.what());
    } catch (...) {
        CIxoConsoleLogger::Instance().Write("Anaerobic reader thread ended on an error");
    }
    // The thread must not keep a pointer to this object's flag after Run.
    LinkCancel::SetForThisThread(nullptr);
}

void ActiveBDReader::Rest() {
    std::unique_lock lock(restMutex_);
    restEnd_.wait_for(lock, failedPause_, [this] { return stop_.load(); });
}
