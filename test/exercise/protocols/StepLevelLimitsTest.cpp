/*
 * Checks the limits of the level fields in the custom protocol editor and how a level is put
 * together from a whole and a tenths part. StepLevelLimits::Of chooses the limits by mode,
 * flywheel maximum and largest workload; Level, Whole and Tenths then convert between the fields
 * and the stored number. The largest level is also given to CustomProtocol::IsValid, so what can
 * be entered and what can be run have to agree.
 */
#include <gtest/gtest.h>

#include "exercise/protocols/CustomProtocol.h"
#include "exercise/protocols/StepLevelLimits.h"

TEST(StepLevelLimits, TheLargestLevelOfEveryModeAndFlywheelCanBeRun) {
    struct Case {
        int mode;
        std::uint32_t largest[3];  // at flywheel maxima 7, 10, 14
    };
    // In mode 3 the flywheel decides the limit, 200, 300 or 400; the other modes have the same
    // limit for all three. The 200 of mode 2 is in tenths and stands for 20.0.
    const Case cases[] = {{0, {1400, 1400, 1400}}, {1, {70, 70, 70}}, {2, {200, 200, 200}}, {3, {200, 300, 400}}};
    for (const auto& c : cases) {
        const int flywheels[] = {7, 10, 14};
        for (int i = 0; i < 3; ++i) {
            const StepLevelLimits limits = StepLevelLimits::Of(c.mode, flywheels[i], 1400);
            // The tenths limit is asked for at the largest whole number, since it can be smaller
            // there than elsewhere.
            const std::uint32_t largest = limits.Level(limits.wholeMax, limits.TenthsMax(limits.wholeMax));
            EXPECT_EQ(largest, c.largest[i]) << c.mode << " at " << flywheels[i];
            EXPECT_TRUE(CustomProtocol::IsValid(c.mode, {{60, largest}})) << c.mode << " at " << flywheels[i];
        }
    }
}

TEST(StepLevelLimits, LitresPerMinuteSplitIntoWholeAndTenths) {
    const StepLevelLimits litres = StepLevelLimits::Of(2, 7, 1400);
    // The stored level is ten times the litres: 2 and 5 make 25, and 25 splits into 2 and 5 again.
    EXPECT_EQ(litres.Level(2, 5), 25u);
    EXPECT_EQ(litres.Whole(25), 2u);
    EXPECT_EQ(litres.Tenths(25), 5u);
    EXPECT_EQ(litres.TenthsMax(19), 9u);
    EXPECT_EQ(litres.TenthsMax(20), 0u) << "20.0 l/min is the most";
    const StepLevelLimits watts = StepLevelLimits::Of(0, 7, 1400);
    // Watts have no tenths, so the 7 is ignored and the level is the whole number itself.
    EXPECT_EQ(watts.Level(150, 7), 150u);
    EXPECT_EQ(watts.Whole(150), 150u);
    // A mode that is not known gets the limits of watts: the 1400 passed in, and no tenths.
    const StepLevelLimits unknown = StepLevelLimits::Of(9, 14, 1400);
    EXPECT_EQ(unknown.wholeMax, 1400u);
    EXPECT_FALSE(unknown.tenths);
}
