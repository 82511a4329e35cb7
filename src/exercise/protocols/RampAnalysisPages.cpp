/*
 * Works out the texts and chart geometry of the incremental analysis pages from a stored test, its
 * protocol and the calculator's findings. LevelIntervals replays the protocol's stairs on a clock
 * to find when each level was held, and AnalyzeChart turns the three levels into points and a
 * heart-rate line. NoWmaxReason and StageLeftOutNote pick a translated sentence by what the stages
 * lack, sharing the two helpers between them. The functions keep no state of their own, so they
 * can be called in any order.
 */
#include "exercise/protocols/RampAnalysisPages.h"

#include <algorithm>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoProtocols.h"
#include "data/IxoTests.h"

namespace ramp_pages {

// Expects seconds of 0 or more. Minutes do not roll over into hours: 3600 gives "60:00", and 65
// gives "1:05" through the padded zero.
std::string SecondsToText(int seconds) {
    const int rest = seconds % 60;
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::array<std::optional<std::string>, 3> LevelIntervals(const CIxoRampProtocol* protocol, float power1,
                                                         float power2, float power3) {
    std::array<std::optional<std::string>, 3> labels;
    if (!protocol) {
        labels.fill(std::string());
        return labels;
    }
    // A workload that never rises would walk forever.
    if (protocol->StepWorkload <= 0) return labels;
    // The run counts a step of 0 s as one second.
    const int step = protocol->StepDuration > 0 ? protocol->StepDuration : 1;
    // Workload and clock run on from one level to the next, so the powers are expected in rising
    // order. With a start of 50, steps of 25 lasting 60 s and a warm-up of 60 s, a first power of
    // 100 ends on "3:00 - 4:00 [min]" and a second of 125 on "4:00 - 5:00 [min]". A power no
    // higher than the one before finds the workload already past it and gets no value.
    int workload = protocol->StartWorkload;
    int t = protocol->Warmup ? protocol->WarmupDuration : 0;
    const float powers[3] = {power1, power2, power3};
    for (int level = 0; level < 3; ++level) {
        while (static_cast<float>(workload) <= powers[level]) {
            // Each pass overwrites the label, so the last step at or below the power is the one
            // that stays.
            labels[static_cast<size_t>(level)] = SecondsToText(t) + " - " + SecondsToText(t + step) + " [min]";
            t += step;
            workload += protocol->StepWorkload;
        }
    }
    return labels;
}

std::optional<AnalyzeChartContent> AnalyzeChart(const CIxoRamp& test, std::optional<int> wmax) {
    if (!test.HasAllStages()) return std::nullopt;
    AnalyzeChartContent content;
    content.points = {{test.Power1, static_cast<double>(test.Rate1)},
                      {test.Power2, static_cast<double>(test.Rate2)},
                      {test.Power3, static_cast<double>(test.Rate3)}};
    // The slope compares the third level with the mean of the first two. Powers 100, 125 and 150
    // give u = 150 - 112.5 = 37.5.
    const float u = test.Power3 - (test.Power1 + test.Power2) * 0.5f;
    // Levels whose powers lie on one line give no slope: the points stand alone.
    if (!wmax || u == 0.0f) return content;
    // The mean of the two rates is a whole-number division: rates 120, 131 and 141 give 141 - 125
    // = 16, and with u = 37.5 a slope of about 0.43 bpm per watt.
    const int d = test.Rate3 - (test.Rate1 + test.Rate2) / 2;
    const float k = static_cast<float>(d) / u;
    // Chosen so that k * wmax + c is the maximal heart rate. The line is pinned to that point and
    // need not pass through any of the three levels.
    const float c = static_cast<float>(test.MaxHeartRate) - static_cast<float>(*wmax) * k;
    // Across every level and Wmax, whichever way the levels' workloads ran.
    const float from = std::min({test.Power1, test.Power2, test.Power3}) - 20.0f;
    const float to = std::max({static_cast<float>(*wmax), test.Power1, test.Power2, test.Power3}) + 20.0f;
    content.line = {{from, k * from + c}, {to, k * to + c}};
    return content;
}

namespace {

// The rule by which a recorded stage has no heart rate, after a note that
// names a missing one.
std::string WithRampHeartRateRule(std::string note, StageLack lacking, bool recorded) {
    if (recorded && (lacking == StageLack::HeartRate || lacking == StageLack::Both))
        note += " " + TextCtrl::Instance().GetText("RampAnalyzeForm", "_StageHeartRateRule");
    return note;
}

// The text of the three that names what the stages lack.
std::string ByRampStageLack(StageLack lacking, std::string heartRate, std::string workload, std::string both) {
    // No default case, but each enumerator ends in a text: Nothing shares the one for Both.
    switch (lacking) {
        case StageLack::HeartRate: return heartRate;
        case StageLack::Workload: return workload;
        case StageLack::Nothing:
        case StageLack::Both: break;
    }
    return both;
}

}  // namespace

std::string NoWmaxReason(IncrementalGap gap, StageLack lacking, bool recorded) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (gap) {
        case IncrementalGap::None: return {};
        case IncrementalGap::TooFewStages:
            return WithRampHeartRateRule(
                ByRampStageLack(lacking, t.GetText("RampAnalyzeForm", "_NoWmaxTooFewStagesHeartRate"),
                                t.GetText("RampAnalyzeForm", "_NoWmaxTooFewStagesWorkload"),
                                t.GetText("RampAnalyzeForm", "_NoWmaxTooFewStagesBoth")),
                lacking, recorded);
        case IncrementalGap::HeartRateNotRising:
            return t.GetText("RampAnalyzeForm", "_NoWmaxHeartRateNotRising");
        case IncrementalGap::WorkloadNotRising:
            return t.GetText("RampAnalyzeForm", "_NoWmaxWorkloadNotRising");
    }
    return {};
}

std::string StageLeftOutNote(int stage, StageLack lacking, bool recorded) {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string note = ByRampStageLack(lacking, t.GetText("RampAnalyzeForm", "_StageLeftOutHeartRate"),
                                             t.GetText("RampAnalyzeForm", "_StageLeftOutWorkload"),
                                             t.GetText("RampAnalyzeForm", "_StageLeftOutBoth"));
    // The stage number goes in before the rule is appended, so the rule's text is never read as a
    // format.
    return WithRampHeartRateRule(FormatText(note, {stage}), lacking, recorded);
}

}  // namespace ramp_pages
