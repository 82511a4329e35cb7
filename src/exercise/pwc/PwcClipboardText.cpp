#include "exercise/pwc/PwcClipboardText.h"

#include "config/TextCtrl.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"

std::string BuildPwcClipboardText(const PwcClipboardInput& input) {
    const TextCtrl& t = TextCtrl::Instance();
    const std::string pwc = Format::Fixed(input.pwc, 2);
    const std::string pwcKg = input.pwcKg ? Format::Fixed(*input.pwcKg, 2) : std::string();
    std::string text;
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard0"), {input.firstName, input.lastName}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard1"), {input.dateOfTest}) + "\n";
    text += t.GetText("PWCAnalyzeForm", "_Clipboard2") + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard3"), {input.hrLimit, pwc}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard4"), {input.hrLimit, pwcKg}) + "\n";
    text += t.GetText("PWCAnalyzeForm", "_Clipboard5") + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard6"), {input.startWatt}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard7"), {input.increaseWatt}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard8"), {input.hrLimit}) + "\n";
    text += FormatText(t.GetText("PWCAnalyzeForm", "_Clipboard9"), {input.timePeriod}) + "\n";
    text += t.GetText("PWCAnalyzeForm", "_Clipboard10") + "\n";
    text += "\t[s]\t[bpm]\t[rpm]\t[kpm/min]\n";

    const std::string date = Format::DateTimeWith(input.created, "yyyy-MM-dd");
    // Oldest first, the newest (taken when the test stopped) included.
    for (auto s = input.samples.rbegin(); s != input.samples.rend(); ++s) {
        text += date + "\t" + std::to_string(s->Second) + "\t" + std::to_string(s->HeartRate) + "\t" +
                std::to_string(s->Rpm) + "\t" + std::to_string(s->Power * 6) + "\n";
    }
    return text;
}
