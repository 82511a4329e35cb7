/*
 * Builds the text parts that the level tests' clipboard output is put together from. Lines that
 * may be absent travel as optionals: NoteLine gives none for an empty note, and HeaderLines then
 * leaves no blank line in its place.
 */
#include "exercise/who_ymca/LevelsClipboardText.h"

#include "exercise/frame/AnalyzeFrame.h"

namespace levels_clipboard {

std::string SampleLines(const std::vector<TestParams::TestData>& newestFirst, int powerFactor,
                        const std::vector<std::string>& cadenceCells, const std::vector<std::string>& tagCells) {
    // The cell lists may be shorter than the samples; without this check a missing row would be
    // read past the end.
    const auto cell = [](const std::vector<std::string>& cells, size_t row) {
        return row < cells.size() ? cells[row] : std::string();
    };
    std::string text;
    size_t row = 0;
    // Walking backwards while row counts up pairs each sample with its cells: of three samples,
    // element 2 is the oldest and takes row 0.
    for (auto sample = newestFirst.rbegin(); sample != newestFirst.rend(); ++sample, ++row) {
        text += "\t" + std::to_string(static_cast<std::uint32_t>(sample->Second)) + "\t" +
                analyze_frame::HeartRateText(sample->HeartRate) + "\t" +
                std::to_string(static_cast<std::uint32_t>(sample->Power * powerFactor)) + "\t" +
                cell(cadenceCells, row) + "\t" + cell(tagCells, row) + "\r\n";
    }
    return text;
}

std::string HeaderLines(const std::vector<std::optional<std::string>>& lines) {
    std::string text;
    for (const auto& line : lines)
        if (line) text += *line + "\n";
    return text;
}

std::string MaxWorkloadText(const std::optional<int>& maxWorkload) {
    return maxWorkload ? std::to_string(*maxWorkload) : std::string(analyze_frame::kNoValue);
}

std::optional<std::string> NoteLine(const std::string& resultNote) {
    return resultNote.empty() ? std::nullopt : std::optional<std::string>(resultNote);
}

}  // namespace levels_clipboard
