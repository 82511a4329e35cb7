/*
 * Puts together the clipboard text of a WHO analysis from translated templates, the window's
 * values and the samples. The header entries are built as a list of optional lines, which
 * HeaderLines joins in list order, and the sample lines follow. Values that may be missing are
 * turned into text before they reach a template, so the template itself needs no special case.
 */
#include "exercise/who_ymca/WhoClipboardText.h"

#include <optional>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"
#include "exercise/who_ymca/LevelsClipboardText.h"

std::string BuildWhoClipboardText(const WhoClipboardInput& in) {
    using analyze_frame::HeartRateText;
    const TextCtrl& t = TextCtrl::Instance();
    // Drops the fraction, so 112.5 W is written as 112.
    const auto watts = [](float power) { return static_cast<int>(power); };
    // The two sample heading lines need at least two samples.
    const bool withSamples = in.samples.size() >= 2;
    // Returning nullopt instead of an empty string matters: HeaderLines would still write a line
    // feed for an empty string.
    const auto ifSamples = [&](std::string text) {
        return withSamples ? std::optional<std::string>(std::move(text)) : std::nullopt;
    };
    std::string text = levels_clipboard::HeaderLines({
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine0"), {in.firstName, in.lastName}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine1"), {in.dateOfTest}),
        t.GetText("WHOAnalyzeForm", "_ClipboardLine2"),
        t.GetText("WHOAnalyzeForm", "_ClipboardLine3"),
        t.GetText("WHOAnalyzeForm", "_ClipboardLine4"),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine5"),
                   {watts(in.power1), HeartRateText(in.rate1)}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine6"),
                   {watts(in.power2), HeartRateText(in.rate2)}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine7"),
                   {watts(in.power3), HeartRateText(in.rate3)}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine8"),
                   {levels_clipboard::MaxWorkloadText(in.maxWorkload)}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine9"), {in.maxHeartRate}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine10"), {in.vo2lmin}),
        FormatText(t.GetText("WHOAnalyzeForm", "_ClipboardLine11"), {in.vo2mlkgmin}),
        levels_clipboard::NoteLine(in.resultNote),
        ifSamples(t.GetText("WHOAnalyzeForm", "_ClipboardLine12")),
        ifSamples(t.GetText("WHOAnalyzeForm", "_ClipboardLine13")),
    });
    // The factor 1 leaves the samples' power in its stored unit.
    text += levels_clipboard::SampleLines(in.samples, 1, in.cadenceCells, in.tagCells);
    return text;
}
