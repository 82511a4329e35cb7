/*
 * Exports a single test as a line of power figures followed by a table by second, or as its raw
 * flywheel stamps. CompactText also copies the flywheel log, and RawText reads only that copy, so
 * CompactText must run first; DataExporter::Export keeps this order.
 */
#include "anaerobic/export/TestDataExporter.h"

#include <algorithm>
#include <cmath>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/WingateDisplay.h"
#include "anaerobic/analysis/ZorqNoValue.h"
#include "anaerobic/export/ZorqRawStamps.h"
#include "base/FormatSettings.h"
#include "base/TextEncoding.h"
#include "config/TextCtrl.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace {

// The column heads have always been fixed English words, not language texts.
const char* const kSecondTableHeader = "Date\tTime [s]\tRpm\tPower [w]\n";

}  // namespace

std::string TestDataExporter::CompactText() {
    const CIxoTesvalZorqTest& test = *analysis_->GetTest();
    logCopy_ = test.FlyWheelLog;
    // Whole kilograms, at least one: a weight under a kilogram must not divide by zero.
    const int wholeKg = std::max(1, static_cast<int>(std::trunc(test.PersonWeight * 0.001)));
    const float peak = static_cast<float>(analysis_->GetPeakPower());
    const float drop = static_cast<float>(analysis_->GetPowerDrop());
    const float dropRate = static_cast<float>(analysis_->GetPowerDropRate());

    const TextCtrl& t = TextCtrl::Instance();
    // A stretch is named in the title line; the table keeps its rows and columns.
    const std::optional<ZorqStretch> stretch = analysis_->GetStretch();
    std::string text =
        (stretch ? wingate_display::StretchText(t.GetText("testdataexporter", "_DataOneOfStretch"), *stretch)
                 : t.GetText("testdataexporter", "_DataOne")) +
        t.GetText("testdataexporter", "_DateTwo");
    // Divides by whole kilograms, with the fraction dropped: at 72600 the divisor is 72, so a peak
    // of 720 gives 10. A weight of exactly zero gives the no-value text instead of a division by
    // the minimum of one.
    const auto perKg = [&](float value, int decimals) {
        return test.PersonWeight != 0 ? Format::PrecisionNumber(value / wholeKg, 6, decimals) : kZorqNoValue;
    };
    // Each figure is followed by its per-kilogram value, and the drop rate's has three decimals
    // instead of two. The second line feed leaves a blank line before the next table.
    text += Format::PrecisionNumber(peak, 6, 2) + '\t' + perKg(peak, 2) + '\t' +
            Format::PrecisionNumber(drop, 6, 2) + '\t' + perKg(drop, 2) + '\t' +
            Format::PrecisionNumber(dropRate, 6, 2) + '\t' + perKg(dropRate, 3) + "\t\n\n";
    text += kSecondTableHeader;
    const std::string created = Format::DateTimeUnlessMidnight(test.Created);
    // The test's date is repeated on every line; the pair holds the revolutions first and the
    // power second, as in the heading.
    for (const auto& [second, values] : analysis_->GetSecondTable())
        text += created + '\t' + std::to_string(second) + '\t' + Format::PrecisionNumber(values.first, 4, 0) +
                '\t' + Format::PrecisionNumber(values.second, 4, 1) + '\n';
    text += "\n\n";
    return TextEncoding::Utf8ToCp1252(text);
}

std::string TestDataExporter::RawText() {
    std::string text;
    // Gives an empty text if the log copy holds no stamps.
    for (const std::string& line : ZorqRawStampLines(logCopy_)) text += line + '\n';
    return text;
}
