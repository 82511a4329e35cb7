/*
 * Builds the clipboard text in one pass from values the window has already formatted: head lines,
 * the three stages, the results and then the samples. The translated lines carry the wording and
 * the input fills them, so only the sample rows have a layout fixed in code.
 */
#include "exercise/protocols/RampClipboardText.h"

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "device/Flywheel.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace {

// The stage counts from 0 here and picks the label, power and rate of the same level.
std::string StageLine(const std::string& format, const RampClipboardInput& in, size_t stage) {
    return FormatText(format, {in.levelLabels[stage], Flywheel::TruncateToInt(in.powers[stage]),
                               analyze_frame::HeartRateText(in.rates[stage])});
}

}  // namespace

std::string BuildRampClipboardText(const RampClipboardInput& in) {
    const TextCtrl& t = TextCtrl::Instance();
    std::string text;
    text += FormatText(t.GetText("RampAnalyzeForm", "_ClipboardLine0"), {in.firstName, in.lastName}) + "\n";
    text += FormatText(t.GetText("RampAnalyzeForm", "_ClipboardLine1"), {in.dateOfTest}) + "\n";
    text += t.GetText("RampAnalyzeForm", "_ClipboardLine2") + "\n";
    text += t.GetText("RampAnalyzeForm", "_ClipboardLine3") + "\n";
    text += t.GetText("RampAnalyzeForm", "_ClipboardLine4") + "\n";
    text += StageLine(t.GetText("RampAnalyzeForm", "_ClipboardLine5"), in, 0) + "\n";
    text += StageLine(t.GetText("RampAnalyzeForm", "_ClipboardLine6"), in, 1) + "\n";
    text += StageLine(t.GetText("RampAnalyzeForm", "_ClipboardLine7"), in, 2) + "\n";
    text += FormatText(t.GetText("RampAnalyzeForm", "_ClipboardLine8"), {in.maxHeartRate}) + "\n";
    text += FormatText(t.GetText("RampAnalyzeForm", "_ClipboardLine9"), {in.vo2lmin}) + "\n";
    text += FormatText(t.GetText("RampAnalyzeForm", "_ClipboardLine10"), {in.vo2mlkgmin}) + "\n";
    if (!in.resultNote.empty()) text += in.resultNote + "\n";
    // These two lines need at least two samples; the row loop below has no such condition.
    if (in.samples.size() > 1) {
        text += t.GetText("RampAnalyzeForm", "_ClipboardLine11") + "\n";
        text += t.GetText("RampAnalyzeForm", "_ClipboardLine12") + "\n";
    }

    // Oldest first, the newest (taken when the test stopped) included.
    size_t row = 0;
    // The samples are stored newest first, so walking them backwards while row counts up pairs the
    // oldest sample with gridRows[0].
    for (auto s = in.samples.rbegin(); s != in.samples.rend(); ++s, ++row) {
        // A sample beyond the grid's rows gets an empty rpm and tag but keeps its tabs, so the
        // columns stay aligned.
        const RampClipboardInput::GridRow shown = row < in.gridRows.size() ? in.gridRows[row] : RampClipboardInput::GridRow{};
        // The leading tab leaves the first column empty when the text is pasted into a table.
        text += "\t" + std::to_string(s->Second) + "\t" + analyze_frame::HeartRateText(s->HeartRate) + "\t" +
                std::to_string(s->Power) + "\t" + shown.rpm + "\t" + shown.tag + "\r\n";
    }
    return text;
}
