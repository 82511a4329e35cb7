/*
 * Assembles the clipboard text by filling translated templates in a fixed order and then writing
 * one row per sample. Captions come from TextCtrl and all values from the input struct, so no
 * window is needed.
 */
#include "exercise/pwc/PwcClipboardText.h"

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"

std::string BuildPwcClipboardText(const PwcClipboardInput& input) {
    const TextCtrl& t = TextCtrl::Instance();
    // A missing value becomes a dash, so its line is still written; 2.5 prints as "2.50".
    const auto text2 = [](const std::optional<float>& value) {
        return value ? Format::Fixed(*value, 2) : std::string(analyze_frame::kNoValue);
    };
    const std::string pwc = text2(input.pwc);
    const std::string pwcKg = text2(input.pwcKg);
    std::string text;
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard0"), {input.firstName, input.lastName}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard1"), {input.dateOfTest}) + "\n";
    text += t.GetText("PWCAnalyzeForm", "_Clipboard2") + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard3"), {input.hrLimit, pwc}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard4"), {input.hrLimit, pwcKg}) + "\n";
    // The note is the one head line that may drop out, making the head eleven or twelve lines
    // long.
    if (!input.resultNote.empty()) text += input.resultNote + "\n";
    text += t.GetText("PWCAnalyzeForm", "_Clipboard5") + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard6"), {input.startWatt}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard7"), {input.increaseWatt}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard8"), {input.hrLimit}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard9"), {input.timePeriod}) + "\n";
    text += t.GetText("PWCAnalyzeForm", "_Clipboard10") + "\n";
    // The leading tab leaves the date column without a unit, so the four units stand over their
    // values.
    text += "\t[s]\t[bpm]\t[rpm]\t[kpm/min]\n";

    const std::string date = Format::DateTimeWith(input.created, "yyyy-MM-dd");
    // Oldest first, the newest (taken when the test stopped) included.
    for (auto s = input.samples.rbegin(); s != input.samples.rend(); ++s) {
        // The date is the same in each row, and power is converted as in the charts: 100 W prints
        // as 600.
        text += date + "\t" + std::to_string(s->Second) + "\t" + analyze_frame::HeartRateText(s->HeartRate) +
                "\t" + std::to_string(s->Rpm) + "\t" + std::to_string(s->Power * 6) + "\n";
    }
    return text;
}
