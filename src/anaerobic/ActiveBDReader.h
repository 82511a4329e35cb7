#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "anaerobic/ActiveObject.h"

class BikeDataReader;

// The reader thread of the run: steps the packet reader until asked to stop.
// A stop request also ends a read waiting on the serial port (LinkCancel), and
// while the link has failed the thread rests between steps instead of
// spinning, a rest the stop request ends at once.
class ActiveBDReader : public ActiveObject {
public:
    // Neither is owned; the rest after a failed step is the link timing's
    // failedTurnPause at construction.
    ActiveBDReader(ActiveObjectManager& manager, BikeDataReader& reader);
    ~ActiveBDReader() override;

    void Run() override;
    void RequestStop() override;

protected:
    void PrepareRun() override;

private:
    void Rest();

    BikeDataReader& reader_;
    const std::chrono::milliseconds failedPause_;
    std::atomic<bool> stop_{false};
    std::mutex restMutex_;
    std::condition_variable restEnd_;
};
