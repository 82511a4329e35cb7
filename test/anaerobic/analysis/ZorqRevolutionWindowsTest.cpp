#include "anaerobic/analysis/ZorqRevolutionWindows.h"

#include <gtest/gtest.h>

using namespace zorq_analysis;

namespace {

// 100 positions 0.1 s apart with a cadence from position 1 on and power only at `spike`.
PulseLists SpikeLists(size_t spike) {
    PulseLists lists;
    for (size_t k = 0; k < 100; ++k) {
        lists.Mids.push_back(0.1 * static_cast<double>(k));
        lists.Cadence.push_back(k == 0 ? 0 : 60);
        lists.BrakePower.push_back(k == spike ? 600 : 0);
        lists.FlywheelPower.push_back(k == spike ? 120 : 0);
        lists.TotalPower.push_back(lists.BrakePower.back() + lists.FlywheelPower.back());
    }
    return lists;
}

}  // namespace

TEST(ZorqRevolutionWindows, WindowsCoverOneFlywheelOrFourFlywheelRevolutions) {
    struct Case {
        int32_t magnets;
        int32_t revolutionPositions;
        int32_t crankPositions;
    };
    const Case cases[] = {{1, 2, 8}, {3, 2, 12}, {6, 6, 24}};
    const size_t spike = 50;
    for (const Case& c : cases) {
        for (const auto& [halfWidth, positions] :
             {std::pair{RevolutionHalfWidth(c.magnets), c.revolutionPositions},
              std::pair{CrankHalfWidth(c.magnets), c.crankPositions}}) {
            EXPECT_EQ(2 * halfWidth, positions) << c.magnets << " magnets";
            // The spike lies in the windows around positions spike - h to
            // spike + h - 1, each averaging it over all its positions.
            const RevolutionPoints r = ComputeRevolutionPoints(SpikeLists(spike), halfWidth);
            std::vector<double> withPower;
            for (const SeriesPoint& point : r.Points) {
                if (point.Power == 0) continue;
                withPower.push_back(point.Time);
                EXPECT_DOUBLE_EQ(point.Power, 720.0 / positions) << c.magnets << " magnets";
            }
            ASSERT_EQ(withPower.size(), static_cast<size_t>(positions)) << c.magnets << " magnets";
            EXPECT_DOUBLE_EQ(withPower.front(), 0.1 * static_cast<double>(spike - halfWidth));
        }
    }
}

TEST(ZorqRevolutionWindows, AWindowNeedsACadenceBeforeItAndAtItsEnd) {
    PulseLists lists = SpikeLists(99);
    for (size_t k = 0; k < lists.Cadence.size(); ++k) lists.Cadence[k] = k < 3 || k == 60 ? 0 : 100.0 + k;
    const RevolutionPoints r = ComputeRevolutionPoints(lists, 1);  // windows of positions i and i + 1
    std::vector<double> times;
    for (const SeriesPoint& point : r.Points) times.push_back(point.Time);
    // From position 4 (the cadence before it at 3) to 98 (its end at 99); not 59
    // (ending at 60) nor 61 (60 before it), but 60 itself.
    ASSERT_EQ(times.size(), 93u);
    EXPECT_DOUBLE_EQ(times.front(), 0.4);
    EXPECT_DOUBLE_EQ(times.back(), 9.8);
    EXPECT_DOUBLE_EQ(times[54], 5.8);
    EXPECT_DOUBLE_EQ(times[55], 6.0);
    EXPECT_DOUBLE_EQ(times[56], 6.2);
    EXPECT_DOUBLE_EQ(r.Points[55].Cadence, (0 + 161) / 2.0);  // the zero inside counts

    // A pulse that ended the pass, without power entries, ends no window.
    lists.TotalPower.pop_back();
    lists.BrakePower.pop_back();
    lists.FlywheelPower.pop_back();
    EXPECT_DOUBLE_EQ(ComputeRevolutionPoints(lists, 1).Points.back().Time, 9.7);
}
