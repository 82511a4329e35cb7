/*
 * Checks when the logger records pulse and beat stamps and how a start is marked among them: -1
 * followed by the event's stamp for the bike's own start, -2 alone for a start by hand. The tests
 * drive a logger through arming, start, stop and clear calls and compare copies of both logs. The
 * last one does so while a second thread keeps feeding stamps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "anaerobic/link/BikeDataLogger.h"

namespace {

using Log = std::vector<std::int32_t>;

struct Logs {
    Log pulses, beats;
};

Logs LogsOf(const BikeDataLogger& logger) {
    Logs logs;
    logger.GetLogs(logs.pulses, logs.beats);
    return logs;
}

}  // namespace

TEST(BikeDataLogger, TheBikesStartMarksBothLogsOncePerArming) {
    BikeDataLogger logger;
    logger.Arm(true);
    logger.OnPulse(100);
    logger.OnEvent(150);
    logger.OnPulse(200);
    logger.OnEvent(300);  // a second start event changes nothing
    logger.MarkManualStart();
    const Logs logs = LogsOf(logger);
    EXPECT_EQ(logs.pulses, (Log{100, -1, 150, 200}));
    EXPECT_EQ(logs.beats, (Log{-1, 150}));
}

TEST(BikeDataLogger, AStartByHandMarksBothLogsOnceAndTheBikesEventIsIgnored) {
    BikeDataLogger logger;
    logger.Arm(false);
    logger.OnBeat(50);
    logger.MarkManualStart();
    logger.MarkManualStart();
    logger.OnEvent(55);
    logger.OnPulse(60);
    const Logs logs = LogsOf(logger);
    EXPECT_EQ(logs.pulses, (Log{-2, 60}));
    EXPECT_EQ(logs.beats, (Log{50, -2}));
}

TEST(BikeDataLogger, LogsOnlyWhileArmedAndClearKeepsLogging) {
    BikeDataLogger logger;
    logger.OnPulse(1);
    logger.MarkManualStart();
    logger.Arm(false);
    // The first arming stays in force, so the event 2 leaves no -1 behind.
    logger.Arm(true);  // while logging: still a start by hand
    logger.OnEvent(2);
    logger.OnPulse(3);
    EXPECT_EQ(LogsOf(logger).pulses, (Log{3})) << "logs so far, and logging goes on";
    logger.Clear();
    logger.OnPulse(4);
    logger.OnBeat(5);
    logger.Stop();
    logger.OnPulse(6);
    logger.OnBeat(7);
    const Logs logs = LogsOf(logger);
    EXPECT_EQ(logs.pulses, (Log{4}));
    EXPECT_EQ(logs.beats, (Log{5}));

    logger.Arm(true);  // a new arming may mark again; the logs were not emptied
    // Stop left the 4 in place, so the marker and its stamp are appended behind it.
    logger.OnEvent(8);
    EXPECT_EQ(LogsOf(logger).pulses, (Log{4, -1, 8}));
}

TEST(BikeDataLogger, TheReaderThreadLogsWhileAnotherThreadArmsMarksAndStops) {
    BikeDataLogger logger;
    constexpr int kBouts = 50;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int stamp = 0; !done; ++stamp) {
            logger.OnPulse(stamp);
            logger.OnBeat(stamp);
            // Stamps 0, 7, 14 and so on also send a start event, so the bike's start and the start
            // by hand compete for the one marker a bout may have.
            if (stamp % 7 == 0) logger.OnEvent(stamp);
        }
    });
    for (int bout = 0; bout < kBouts; ++bout) {
        logger.Arm(bout % 2 == 0);
        logger.MarkManualStart();
        logger.Stop();
        const Logs logs = LogsOf(logger);
        // Logging is stopped here, so no stamp gets in between this clear and the next arming, and
        // the count below covers one bout.
        logger.Clear();
        for (const Log& log : {logs.pulses, logs.beats})
            EXPECT_LE(std::count(log.begin(), log.end(), -1) + std::count(log.begin(), log.end(), -2), 1);
    }
    done = true;
    reader.join();
}
