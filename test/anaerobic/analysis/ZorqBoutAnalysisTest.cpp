// The test-level and bout-level analyses and the fatigue indices over the
// bouts: fed directly with works and peaks, and through real bout analyses of
// stored logs, including bouts whose logs give no results.
#include <gtest/gtest.h>

#include <vector>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqBoutIndices.h"
#include "anaerobic/analysis/ZorqClosedFormBouts.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

using namespace zorq_test;

namespace {

// Pedalling at 100 rpm at one magnet; the interval sets the cadence.
constexpr int32_t kInterval = 9305;

// A bout holds its brake weight in kg, while a test's own BrakeWeight is in grams: 7.5 here stands
// for 7500 there. The default duration equals the TestDuration that TestOf sets, so a longer bout
// has to pass its own.
CIxoTesvalZorqBout Bout(double brakeWeight, std::vector<int32_t> log, int32_t duration = 10) {
    CIxoTesvalZorqBout bout;
    bout.BrakeWeight = brakeWeight;
    bout.Duration = duration;
    bout.FlyWheelLog = std::move(log);
    return bout;
}

// Sets neither Protocol nor the test's own FlyWheelLog. A case that needs one of them sets it on
// the returned test before building the analysis.
CIxoTesvalZorqTest TestOf(const std::vector<CIxoTesvalZorqBout>& bouts) {
    CIxoTesvalZorqTest test;
    test.SamplingMagnets = 2692;
    test.TestDuration = 10;
    for (const auto& bout : bouts) test.AddBout(bout);
    return test;
}

}  // namespace

// The decrement looks no further than the second of three falling bouts: 10000 to 9000 is 10 %,
// where the third bout would make it 20 %.
TEST(ZorqBoutIndices, WorkAndPeakIndicesCompareWithTheFirstBout) {
    // The decrement is against the first bout, not the best: a better second
    // bout gives no decrement.
    EXPECT_NEAR(zorq_indices::Decrement({10000, 9000, 8000}), 10.0f, 1e-4);
    // The fatigue index runs from the highest value to the lowest, as a share of the highest:
    // (10000 - 8000) / 10000 is 20 %.
    EXPECT_NEAR(zorq_indices::FatigueIndex({10000, 9000, 8000}), 20.0f, 1e-4);
    EXPECT_NEAR(zorq_indices::Decrement({800, 900, 700}), 0.0f, 1e-4);
    // The highest value is the second one here: (900 - 700) / 900 is 22.2222 %. Measured from the
    // first bout it would be 12.5 %.
    EXPECT_NEAR(zorq_indices::FatigueIndex({800, 900, 700}), 22.2222f, 1e-3);
    EXPECT_NEAR(zorq_indices::DropPercent(800, 600), 25.0f, 1e-4);
}

// The decrement divides by the first value and the fatigue index by the highest, so an empty list
// or a zero divisor has to give 0 instead of NaN or infinity.
TEST(ZorqBoutIndices, AnIndexThatCannotBeFormedIsZero) {
    EXPECT_EQ(zorq_indices::Decrement({}), 0);
    EXPECT_EQ(zorq_indices::FatigueIndex({}), 0);
    EXPECT_EQ(zorq_indices::Decrement({0, 5000}), 0);  // zero first bout
    EXPECT_EQ(zorq_indices::FatigueIndex({0, 0, 0}), 0);
    // A zero first bout does not spoil this index, since the divisor is the highest value: (5000 -
    // 0) / 5000 is 100 %. The pair also tells the lowest value from the last one, which would give
    // 0.
    EXPECT_EQ(zorq_indices::FatigueIndex({0, 5000}), 100);
    EXPECT_EQ(zorq_indices::DropPercent(0, 0), 0);
    EXPECT_EQ(zorq_indices::Decrement({700}), 0);
    EXPECT_EQ(zorq_indices::FatigueIndex({700}), 0);
}

