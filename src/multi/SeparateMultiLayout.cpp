/*
 * Holds the separate window's layout numbers as functions without state. Width, manual mode and
 * test kind select from fixed values, while the workload preview is computed second by second from
 * the protocol. A kind rule flagged manualUnit leaves heading and range to the manual mode's rule.
 */
#include "multi/SeparateMultiLayout.h"

#include <algorithm>

namespace separate_multi_layout {

WidthRule ForWidth(int w) {
    // The limits are exclusive, so a width of 350 gets the 9, 18 and 12 point fonts. From 400 on
    // the fonts stay the same and just the panels get taller.
    if (w < 300) return {7, 16, 10, std::nullopt, std::nullopt};
    if (w < 350) return {8, 17, 11, 57, 65};
    if (w < 400) return {9, 18, 12, 59, 70};
    if (w < 450) return {10, 19, 13, 61, 74};
    return {10, 19, 13, 63, 76};
}

int BottomPanelHeight(int windowHeight) { return windowHeight < 450 ? 82 : 98; }

std::optional<UnitRule> ForManualMode(int mode) {
    using T = UnitText;
    switch (mode) {
        case 0: return UnitRule{0, 700, 5, 10, 20, false, T::WorkloadWatt, 70, 805, T::WorkloadW};
        case 1: return UnitRule{0, 1500, 50, 100, 200, false, T::WorkloadKpm, 150, 1725, T::WorkloadKpm};
        case 2: return UnitRule{0, 70, 1, 2, 5, false, T::BrakeForceN, 10, 115, T::BrakeForceN};
        case 3: return UnitRule{0, 200, 1, 2, 5, true, T::O2UptakeLMin, 2, 23, T::O2UptakeLMin};
        case 4: return UnitRule{0, 400, 1, 2, 5, false, T::O2UptakeMlKgMin, 40, 460, T::O2UptakeMlKgMin};
        case 5: return UnitRule{0, 225, 1, 5, 20, false, T::TargetHr, 20, 230, T::TargetHr};
        default: return std::nullopt;
    }
}

KindRule ForKind(MultiTestKind kind, bool hasWoman) {
    KindRule rule;
    switch (kind) {
        case MultiTestKind::Astrand:
            // The workload heading reads kpm/min, as the bar's does.
            rule.heading = UnitText::WorkloadKpm;
            rule.timeAxisMaximum = 720;
            rule.rightAxisMaximum = hasWoman ? 1000 : 1600;
            break;
        case MultiTestKind::WHO:
            rule.heading = UnitText::WorkloadWatt;
            rule.timeAxisMaximum = 1440;
            break;
        case MultiTestKind::YMCA:
            rule.heading = UnitText::WorkloadKpm;
            rule.timeAxisMaximum = 1080;
            break;
        case MultiTestKind::Manual: rule.manualUnit = true; break;
        case MultiTestKind::Incremental:
            rule.heading = UnitText::WorkloadWatt;
            rule.timeAxisMaximum = 1440;
            rule.personSettingsHeight = 155;
            break;
    }
    return rule;
}

std::vector<PreviewPoint> FutureWorkload(const CIxoRampProtocol& p) {
    std::vector<PreviewPoint> points;
    int warmup = 0;
    if (p.Warmup) {
        for (int i = 0; i < p.WarmupDuration; ++i) points.push_back({2 * i, p.WarmupWorkload});
        // A negative duration adds no points, and clamping it keeps the staircase from starting
        // left of zero.
        warmup = std::max(p.WarmupDuration, 0);
    }
    // A step duration of 0 would divide by zero below, and a step workload of 0 would never reach
    // the ceiling, so the loop would not end.
    const bool climbs = p.StepDuration >= 1 && p.StepWorkload > 0;
    int w = p.StartWorkload;
    if (!climbs) {
        if (w < kPreviewCeiling) points.push_back({2 * warmup, w});
        return points;
    }
    // The ceiling is tested before the workload rises, so the first level at or over it still gets
    // one point: without a warm-up, 100 W with steps of 200 W every 60 s ends at 700 W, x = 360. A
    // start at 600 W or more adds no point.
    for (int i = 0; w < kPreviewCeiling; ++i) {
        if (i > 0 && i % p.StepDuration == 0) w += p.StepWorkload;
        points.push_back({2 * i + 2 * warmup, w});
    }
    return points;
}

}  // namespace separate_multi_layout
