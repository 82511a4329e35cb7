#pragma once
// The rules of the separate ergometer window that need no window: the sizes
// its width and height call for, the axis and range of each manual unit and
// test kind, and the preview of an incremental protocol's workloads.
#include <optional>
#include <vector>

#include "data/IxoProtocols.h"
#include "multi/MultiTestKind.h"

namespace separate_multi_layout {

// The texts of the window's axis titles and workload heading.
enum class UnitText {
    WorkloadWatt,
    WorkloadKpm,
    WorkloadW,
    BrakeForceN,
    O2UptakeLMin,
    O2UptakeMlKgMin,
    TargetHr
};

// Font sizes are in points of the design's 8-pt font; a window scales them by
// the font the user picked.
struct WidthRule {
    int captionPoints = 0;
    int valuePoints = 0;
    int personPoints = 0;  // port and person labels
    // Minimum heights of the person strip and the value columns; unset below
    // 300 px, where the window keeps what it had.
    std::optional<int> personPanelHeight;
    std::optional<int> topPanelHeight;
};
WidthRule ForWidth(int windowWidth);

// The clock panel's height for a window this high.
int BottomPanelHeight(int windowHeight);

struct UnitRule {
    unsigned minimum, maximum, smallStep, mediumStep, largeStep;
    bool tenths;
    UnitText axisTitle;  // right axis
    int axisStep, axisMaximum;
    UnitText heading;  // the workload column's
};
// A manual test's unit by its mode 0..5; unset for any other mode.
std::optional<UnitRule> ForManualMode(int mode);

struct KindRule {
    std::optional<UnitText> heading;  // also the right axis title; unset: the unit's
    int timeAxisMaximum = 0;          // half seconds; 0 keeps the axis
    int rightAxisMaximum = 0;         // 0 keeps the axis
    bool manualUnit = false;       // the manual mode chosen sets unit and range
    int personSettingsHeight = 0;  // 0 keeps it
};
// hasWoman: an Åstrand test's chosen person is a woman.
KindRule ForKind(MultiTestKind kind, bool hasWoman);

// A point of the protocol preview: x in half seconds, workload in W.
struct PreviewPoint {
    int x;
    int workload;
    bool operator==(const PreviewPoint&) const = default;
};
inline constexpr int kPreviewCeiling = 600;
// The warm-up level, then the staircase up to the first step at 600 W or more.
// Without a positive step duration and workload the staircase never climbs,
// so it shows the start level once.
std::vector<PreviewPoint> FutureWorkload(const CIxoRampProtocol& protocol);

}  // namespace separate_multi_layout
