#pragma once
#include <chrono>
#include <functional>
#include <stop_token>

#include "base/StoppableThread.h"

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
class ActiveBDReader {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Told after every step, on the reader thread, whether the link is lost now.
    using LinkListener = std::function<void(bool lost)>;

    // The reader is not owned. The rest after a failed step and the silence
    // that loses the link are the link timing's at construction; the silence is
    // measured on `clock`, the steady clock when it is empty.
    explicit ActiveBDReader(BikeDataReader& reader, LinkListener listener = {}, Clock clock = {});
    // Stops and joins the thread.
    ~ActiveBDReader();
    ActiveBDReader(const ActiveBDReader&) = delete;
    ActiveBDReader& operator=(const ActiveBDReader&) = delete;

    // Starts reading on a thread of its own. False while the thread of the
    // last launch still runs, or when no thread can be had (nothing is read then).
    bool Launch();
    // Any thread may ask.
    void RequestStop();
    // Requests a stop and waits up to a second for the thread; true when it
    // was launched and not stopped since.
    bool Stop();

    // The thread's work, until `stop` is requested.
    void Run(std::stop_token stop);

private:
    void Rest(std::stop_token stop);

    BikeDataReader& reader_;
    const LinkListener listener_;
    const Clock clock_;
    const std::chrono::milliseconds failedPause_;
    const std::chrono::milliseconds lostAfter_;
    StoppableThread thread_;
};