// Brake weight falls from bout to bout and the last bout also doubles the pulse interval, which
// halves its cadence. A mix-up in the order of the bouts would therefore show in the peaks and in
// the indices.
TEST(ZorqAnalysis, BoutsAreAnalysedInOrderWithTheProtocolsStartType) {
    InertiaGuard inertia;
    CIxoTesvalZorqProtocol protocol;
    protocol.StartType = 3;
    auto test = TestOf({Bout(7.5, ConstantLog(kInterval, 10)), Bout(5.0, ConstantLog(kInterval, 10)),
                        Bout(2.5, ConstantLog(kInterval * 2, 10))});
    test.Protocol = &protocol;
    CIxoTesvalZorqAnalysis analysis(&test);

    ASSERT_EQ(analysis.BoutAnalysisCount(), 3);
    std::vector<float> works, peaks;
    for (int i = 0; i < 3; ++i) {
        const auto& bout = analysis.GetBoutAnalysis(i);
        // The bout analysis points at the bout stored inside the test, not at a copy, so the test
        // has to outlive the analysis.
        EXPECT_EQ(bout.GetBout(), &test.Bouts()[static_cast<size_t>(i)]);
        EXPECT_TRUE(bout.IsAnalysed());
        works.push_back(static_cast<float>(bout.GetWork()));
        peaks.push_back(static_cast<float>(bout.GetPeakPower()));
    }
    // Lighter brakes and slower pedalling: each bout does less.
    EXPECT_GT(peaks[0], peaks[1]);
    EXPECT_GT(peaks[1], peaks[2]);
    // Keeps the comparisons below from passing merely because both sides are 0.
    EXPECT_GT(analysis.GetWorkDecrement(), 0);
    EXPECT_FLOAT_EQ(analysis.GetWorkDecrement(), zorq_indices::Decrement(works));
    EXPECT_FLOAT_EQ(analysis.GetWorkFatigueIndex(), zorq_indices::FatigueIndex(works));
    EXPECT_FLOAT_EQ(analysis.GetPeakPowerDecrement(), zorq_indices::Decrement(peaks));
    EXPECT_FLOAT_EQ(analysis.GetPeakPowerFatigueIndex(), zorq_indices::FatigueIndex(peaks));

    // A test with bouts and an empty own log has no test-level analysis.
    EXPECT_THROW(analysis.GetPeakPower(), EAnalysisNotDone);
}

// With a single bout there is nothing to compare between bouts, but the drop lies within the bout.
// The log slows down because steady pedalling would leave no drop to measure.
TEST(ZorqAnalysis, OneBoutGivesZeroIndicesAndItsOwnDrop) {
    InertiaGuard inertia;
    auto test = TestOf({Bout(7.5, SlowingLog(kInterval, 10))});
    CIxoTesvalZorqAnalysis analysis(&test);

    EXPECT_EQ(analysis.GetWorkDecrement(), 0);
    EXPECT_EQ(analysis.GetPeakPowerDecrement(), 0);
    EXPECT_EQ(analysis.GetWorkFatigueIndex(), 0);
    EXPECT_EQ(analysis.GetPeakPowerFatigueIndex(), 0);
    const float drop = static_cast<float>(analysis.GetBoutAnalysis(0).GetPowerDropPercent());
    EXPECT_GT(drop, 0);
    EXPECT_NEAR(analysis.GetFirstBoutPowerDropPercent(), drop, 1e-3);
}

TEST(ZorqAnalysis, ATestWithoutBoutsIsAnalysedFromItsOwnLog) {
    InertiaGuard inertia;
    CIxoTesvalZorqTest test;
    test.SamplingMagnets = 2692;
    test.BrakeWeight = 7500;  // g
    test.TestDuration = 10;
    test.FlyWheelLog = ConstantLog(kInterval, 10);
    CIxoTesvalZorqAnalysis analysis(&test);

    EXPECT_EQ(analysis.BoutAnalysisCount(), 0);
    EXPECT_GT(analysis.GetPeakPower(), 0);
    EXPECT_FALSE(analysis.GetSecondTable().empty());
    for (float index :
         {analysis.GetWorkDecrement(), analysis.GetPeakPowerDecrement(), analysis.GetWorkFatigueIndex(),
          analysis.GetPeakPowerFatigueIndex(), analysis.GetFirstBoutPowerDropPercent()})
        EXPECT_EQ(index, 0);

    // The same log analysed as the test's one bout gives the same power.
    test.AddBout(Bout(7.5, test.FlyWheelLog));
    // A second analysis is built because the first one was made while the test had no bouts. The
    // powers must match exactly, so the 7500 g of the test and the 7.5 kg of the bout have to come
    // to the same brake weight.
    CIxoTesvalZorqAnalysis both(&test);
    EXPECT_EQ(both.GetPeakPower(), both.GetBoutAnalysis(0).GetPeakPower());
}

