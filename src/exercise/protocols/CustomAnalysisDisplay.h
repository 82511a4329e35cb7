#pragma once
// What the custom analysis window shows of a test's protocol, worked out
// without the window: the protocol time, the heart rate after each phase, the
// workload stairs and the marks of the tag points.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/TestParams.h"
#include "data/TestTag.h"
#include "exercise/protocols/ProtocolBuilderRules.h"

namespace custom_display {

// The seconds of all steps together: where the protocol ends.
int ProtocolSeconds(const ProtocolSteps& steps);

// Minutes + seconds / 100 with two decimals: 210 s gives "3,30".
std::string MinutesDotSecondsText(int seconds);

// One row of the phase grid: the second at which a phase ends and the heart
// rate measured then ("-" when no sample was taken at that second, "–" when
// its sample read none).
struct PhaseRow {
    std::string endSecond;
    std::string heartRate;
    bool operator==(const PhaseRow&) const = default;
};
// `heartRateAt` gives the heart rate of the sample of a second, none without one.
std::vector<PhaseRow> PhaseRows(const ProtocolSteps& steps,
                                const std::function<std::optional<int>(int second)>& heartRateAt);

// The workload line over time as a chart draws it: every level held until the
// next step starts, then to the protocol's end; levels of mode 2 in l/min.
std::vector<std::pair<double, double>> ProtocolStairs(const ProtocolSteps& steps, int mode);

// The mark beside a tag point at `x`: the text of the first tag at that second
// (of the first tag when none is there), one word per line, at most 30
// characters (not bytes: a letter is never split) and "..." after a cut. None while the test has no tags.
std::optional<std::string> TagMarkText(const std::vector<TestTag>& tags, double x);

}  // namespace custom_display
