#pragma once
// The USB side of the ergometer that runs its tests by itself, for tests and
// for trying the program without the device: a local sequenced-packet socket
// that the program reads through $TESVAL_USB_FRAMES, one datagram per frame.
// The frames are built here, from the wire layout, not with the program's
// decoder, so a position the program reads wrongly shows up in its tests.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ergosim/Script.h"

namespace ergosim {

// What the ergometer sends for one second of its test.
struct R40Reading {
    int kind = 0;  // 0 Astrand, 1 YMCA, 2 manual, 3 CALC O2
    bool female = false;
    int workloadTenths = 0;  // tenths of a watt
    int heartRate = 0;
    int kcalTenths = 0;
    int second = 0;  // test time from 0:00
};

// A test the ergometer runs: workload (W) and heart rate as steps over the test seconds.
struct R40Script {
    int kind = 0;
    bool female = false;
    Script watts{{std::chrono::milliseconds(0), 150}};
    Script heartRate{{std::chrono::milliseconds(0), 140}};

    // The reading of `second`; the energy is the work so far at 25 % efficiency.
    R40Reading At(int second) const;
};

class FrameServer {
public:
    static constexpr std::size_t kFrameLength = 31;

    // Listens at `path`, or in a new temporary folder when it is empty; throws
    // std::runtime_error when no socket can be had.
    explicit FrameServer(std::string path = {});
    ~FrameServer();
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;

    const std::string& SocketPath() const { return path_; }

    // The frame of a reading, its time of day from the wall clock.
    static std::vector<std::uint8_t> Encode(const R40Reading& reading);

    // Sends to the connected program (waiting while it has not taken the frames
    // before); false when none is connected or it went away.
    bool Send(const R40Reading& reading);
    bool SendBytes(const std::vector<std::uint8_t>& frame);
    bool WaitForProgram(std::chrono::milliseconds timeout) const;
    bool ProgramConnected() const;

    // Faults of the next frames: a wrong check byte; 30 bytes whose last one is
    // the check byte of the 29 before it.
    void CorruptNext(int frames);
    void ShortenNext(int frames);
    // Pulls the cable: the program's connection ends and no new one is taken.
    void Unplug();
    // Plugs it in again.
    void Replug();

    // Sends second s of the script at start + s x secondLength on the server's
    // thread (lost while unplugged); after `silentAfter` (when >= 0) it falls silent.
    void Play(R40Script script, std::chrono::milliseconds secondLength = std::chrono::seconds(1),
              int silentAfter = -1);
    void StopPlaying();
    // A script is being played: not yet stopped or fallen silent.
    bool Playing() const;
    int FramesSent() const;

    // Called with every reading that went out.
    void SetTrace(std::function<void(const R40Reading&)> trace);

private:
    void Run();
    void Listen();
    void StopListening();
    void Wake();
    bool SendLocked(const std::vector<std::uint8_t>& frame);                // with the lock held
    std::vector<std::uint8_t> WithFaults(std::vector<std::uint8_t> frame);  // with the lock held

    std::string path_;
    std::string folder_;  // the temporary folder made for the socket, removed at the end
    int listen_ = -1;     // the server's thread alone, after construction
    int wake_ = -1;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    int client_ = -1;
    bool wantListening_ = true;
    bool listening_ = false;
    int corrupt_ = 0;
    int shorten_ = 0;
    int sent_ = 0;
    std::optional<R40Script> script_;
    std::chrono::steady_clock::time_point playStart_{};
    std::chrono::milliseconds secondLength_{1000};
    int nextSecond_ = 0;
    int silentAfter_ = -1;
    std::function<void(const R40Reading&)> trace_;

    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ergosim
