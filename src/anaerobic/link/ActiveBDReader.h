#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "anaerobic/runframe/ActiveObject.h"

class BikeDataReader;

// The reader thread of the run: steps the packet reader until asked to stop.
// A stop request also ends a read waiting on the serial port (LinkCancel), and
// while the link has failed the thread rests between steps instead of
// spinning, a rest the stop request ends at once.
//
// It also watches the link. The sprint ergometer sends heart beats and start
// events whether anybody pedals or not, so a link that brought no packet of
// any kind for LinkTiming::linkLostAfter (counted from the thread's start),
// or whose last read failed, is lost; the next packet finds it again.
class ActiveBDReader : public ActiveObject {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Told after every step, on the reader thread, whether the link is lost now.
    using LinkListener = std::function<void(bool lost)>;

    // Neither is owned. The rest after a failed step and the silence that
    // loses the link are the link timing's at construction; the silence is
    // measured on `clock`, the steady clock when it is empty.
    ActiveBDReader(ActiveObjectManager& manager, BikeDataReader& reader, LinkListener listener = {},
                   Clock clock = {});
    ~ActiveBDReader() override;

    void Run() override;
    void RequestStop() override;

protected:
    void PrepareRun() override;

private:
    void Rest();

    BikeDataReader& reader_;
    const LinkListener listener_;
    const Clock clock_;
    const std::chrono::milliseconds failedPause_;
    const std::chrono::milliseconds lostAfter_;
    std::atomic<bool> stop_{false};
    std::mutex restMutex_;
    std::condition_variable restEnd_;
};
