#pragma once
// What the protocol builder shows of a step list, without its window: the
// table's cells, the staircase's points and axis ranges, the minute labels
// and which buttons a selection allows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/IxoProtocols.h"
#include "exercise/frame/ElapsedTimeText.h"
#include "exercise/protocols/AxisRange.h"

using ProtocolSteps = std::vector<CIxoCustomProtocol::Step>;

// One row per step (start, duration, level), then the total time with `finishText`.
std::vector<std::array<std::string, 3>> ProtocolTableRows(const ProtocolSteps& steps,
                                                          const std::string& finishText);

// A point at every step's start and one at the end; levels of mode 2 in l/min.
std::vector<std::pair<double, double>> ProtocolChartPoints(const ProtocolSteps& steps, int mode);

// The left axis before any step exists.
AxisRange EmptyProtocolAxis(int mode);
// The levels widened by a fifth of their spread (mode 2: in l/min, and one
// more each way); none when that leaves no range, and the chart scales itself.
std::optional<AxisRange> ProtocolAxis(const ProtocolSteps& steps, int mode);

// The bottom axis counts seconds; its label shows whole minutes. `tickText`
// is the value as the axis wrote it (digits may be grouped by ",", "." or " ").
std::string ProtocolMinuteLabel(const std::string& tickText);

// Rows are counted from 0; a row at or past the step count holds no step.
struct BuilderButtons {
    bool clear = false;
    bool remove = false;
    bool insert = false;
    bool edit = false;
    bool operator==(const BuilderButtons&) const = default;
};
BuilderButtons BuilderButtonStates(int stepCount, int firstSelectedRow, int selectedRows);

// The steps of the rows from `firstRow` to `lastRow` that hold one.
ProtocolSteps StepsOfRows(const ProtocolSteps& steps, int firstRow, int lastRow);

// The builder's modes in the order of the mode dialog's items: power, l/min, force, ml/kg/min.
inline constexpr int kModeOfModeItem[4] = {0, 2, 1, 3};
int ModeItemOfMode(int mode);
