/*
 * Builds the clipboard text in two parts: a list of translated header lines, some of them
 * optional, and then the sample lines appended to it. Stage workloads arrive in kpm/min and are
 * only cut to whole numbers, while sample power arrives in watts and is scaled by a factor handed
 * to SampleLines.
 */
#include "exercise/who_ymca/YmcaClipboardText.h"

#include <optional>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/who_ymca/LevelsClipboardText.h"

namespace {

// A sample of 50 W is written as 300 kpm/min.
constexpr int kKpmPerWatt = 6;

}  // namespace

std::string BuildYmcaClipboardText(const YmcaClipboardInput& in) {
    using analyze_frame::HeartRateText;
    const TextCtrl& t = TextCtrl::Instance();
    // The cast drops the fraction: 450.9 becomes 450.
    const auto kpm = [](float workload) { return static_cast<int>(workload); };
    // An unwanted line becomes nullopt, not an empty string. The text is an argument, so it is
    // formatted even when it is then dropped.
    const auto only = [](bool written, std::string text) {
        return written ? std::optional<std::string>(std::move(text)) : std::nullopt;
    };
    // The two caption lines need at least two samples; SampleLines is called whatever the count.
    const bool withSamples = in.samples.size() >= 2;
    std::string text = levels_clipboard::HeaderLines({
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine0"), {in.firstName, in.lastName}),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine1"), {in.dateOfTest}),
        t.GetText("YmcaAnalyzeForm", "_ClipboardLine2"),
        t.GetText("YmcaAnalyzeForm", "_ClipboardLine3"),
        t.GetText("YmcaAnalyzeForm", "_ClipboardLine4"),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine5"),
                   {kpm(in.workload1), HeartRateText(in.rate1)}),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine6"),
                   {kpm(in.workload2), HeartRateText(in.rate2)}),
        only(in.passed3, FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine7"),
                                    {kpm(in.workload3), HeartRateText(in.rate3)})),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine8"),
                   {levels_clipboard::MaxWorkloadText(in.maxWorkload)}),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine9"), {in.maxHeartRate}),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine10"), {in.vo2lmin}),
        FormatText(t.GetText("YmcaAnalyzeForm", "_ClipboardLine11"), {in.vo2mlkgmin}),
        levels_clipboard::NoteLine(in.resultNote),
        only(withSamples, t.GetText("YmcaAnalyzeForm", "_ClipboardLine12")),
        only(withSamples, t.GetText("YmcaAnalyzeForm", "_ClipboardLine13")),
    });
    // The cells are ready-made grid texts that belong to the samples by position, so they must
    // cover the same samples.
    text += levels_clipboard::SampleLines(in.samples, kKpmPerWatt, in.cadenceCells, in.tagCells);
    return text;
}
