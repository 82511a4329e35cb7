/*
 * Checks how raw pulse and beat stamps become the flywheel log that is stored and a heart rate for
 * each second of the bout. A log marks the start with -1 from the bike or -2 by hand; the
 * formatter replaces the latter with -1 and a calculated start stamp and adds an offset where the
 * clock restarted. SetLogs must accept the pulses before GetFormattedLogs can succeed. The start
 * stamp of the flywheel log also times the beats. Problems with the beats leave the heart rate
 * empty but keep the flywheel log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anaerobic/link/BikeDataFormatter.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"

namespace {

using Log = std::vector<std::int32_t>;

constexpr std::int32_t kWrap = BikeDataFormatter::kWrapOffset;
constexpr int kTick = BikeDataFormatter::kTicksPerSecond;

// Stamps `seconds` after `from`.
std::int32_t After(std::int32_t from, double seconds) {
    // Rounded to the nearest tick, so that a fraction such as 0.7 s doesn't come out a tick short
    // through floating point.
    return from + static_cast<std::int32_t>(std::lround(seconds * kTick));
}

struct Formatted {
    bool ok = false;
    Log flywheel, heartRate;
    std::vector<std::string> messages;
};

// Runs both steps and gathers the results with the messages sent to the sink. If the pulse log is
// refused, ok stays false and both logs stay empty.
Formatted Format(const Log& pulses, const Log& beats) {
    Formatted f;
    BikeDataFormatter formatter([&](const std::string& text) { f.messages.push_back(text); });
    if (!formatter.SetLogs(pulses, beats)) return f;
    f.ok = formatter.GetFormattedLogs(f.flywheel, f.heartRate);
    return f;
}

// A pulse log with the bike's start at `start`.
Log PulsesAround(std::int32_t start) {
    // The entry after the -1 is the start stamp itself, with two more pulses behind it.
    return {start - 200, start - 100, -1, start, start + 100, start + 200};
}

}  // namespace

TEST(BikeDataFormatter, APulseLogNeedsAStartMarkerWithPulsesAroundIt) {
    struct Case {
        Log log;
        bool valid;
    };
    // A valid log has at least five entries, something before the marker and at least two after
    // it. In the case with both markers the -1 decides although the -2 comes earlier, and as the
    // last entry it has nothing behind it.
    const Case cases[] = {
        {{100, 200, -1, 250, 300, 400}, true},
        {{10, 20, -2, 40, 60, 70}, true},
        {{-1, 10, 20, 30, 40}, false},  // nothing before the marker
        {{10, 20, 30, -1, 40}, false},  // one entry after it
        {{10, -1, 20, 30}, false},      // four entries in all
        {{10, 20, 30, 40, 50}, false},  // no marker
        {{10, -2, 20, 30, -1}, false},  // the -1 counts first
        {{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BikeDataFormatter::IsValidLog(c.log), c.valid) << ::testing::PrintToString(c.log);
        // Formatting must accept exactly the logs that the check calls valid, even with no beats
        // at all.
        EXPECT_EQ(Format(c.log, {}).ok, c.valid);
    }
}

TEST(BikeDataFormatter, StoresOneStartMarkerWithItsStampAndRemovesOneRestartOfTheClock) {
    // Three stamps shortly before the clock restarts, so that a small stamp after them is a step
    // back.
    constexpr std::int32_t a = kWrap - 300, b = kWrap - 200, c = kWrap - 100;
    struct Case {
        const char* what;
        Log raw, stored;
    };
    // For a start by hand the stamp is the mean of its neighbours: 20 and 40 give 30, and 21 and
    // 40 give 30.5, cut to 30. After a step back the offset is added to that stamp and to all
    // later ones. The drop from 300 to 50 gets no second offset, so the stored log still steps
    // back there.
    const Case cases[] = {
        {"the bike's start", {100, 200, -1, 250, 300, 400}, {100, 200, -1, 250, 300, 400}},
        {"a start by hand gets the midpoint", {10, 20, -2, 40, 60, 70}, {10, 20, -1, 30, 40, 60, 70}},
        {"the midpoint is an integer", {10, 21, -2, 40, 60}, {10, 21, -1, 30, 40, 60}},
        {"a restart", {a, -1, b, c, 100, 300}, {a, -1, b, c, 100 + kWrap, 300 + kWrap}},
        {"a restart before the start", {c, 5, -1, 10, 20}, {c, 5 + kWrap, -1, 10 + kWrap, 20 + kWrap}},
        {"only the first restart",
         {a, -1, b, c, 100, 300, 50},
         {a, -1, b, c, 100 + kWrap, 300 + kWrap, 50 + kWrap}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Formatted f = Format(k.raw, {});
        EXPECT_TRUE(f.ok);
        EXPECT_EQ(f.flywheel, k.stored);
        EXPECT_TRUE(f.heartRate.empty());
    }
}

TEST(BikeDataFormatter, HeartRatePerSecondOfTheBout) {
    constexpr std::int32_t s = 100 * kTick;
    struct Case {
        const char* what;
        Log beats;
        Log heartRate;
    };
    // A rate belongs to the second in which its interval ends, counted from the start stamp: 1.2 s
    // is second 2. Seconds with no beat before a later one hold 0. Several rates in a second are
    // averaged and cut: 150 and 151 give 150. For a beat before the start, 1.5 s up to -0.5 s
    // gives 40 and the next second gives 60, so the first second shows 50.
    const Case cases[] = {
        // The first beat opens the first interval; 60 / 0.7 s = 85.7 falls in second 2,
        // 60 / 0.8 s = 75 in second 3.
        {"worked example", {s - 1000, -1, s, After(s, 0.5), After(s, 1.2), After(s, 2.0)}, {0, 85, 75}},
        {"one tick is too fast and skipped, 0.3 s is taken",
         {-1, s, After(s, 0.1), After(s, 0.1) + 1, After(s, 0.4)},
         {200}},
        {"the mean of a second is truncated",
         {-1, s, After(s, 0.1), After(s, 0.5), After(s, 0.5) + 22887},  // 150 and 151
         {150}},
        {"a beat up to a second before the start counts in the first",
         {-1, s, After(s, -2.0), After(s, -0.5), After(s, 0.5)},  // 40 (second 1), 60
         {50}},
        {"a beat further back has no second",
         {-1, s, After(s, -4.0), After(s, -2.0), After(s, 0.0)},  // 30 (no second), 30
         {30}},
        {"three entries are too few", {-1, s, After(s, 1.0)}, {}},
        {"no marker", {s, After(s, 1.0), After(s, 2.0), After(s, 3.0)}, {}},
        {"only one beat after the start", {1, 2, -1, s}, {}},
        {"every beat skipped", {-1, s, After(s, 0.1), After(s, 0.1) + 1, After(s, 0.1) + 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pulse log is the same good one in all cases, so an empty heart rate is due to the
        // beats alone and still counts as a success.
        const Formatted f = Format(PulsesAround(s), c.beats);
        EXPECT_TRUE(f.ok);
        EXPECT_EQ(f.heartRate, c.heartRate);
        EXPECT_TRUE(f.messages.empty());
    }
}

TEST(BikeDataFormatter, AStartByHandTimesTheBeatsFromTheFlywheelsStartStamp) {
    // The start stamp is the midpoint of p2 and p3. The beats at 0.3, 1.1 and 1.9 s after p2 are
    // 0.8 s apart, which is 75 a minute.
    constexpr std::int32_t p2 = 100 * kTick, p3 = p2 + kTick;  // the start stamp is half a second after p2
    // The first beat after the mark comes before the start stamp: it is no restart of the clock.
    const Formatted f = Format({p2 - kTick, p2, -2, p3, p3 + kTick},
                               {p2, -2, After(p2, 0.3), After(p2, 1.1), After(p2, 1.9)});
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(f.flywheel, (Log{p2 - kTick, p2, -1, After(p2, 0.5), p3, p3 + kTick}));
    // 75 bpm at 0.6 s and at 1.4 s after the start stamp.
    EXPECT_EQ(f.heartRate, (Log{75, 75}));

    const Formatted last = Format({p2 - kTick, p2, -2, p3, p3 + kTick}, {p2, p2 + 1, p2 + 2, -2});
    EXPECT_TRUE(last.ok);
    EXPECT_TRUE(last.heartRate.empty()) << "a manual marker as the last beat entry";
}

TEST(BikeDataFormatter, TwoBeatsWithOneStampTellTheSinkAndKeepTheFlywheelLog) {
    // The message is taken from the language file, so the texts must be loaded before the
    // formatter reports.
    TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml");
    constexpr std::int32_t s = 100 * kTick;
    const Formatted f = Format(
        PulsesAround(s), {-1, s, After(s, 0.5), After(s, 1.0), After(s, 1.0), After(s, 1.5), After(s, 1.5)});
    EXPECT_TRUE(f.ok);
    EXPECT_EQ(f.flywheel, PulsesAround(s));
    // The whole heart rate is given up, although the interval from 0.5 to 1.0 s would be usable.
    EXPECT_TRUE(f.heartRate.empty());
    // The beats hold two pairs of equal stamps, but the sink is told once.
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages.front(), TextCtrl::Instance().GetText("bikedataformatter", "_ErrorsHRShort"));
    // Makes sure that the comparison above didn't match two empty texts.
    EXPECT_FALSE(f.messages.front().empty());
}

TEST(BikeDataFormatter, FormattingTwiceGivesTheSameLogs) {
    constexpr std::int32_t s = kWrap - kTick;
    // Beats across two restarts of the clock: the second stays uncorrected, and a
    // second formatting must not take it for the first.
    const Log beats{s - 100, -2, After(s, 0.5), After(s, 1.5) - kWrap, kWrap - 100, 50};
    BikeDataFormatter formatter;
    ASSERT_TRUE(formatter.SetLogs({s - 10, -2, s + 10, s + 20, s + 30}, beats));
    Log flywheel1, heartRate1, flywheel2, heartRate2;
    ASSERT_TRUE(formatter.GetFormattedLogs(flywheel1, heartRate1));
    ASSERT_TRUE(formatter.GetFormattedLogs(flywheel2, heartRate2));
    // The midpoint of s - 10 and s + 10 is s. A second formatting mustn't insert it again.
    EXPECT_EQ(flywheel1, (Log{s - 10, -1, s, s + 10, s + 20, s + 30}));
    EXPECT_EQ(flywheel2, flywheel1);
    // Two empty heart rates would be equal as well, so the comparison below needs this check.
    EXPECT_FALSE(heartRate1.empty());
    EXPECT_EQ(heartRate2, heartRate1);
}

TEST(BikeDataFormatter, NothingToFormatWithoutAValidPulseLog) {
    BikeDataFormatter formatter;
    Log flywheel{1}, heartRate{2};
    // Asked before any logs were set, the formatter has to report failure by its return value.
    EXPECT_FALSE(formatter.GetFormattedLogs(flywheel, heartRate));
    EXPECT_FALSE(formatter.SetLogs({1, 2, 3}, {}));
    // A refused log isn't kept as something to format, so the answer is the same as before
    // SetLogs.
    EXPECT_FALSE(formatter.GetFormattedLogs(flywheel, heartRate));
}
