/*
 * Steps the reader in a loop on the object's own thread until stop_ is set, and logs an exception
 * instead of letting it leave the thread.
 */
#include "anaerobic/ActiveBDReader.h"

#include <exception>
#include <string>

#include "anaerobic/BikeDataReader.h"
#include "base/IxoConsoleLogger.h"
#include "device/LinkCancel.h"
#include "device/LinkTiming.h"

ActiveBDReader::ActiveBDReader(ActiveObjectManager& manager, BikeDataReader& reader)
    : ActiveObject(manager), reader_(reader), failedPause_(LinkTiming::Current().failedTurnPause) {}

ActiveBDReader::~ActiveBDReader() { RequestStop(); }

void ActiveBDReader::PrepareRun() { stop_ = false; }

void ActiveBDReader::RequestStop() {
    {
        // Setting stop_ under the mutex keeps the request from falling between Rest's check and
        // its sleep, where the notification would be lost and the full pause would run.
        std::lock_guard lock(restMutex_);
        stop_ = true;
    }
    restEnd_.notify_all();
}

void ActiveBDReader::Run() {
    LinkCancel::SetForThisThread(&stop_);
    try {
        while (!stop_) {
            reader_.ReadStep();
            if (reader_.LinkFailed()) Rest();
        }
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("Anaerobic reader thread ended on an error: ") +
                                            e.what());
    } catch (...) {
        CIxoConsoleLogger::Instance().Write("Anaerobic reader thread ended on an error");
    }
    // Reached after an error too, so the thread's cancel pointer does not outlast Run.
    LinkCancel::SetForThisThread(nullptr);
}

void ActiveBDReader::Rest() {
    std::unique_lock lock(restMutex_);
    restEnd_.wait_for(lock, failedPause_, [this] { return stop_.load(); });
}