TEST(ZorqAnalysis, ATestsOwnLogTakesItsProtocolsStartTypeAsItsBoutDoes) {
    // A single-bout test holds its bout's log twice, in its own log and in
    // the bout: the Wingate window reads the one, the bout window the other.
    InertiaGuard inertia;
    // Cadence rises from 10 rpm to 150 at 5 s, then falls to 90 at 30 s. The first second takes it
    // from 10 to 60.4 rpm over 0.602 pedal revolutions, about 266 J against the brake, with the
    // flywheel's gain on top. Work over one second in J equals the mean power in W, so it can be
    // held against the table.
    const CadenceProfile sprint = Sprint(10, 150, 90, 30);
    const double firstSecond = ClosedFormWork(sprint, 0, 1, 7.5, FlywheelInertia);
    CIxoTesvalZorqProtocol standstill;
    standstill.StartType = 3;
    // The cast gives both entries the same pointer type, which the braced list needs. The null
    // entry covers a test without a protocol.
    for (CIxoTesvalZorqProtocol* protocol : {&standstill, static_cast<CIxoTesvalZorqProtocol*>(nullptr)}) {
        CIxoTesvalZorqTest test;
        test.SamplingMagnets = 2692;
        test.BrakeWeight = 7500;  // g
        test.TestDuration = 30;
        test.FlyWheelLog = ClosedFormLog(sprint, 1, 30);
        test.AddBout(Bout(7.5, test.FlyWheelLog, 30));
        test.Protocol = protocol;
        CIxoTesvalZorqAnalysis analysis(&test);
        const SecondTable own = analysis.GetSecondTable();
        // Whole tables are compared, so the two paths must agree in each second and not just in
        // the first, with or without a protocol.
        EXPECT_EQ(own, analysis.GetBoutAnalysis(0).GetSecondTable());
        ASSERT_EQ(own.count(1), 1u);
        if (protocol) {
            EXPECT_NEAR(own.at(1).second, firstSecond, 0.01 * firstSecond);
        } else {
            EXPECT_GT(own.at(1).second, 1.1 * firstSecond);  // the windows read the faster end
        }
    }
}

// A bout without results enters the work list as 0 but makes both peak indices 0 for the whole
// test. With a good bout beside it the work fatigue index is (w - 0) / w, or 100 %, whichever of
// them comes first. When no bout has results the highest work is 0 and so is the index.
TEST(ZorqAnalysis, ABoutWithoutResultsZeroesThePeakIndicesAndCountsNoWork) {
    InertiaGuard inertia;
    // Two stamps and a closing marker with no stamp after it, so no bout starts in this log.
    const std::vector<int32_t> tooShort = {1000, 2000, -1};
    struct Case {
        const char* what;
        std::vector<CIxoTesvalZorqBout> bouts;
        float workFatigue;  // < 0: positive
        bool firstDropZero;
    };
    const Case cases[] = {
        {"second bout unusable",
         {Bout(7.5, ConstantLog(kInterval, 10)), Bout(7.5, tooShort), Bout(7.5, ConstantLog(kInterval, 10))},
         100,
         false},
        {"first bout unusable", {Bout(7.5, tooShort), Bout(7.5, ConstantLog(kInterval, 10))}, 100, true},
        {"every bout unusable", {Bout(7.5, tooShort), Bout(7.5, tooShort)}, 0, true},
    };
    for (const auto& c : cases) {
        auto test = TestOf(c.bouts);
        CIxoTesvalZorqAnalysis analysis(&test);
        ASSERT_EQ(analysis.BoutAnalysisCount(), static_cast<int>(c.bouts.size())) << c.what;
        EXPECT_EQ(analysis.GetPeakPowerDecrement(), 0) << c.what;
        EXPECT_EQ(analysis.GetPeakPowerFatigueIndex(), 0) << c.what;
        EXPECT_EQ(analysis.GetWorkFatigueIndex(), c.workFatigue) << c.what;
        // A first bout without results has no drop of its own, and its work of 0 cannot serve as
        // the decrement's divisor.
        if (c.firstDropZero) {
            EXPECT_EQ(analysis.GetWorkDecrement(), 0) << c.what;
            EXPECT_EQ(analysis.GetFirstBoutPowerDropPercent(), 0) << c.what;
        }
        for (int i = 0; i < analysis.BoutAnalysisCount(); ++i) {
            const auto& bout = analysis.GetBoutAnalysis(i);
            // Three entries mark the log as tooShort. Work reads as 0 for such a bout while peak
            // power throws, so a caller has to check IsAnalysed before asking for the peak.
            if (bout.GetBout()->FlyWheelLog.size() < 4) {
                EXPECT_FALSE(bout.IsAnalysed()) << c.what;
                EXPECT_THROW(bout.GetPeakPower(), EAnalysisNotDone) << c.what;
                EXPECT_EQ(bout.GetWork(), 0) << c.what;
            }
        }
    }
}
