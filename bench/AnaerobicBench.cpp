// The anaerobic run's data path from memory:
//  - reading: ten minutes of a six-magnet stream at 200 rpm with heart beats,
//    a start event and 1 % noise, through BikeDataReader::ReadStep with the
//    automatic start, the armed logger and the interpreter attached; the floor
//    decodes the same bytes from the same link (through BikeInterface, as the
//    reader must read it) in a plain loop;
//  - formatting: a bout log over the clock's whole range (4660 s, one
//    restart) through BikeDataFormatter::GetFormattedLogs; the floor copies
//    both logs.
// Both figures are the median of the runs' CPU time on the measuring thread.
// Usage: tesval_bench_anaerobic [--runs n]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "anaerobic/link/BikeDataFormatter.h"
#include "anaerobic/link/BikeDataLogger.h"
#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/BikeDataInterpreter.h"
#include "anaerobic/run/StartTimingTarget.h"
#include "anaerobic/run/TestStarter.h"
#include "anaerobic/run/TestView.h"
#include "ergosim/SprintStream.h"
#include "support/ByteVectorLink.h"

namespace {

constexpr int kSixMagnets = 449;
constexpr int kTicksPerSecond = 57600;

class CountingView : public TestView {
public:
    void OnStateChanged(int) override {}
    void OnTick(std::int16_t) override {}
    void OnData(int cadence, int heartRate) override { sum += cadence + heartRate; }
    void ShowInfo(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    long long sum = 0;
};

class CountingTarget : public StartTimingTarget {
public:
    void StartTiming() override { ++starts; }
    int starts = 0;
};

std::vector<std::uint8_t> SprintBytes(std::chrono::seconds span) {
    using ergosim::SprintStream;
    const auto t0 = SprintStream::Clock::now();
    ergosim::SprintOptions options;
    options.magnets = 6;
    SprintStream stream(options, t0);
    stream.SetNoise(0.01);
    stream.OnReceived("\r", t0 + std::chrono::seconds(5));  // the bike starts the bout
    const auto rpm = [](SprintStream::Clock::time_point) { return 200; };
    const auto bpm = [](SprintStream::Clock::time_point) { return 170; };
    const std::string bytes = stream.Due(t0 + span, rpm, bpm);
    return {bytes.begin(), bytes.end()};
}

// What the floor does: the packets' values from the link, no one told.
long long DecodeOnly(BikeInterface& link, std::size_t bytes) {
    long long sum = 0;
    for (std::size_t read = 0; read < bytes;) {
        const std::uint8_t kind = link.ReadByte();
        ++read;
        if (kind != 0x80 && kind != 0xE0 && kind != 0xC0) continue;
        int value = 0;
        int i = 0;
        for (; i < 7 && read < bytes; ++i, ++read) {
            const std::uint8_t nibble = link.ReadByte();
            if (nibble > 15) break;
            value = value * 16 + nibble;
        }
        if (i == 7) sum += value;
    }
    return sum;
}

double ReadingSeconds(const std::vector<std::uint8_t>& bytes, long long& check) {
    auto owned = std::make_unique<ByteVectorLink>(bytes);
    ByteVectorLink& link = *owned;
    BikeDataReader reader(std::move(owned));
    CountingTarget target;
    TestStarter starter(target, reader.Link(), 80, kSixMagnets);
    BikeDataLogger logger;
    CountingView view;
    BikeDataInterpreter interpreter(view, kSixMagnets);
    reader.Attach(starter);
    reader.Attach(logger);
    reader.Attach(interpreter);
    starter.Arm();
    logger.Arm(true);
    const double seconds = bench::CpuSeconds([&] {
        while (!link.AtEnd()) reader.ReadStep();
    });
    check += view.sum + target.starts;
    return seconds;
}

double DecodingSeconds(const std::vector<std::uint8_t>& bytes, long long& check) {
    ByteVectorLink link(bytes);
    // The reader knows its link only as a BikeInterface; so does the floor.
    BikeInterface* volatile opaque = &link;
    BikeInterface& anyLink = *opaque;
    return bench::CpuSeconds([&] { check += DecodeOnly(anyLink, bytes.size()); });
}

struct BoutLogs {
    std::vector<std::int32_t> pulses, beats;
};

// 200 rpm on six magnets and 170 bpm over 4660 s, the clock starting 100 s
// before its restart, the bike's start after 10 s.
BoutLogs WholeClockBout() {
    constexpr double kPulseTicks = 4.8384e7 / (52.0 * 6 * 200);
    constexpr double kBeatTicks = 60.0 * kTicksPerSecond / 170;
    constexpr double kSpan = 4660.0 * kTicksPerSecond;
    constexpr std::int64_t kClockStart = (std::int64_t{1} << 28) - 100 * kTicksPerSecond;
    constexpr double kStart = 10.0 * kTicksPerSecond;
    const auto stamp = [](double ticks) {
        return static_cast<std::int32_t>((kClockStart + static_cast<std::int64_t>(ticks)) %
                                         (std::int64_t{1} << 28));
    };
    BoutLogs logs;
    for (std::vector<std::int32_t>* log : {&logs.pulses, &logs.beats}) {
        const double step = log == &logs.pulses ? kPulseTicks : kBeatTicks;
        bool marked = false;
        for (double t = step; t < kSpan; t += step) {
            if (!marked && t > kStart) {
                log->insert(log->end(), {-1, stamp(kStart)});
                marked = true;
            }
            log->push_back(stamp(t));
        }
    }
    return logs;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n]\n", argv[0]);
        return 2;
    }

    const std::vector<std::uint8_t> stream = SprintBytes(std::chrono::minutes(10));
    const BoutLogs bout = WholeClockBout();
    long long check = 0;
    std::vector<double> reading, decoding, formatting, copying;
    for (int run = 0; run < runs; ++run) {
        decoding.push_back(DecodingSeconds(stream, check));
        reading.push_back(ReadingSeconds(stream, check));
    }
    for (int run = 0; run < runs; ++run) {
        copying.push_back(bench::CpuSeconds([&] {
            std::vector<std::int32_t> pulses = bout.pulses, beats = bout.beats;
            check += pulses.back() + beats.back();
        }));
        BikeDataFormatter formatter;
        if (!formatter.SetLogs(bout.pulses, bout.beats)) return 1;
        formatting.push_back(bench::CpuSeconds([&] {
            std::vector<std::int32_t> flywheel, heartRate;
            if (!formatter.GetFormattedLogs(flywheel, heartRate)) std::abort();
            check += flywheel.back() + static_cast<long long>(heartRate.size());
        }));
    }

    std::printf("anaerobic data path, median of %d runs (%zu stream bytes; %zu pulse and %zu beat entries)\n",
                runs, stream.size(), bout.pulses.size(), bout.beats.size());
    bench::PrintHeader();
    bench::Print("10 min stream read, observers told", bench::Median(reading) * 1000,
                 bench::Median(decoding) * 1000, "ms");
    bench::Print("4660 s bout formatted", bench::Median(formatting) * 1000, bench::Median(copying) * 1000,
                 "ms");
    std::fprintf(stderr, "(check %lld)\n", check);
    return 0;
}
