/*
 * Builds the tab-separated export text of an Åstrand test: the person, date and results first,
 * then a table of samples, oldest first. The samples are stored newest first while the rpm and tag
 * texts are read in output order, so the loop walks them in opposite directions.
 */
#include "exercise/astrand/AstrandExportText.h"

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace {

// A list shorter than the samples gives empty cells, which keeps the row's columns in place.
std::string CellOf(const std::vector<std::string>& cells, std::size_t index) {
    return index < cells.size() ? cells[index] : std::string();
}

}  // namespace

std::string BuildAstrandExportText(const AstrandExportInput& input, std::optional<ExportPeriod> period) {
    const TextCtrl& t = TextCtrl::Instance();
    std::string text;
    text +=
        FormatText(t.GetText("AstrandAnalyzeForm", "_ClipboardLine0"), {input.firstName, input.lastName}) +
        "\n";
    text += FormatText(t.GetText("AstrandAnalyzeForm", "_ClipboardLine1"), {input.dateOfTest}) + "\n";
    text += t.GetText("AstrandAnalyzeForm", "_ClipboardLine2") + "\n";
    text += t.GetText("AstrandAnalyzeForm", "_ClipboardLine3") + "\t" + input.vo2lmin + "\n";
    text += t.GetText("AstrandAnalyzeForm", "_ClipboardLine4") + "\t" + input.vo2mlkgmin + "\n";
    text += t.GetText("AstrandAnalyzeForm", "_ClipboardLine5") + "\t" + input.classText + "\n";
    if (!input.resultNote.empty()) text += input.resultNote + "\n";
    if (input.samples.empty()) return text;

    text += "\n\t" + t.GetText("AstrandAnalyzeForm", "_Time") + "\t" +
            t.GetText("AstrandAnalyzeForm", "_CorrespondingHR") + "\t" +
            t.GetText("AstrandAnalyzeForm", "_Power") + "\t" + t.GetText("AstrandAnalyzeForm", "_Speed") +
            "\t" + t.GetText("AstrandAnalyzeForm", "_Tag") + "\n";
    text += "\t[s]\t[bpm]\t[kpm/min]\t[rpm]\n";
    // Every sample is exported, the newest (written at the stop) included.
    const std::size_t count = input.samples.size();
    for (std::size_t j = 0; j < count; ++j) {
        // With three samples, j = 0 takes samples[2], the oldest, together with rpmTexts[0] and
        // tagTexts[0].
        const TestParams::TestData& sample = input.samples[count - 1 - j];
        // Both ends of the period are included. A skipped sample still advances j, so the texts
        // stay matched to their samples.
        if (period && (sample.Second < period->first || sample.Second > period->last)) continue;
        // The factor 6 gives the [kpm/min] column: a Power of 100 is written as 600.
        text += "\t" + std::to_string(sample.Second) + "\t" + analyze_frame::HeartRateText(sample.HeartRate) +
                "\t" + std::to_string(sample.Power * 6) + "\t" + CellOf(input.rpmTexts, j) + "\t" +
                CellOf(input.tagTexts, j) + "\r\n";
    }
    return text;
}
