#include "exercise/protocols/CustomClipboardText.h"

#include <algorithm>

#include "base/TextFormat.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace {

std::string Unsigned(std::int32_t value) { return std::to_string(static_cast<std::uint32_t>(value)); }

}  // namespace

std::string CustomClipboardText(const CustomClipboardHead& head, std::vector<TestParams::TestData> samples,
                                const std::function<std::string(std::int32_t second)>& tagOfSecond) {
    const auto& line = head.lineTexts;
    std::string text = FormatText(line[0], {head.firstName, head.lastName}) + "\n";
    text += line[1] + " " + head.dateOfTest + "\n";
    text += line[2] + " " + head.protocolName + "\n";
    text += line[3] + " ";
    for (const auto& infoLine : head.protocolInfoLines) text += infoLine + "\r\n";
    text += "\n";
    text += line[4] + "\n";
    text += line[5] + "\t[s]\t[bpm]\t[watts]\t[rpm]\n";

    // Stored tests keep the newest sample first; the text runs forward in time.
    std::stable_sort(samples.begin(), samples.end(),
                     [](const auto& a, const auto& b) { return a.Second < b.Second; });
    for (const auto& s : samples) {
        text += "\t" + Unsigned(s.Second) + "\t" + analyze_frame::HeartRateText(s.HeartRate) + "\t" +
                Unsigned(s.Power) + "\t" + Unsigned(s.Rpm) + "\t" +
                (tagOfSecond ? tagOfSecond(s.Second) : std::string()) + "\r\n";
    }
    return text;
}
