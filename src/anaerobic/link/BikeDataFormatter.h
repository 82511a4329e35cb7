#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Turns a bout's raw logs (BikeDataLogger) into their stored form.
//
// The flywheel log keeps every pulse stamp in arrival order with exactly one
// start marker -1 followed by the start stamp: the bike's own, or for a start
// marked by hand (-2) the midpoint of the pulses around the mark. One restart
// of the bike's 28-bit clock is removed: every stamp from the restart on
// carries 268435455 (2^28 - 1, as stored logs have always had it).
//
// The heart-rate log holds, for each whole second of the bout, the truncated
// mean of the rates of the beats that fall in it (0 for a second without
// one), up to the last second with a beat.
//
// One formatter serves one bout, on one thread.
class BikeDataFormatter {
public:
    static constexpr std::int32_t kWrapOffset = 268435455;
    static constexpr int kTicksPerSecond = 57600;

    // Receives the messages meant for the user (a translated text).
    using MessageSink = std::function<void(const std::string& text)>;

    explicit BikeDataFormatter(MessageSink sink = {});

    // False, and nothing taken, when the pulse log fails IsValidLog.
    bool SetLogs(const std::vector<std::int32_t>& pulses, const std::vector<std::int32_t>& beats);
    // False when no pulse log was taken. The heart-rate log may come out empty:
    // a beat log too short or without its marker gives none, and two beats with
    // the same stamp tell the sink "_ErrorsHRShort" and give none. Every call
    // formats anew and gives the same logs.
    bool GetFormattedLogs(std::vector<std::int32_t>& flywheel, std::vector<std::int32_t>& heartRate);

    // More than 4 entries, a start marker (the first -1, else the first -2)
    // with an entry before it and two after it.
    static bool IsValidLog(const std::vector<std::int32_t>& log);
    // Adds kWrapOffset to every stamp from the first restart of the clock on
    // (a drop of more than half its range); -1 markers are left alone. Only the
    // first restart is corrected.
    static void UnwrapTimeStamps(std::vector<std::int32_t>& log);

private:
    void FormatPulses(std::vector<std::int32_t>& flywheel);
    bool FormatBeats(std::vector<std::int32_t>& heartRate);

    MessageSink sink_;
    std::vector<std::int32_t> rawPulses_;
    std::vector<std::int32_t> rawBeats_;
    std::int32_t startStamp_ = 0;
};
