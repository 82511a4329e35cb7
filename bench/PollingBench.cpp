// The ergometer's polling turn (one reading of cadence, pulse, power and force)
// on a simulated ergometer, beside a raw poller on a second simulator that
// does only what the protocol asks of a turn: wait out the silence after any
// late answer, send the four queries, read the reply up to its closing
// silence. Both run at the same time with the link's real time-outs.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchReport.h"
#include "device/ComPortConnection.h"
#include "device/ComThread.h"
#include "device/LinkTiming.h"
#include "device/TesvalData.h"
#include "device/TesvalInterfaceV11.h"
#include "ergosim/Profile.h"
#include "ergosim/Simulator.h"

namespace {

const std::string kTurnQueries = "pedal\rpulse\rpower\rforce\r";

// The mean time between the starts of `turns` turns, from the simulator's log of what it received.
double MeanTurnSeconds(const ergosim::Simulator& sim, size_t firstTurn, size_t turns) {
    std::vector<ergosim::Simulator::Clock::time_point> starts;
    for (const auto& received : sim.Log())
        if (received.bytes.find("pedal\r") != std::string::npos) starts.push_back(received.at);
    if (starts.size() < firstTurn + turns + 1) return 0;
    return bench::Seconds(starts[firstTurn + turns] - starts[firstTurn]) / static_cast<double>(turns);
}

// Reads whatever arrives until the line has been silent for `silence`.
void ReadUntilSilence(int fd, std::chrono::milliseconds silence) {
    char buffer[256];
    pollfd waiting{fd, POLLIN, 0};
    while (poll(&waiting, 1, static_cast<int>(silence.count())) > 0) {
        if (read(fd, buffer, sizeof buffer) <= 0) return;
    }
}

// The floor: the protocol's turn and nothing else, on its own simulator.
class RawPoller {
public:
    RawPoller(const std::string& path, std::chrono::milliseconds silence) : silence_(silence) {
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd_ < 0) return;
        termios line{};
        tcgetattr(fd_, &line);
        cfmakeraw(&line);
        tcsetattr(fd_, TCSANOW, &line);
        thread_ = std::thread([this] { Run(); });
    }
    ~RawPoller() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool Opened() const { return fd_ >= 0; }

private:
    void Run() {
        while (!stop_) {
            ReadUntilSilence(fd_, silence_);
            if (write(fd_, kTurnQueries.data(), kTurnQueries.size()) < 0) return;
            ReadUntilSilence(fd_, silence_);
        }
    }

    std::chrono::milliseconds silence_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    size_t turns = 25;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--turns") == 0) turns = static_cast<size_t>(std::atoi(argv[i + 1]));
    // The first turns include opening the port; they are not measured.
    constexpr size_t kSettleTurns = 2;

    const LinkTiming timing;  // the ergometers' own time-outs
    LinkTiming::SetCurrent(timing);
    ergosim::Simulator polled(*ergosim::Profile::Named("v11"));
    ergosim::Simulator raw(*ergosim::Profile::Named("v11"));
    setenv("TESVAL_PORTS", ("COM5=" + polled.SlavePath()).c_str(), 1);

    auto connection = std::make_unique<ComPortConnection>();
    if (!connection->OpenCom("COM5")) {
        std::fprintf(stderr, "cannot open the simulated ergometer\n");
        return 1;
    }
    TesvalInterfaceV11 ergometer(std::move(connection));
    TesvalData data;
    const std::chrono::milliseconds silence = timing.readPerByte + timing.readConstant;
    RawPoller floor(raw.SlavePath(), silence);
    if (!floor.Opened()) {
        std::fprintf(stderr, "cannot open the second simulator\n");
        return 1;
    }
    {
        TComThread polling(data, ergometer);
        const auto wait = std::chrono::milliseconds(static_cast<long>(turns + kSettleTurns + 2) * 2000);
        polled.WaitForReceived("pedal\r", wait, turns + kSettleTurns + 1);
        raw.WaitForReceived("pedal\r", wait, turns + kSettleTurns + 1);
    }
    const double measured = MeanTurnSeconds(polled, kSettleTurns, turns);
    const double floorTurn = MeanTurnSeconds(raw, kSettleTurns, turns);
    bench::PrintHeader();
    bench::Print("polling turn, mean of " + std::to_string(turns), measured * 1000, floorTurn * 1000, "ms");
    return measured > 0 && floorTurn > 0 ? 0 : 1;
}
