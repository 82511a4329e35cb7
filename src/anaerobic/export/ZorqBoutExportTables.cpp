/*
 * Builds the compact and the extended table side by side in one pass over the bouts. Each bout's
 * line is joined from person and test cells, test-wide indices, the bout number and the result
 * texts; the extended table has one more column for the split time and adds a line per second for
 * analysed bouts. Cells are found by position alone, so the heading lists and the cell builders
 * must keep the same order and number of tabs. All text is joined as UTF-8 and converted once at
 * the end.
 */
#include "anaerobic/export/ZorqBoutExportTables.h"

#include <cmath>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqResultTable.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "base/FileNameText.h"
#include "base/FormatSettings.h"
#include "base/IxoConversions.h"
#include "base/TextEncoding.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"

namespace {

std::string HeadingsBeforeSplit() {
    const TextCtrl& t = TextCtrl::Instance();
    std::string line;
    // The list order is the column order: 14 headings for PersonAndTestCells, 4 for IndexCells,
    // then the bout number. A heading added here needs a cell at the same place in the bout lines
    // and in the lines of the seconds.
    for (const std::string& heading :
         {t.GetText("boutdataexporter", "_Person"), t.GetText("boutdataexporter", "_Protocol"),
          t.GetText("boutdataexporter", "_Group"), t.GetText("boutdataexporter", "_Date"),
          t.GetText("boutdataexporter", "_Time"), t.GetText("boutdataexporter", "_Supervisor"),
          t.GetText("boutdataexporter", "_Height"), t.GetText("boutdataexporter", "_Weight"),
          t.GetText("boutdataexporter", "_SeatHeight"), t.GetText("boutdataexporter", "_StartFoor"),
          t.GetText("boutdataexporter", "_Inertia"), t.GetText("boutdataexporter", "_Magnets"),
          t.GetText("boutdataexporter", "_SamplingVariable"), t.GetText("boutdataexporter", "_WorkTime"),
          t.GetText("boutdataexporter", "_FIw"), t.GetText("boutdataexporter", "_FIpp"),
          t.GetText("boutdataexporter", "_Wdec"), t.GetText("boutdataexporter", "_PPdec"),
          t.GetText("boutdataexporter", "_Bout")})
        line += heading + '\t';
    return line;
}

std::string ResultHeadings() {
    const TextCtrl& t = TextCtrl::Instance();
    std::string line;
    for (const std::string& heading :
         {t.GetText("boutdataexporter", "_BW"), t.GetText("boutdataexporter", "_PP"),
          t.GetText("boutdataexporter", "_PPkg"), t.GetText("boutdataexporter", "_tPP"),
          t.GetText("boutdataexporter", "_AP"), t.GetText("boutdataexporter", "_APkg"),
          t.GetText("boutdataexporter", "_MP"), t.GetText("boutdataexporter", "_MPkg"),
          t.GetText("boutdataexporter", "_PD"), t.GetText("boutdataexporter", "_PDkg"),
          t.GetText("boutdataexporter", "_PDs"), t.GetText("boutdataexporter", "_PDskg"),
          t.GetText("boutdataexporter", "_PDpercent"), t.GetText("boutdataexporter", "_Vmax"),
          t.GetText("boutdataexporter", "_PVmax"), t.GetText("boutdataexporter", "_tVmax"),
          t.GetText("boutdataexporter", "_Pdec")})
        line += heading + '\t';
    // The last heading closes the line without a tab, whereas ResultCells leaves one after its
    // last cell.
    return line + t.GetText("boutdataexporter", "_PW") + '\n';
}

// In pound units, 5 feet and 11 inches come out as 5' 11", with the inch mark written as a plain
// quote character.
std::string HeightText(const CIxoPerson& person, bool metricUnits) {
    if (metricUnits) return Format::PrecisionNumber(person.Height, 4, 0);
    int feet = 0, inches = 0;
    CIxoConversions::CmToFeetInches(person.Height, feet, inches);
    return std::to_string(feet) + "' " + std::to_string(inches) + '"';
}

// The weight comes in grams: 70500 is 70.5 kg, which is turned into pounds only for pound units.
std::string WeightText(double testWeightGrams, bool metricUnits) {
    const double kg = testWeightGrams * 0.001;
    return Format::PrecisionNumber(metricUnits ? kg : kg * kZorqPoundsPerKilogram, 4, 1);
}

// A1 to A14 of a bout, each followed by a tab.
std::string PersonAndTestCells(const ZorqStoredTest& stored, const CIxoTesvalZorqBout& bout, bool metricUnits,
                               const std::optional<CIxoTesvalZorqTestSettings>& settings) {
    const CIxoTesvalZorqTest& test = stored.Test;
    const double v = test.GetSamplingVariable();
    std::string cells;
    const auto add = [&cells](const std::string& cell) { cells += cell + '\t'; };
    add(stored.Person.FirstName + ' ' + stored.Person.LastName);
    add(ZorqProtocolText(stored));
    add(stored.GroupName);
    // Date and time are those of the bout, while the file name uses the test's.
    add(Format::Date(bout.Created));
    add(Format::Time(bout.Created));
    add(test.Supervisor);
    add(HeightText(stored.Person, metricUnits));
    add(WeightText(test.PersonWeight, metricUnits));
    // Without a settings row this cell and the next stay empty but keep their tabs, so the later
    // columns do not shift.
    add(settings ? std::to_string(settings->SeatHeight) : std::string());
    if (!settings)
        add("");
    else if (settings->StartFoot != 0)
        add(TextCtrl::Instance().GetText("TesvalZorqBoutAnalysisForm", "_Right"));
    else
        add(TextCtrl::Instance().GetText("TesvalZorqBoutAnalysisForm", "_Left"));
    add(Format::PrecisionFixed(FlywheelInertia, 4, 2));
    // The small addend lifts a quotient that falls just short of a whole number before the
    // fraction is cut off. With v = 0.0449 the quotient is 5.9962, and adding 0.005 gives 6.0012
    // and so 6, where cutting alone would give 5. v must not be zero.
    add(std::to_string(static_cast<long long>(std::trunc(0.2692307692307692 / v + 0.005))));
    add(Format::PrecisionFixed(v, 4, 4));
    add(std::to_string(bout.Duration));
    return cells;
}

// The indices describe the whole test, so the caller builds them once and repeats them on each
// bout's line. With fewer than two bouts the first bout's power drop in percent takes the place of
// the peak power fatigue index.
std::string IndexCells(const CIxoTesvalZorqAnalysis& analysis, int boutCount) {
    const float fipp =
        boutCount >= 2 ? analysis.GetPeakPowerFatigueIndex() : analysis.GetFirstBoutPowerDropPercent();
    std::string cells;
    for (float index : {analysis.GetWorkFatigueIndex(), fipp, analysis.GetWorkDecrement(),
                        analysis.GetPeakPowerDecrement()})
        cells += Format::PrecisionFixed(index, 4, 1) + '\t';
    return cells;
}

std::string ResultCells(const ZorqResultTable& results, int row) {
    std::string cells;
    // Starts at column 1 because the caller writes column 0, the bout number, ahead of the
    // split-time column.
    for (int c = 1; c < ZorqResultTable::kColumns; ++c) cells += results.Cell(row, c) + '\t';
    return cells + '\n';
}

}  // namespace

std::string ZorqProtocolText(const ZorqStoredTest& stored) {
    return stored.Test.Protocol ? stored.Test.Protocol->Name
                                : TextCtrl::Instance().GetText("TesvalZorqBoutAnalysisForm", "_Anaerobic");
}

ZorqExportTables BuildZorqExportTables(const ZorqStoredTest& stored, const CIxoTesvalZorqAnalysis& analysis,
                                       const ZorqResultTable& results, bool metricUnits,
                                       const ZorqSettingsSource& settings) {
    const std::string before = HeadingsBeforeSplit();
    const std::string after = ResultHeadings();
    std::string compact = before + after;
    std::string extended =
        before + TextCtrl::Instance().GetText("boutdataexporter", "_SplitTime") + '\t' + after;

    const int boutCount = analysis.BoutAnalysisCount();
    const std::string indices = IndexCells(analysis, boutCount);
    // Bounded by both counts, so a result table with fewer rows than there are bouts is not read
    // past its end.
    for (int b = 0; b < boutCount && b < results.RowCount(); ++b) {
        const CIxoTesvalZorqBoutAnalysis& boutAnalysis = analysis.GetBoutAnalysis(b);
        const CIxoTesvalZorqBout& bout = *boutAnalysis.GetBout();
        // An empty settings source counts as no settings row.
        const std::string personAndTest =
            PersonAndTestCells(stored, bout, metricUnits, settings ? settings() : std::nullopt);
        const std::string blockA = personAndTest + indices + results.Cell(b, 0) + '\t';
        const std::string blockC = ResultCells(results, b);
        compact += blockA + blockC;
        // The additional tab is the empty split-time cell of the bout's own line.
        extended += blockA + '\t' + blockC;
        // The bout's line is already in both tables; only its seconds are left out.
        if (!boutAnalysis.IsAnalysed()) continue;
        const std::string boutNumber = std::to_string(b + 1);
        for (const auto& [second, cadenceAndPower] : boutAnalysis.GetSecondTable()) {
            if (second < 1) continue;
            // The four tabs skip the indices. The split time is the duration, a dot and the
            // second, so second 5 of a 30 s bout reads 30.5 and second 12 reads 30.12. The double
            // tab ends that cell and leaves the brake weight empty, which puts the power under the
            // peak power heading.
            extended += personAndTest + "\t\t\t\t" + boutNumber + '\t' + std::to_string(bout.Duration) + '.' +
                        std::to_string(second) + "\t\t" +
                        Format::PrecisionNumber(cadenceAndPower.second, 4, 1) + '\n';
        }
    }
    return {TextEncoding::Utf8ToCp1252(compact), TextEncoding::Utf8ToCp1252(extended)};
}

std::string ZorqExportFileName(const ZorqStoredTest& stored) {
    // Each name is cleaned on its own, and the date pattern uses underscores, so it adds no colons
    // or slashes.
    return FileNameSafe(ZorqProtocolText(stored)) + " - " +
           FileNameSafe(stored.Person.FirstName + ' ' + stored.Person.LastName) + " - " +
           Format::DateTimeWith(stored.Test.Created, "dd_MM_yyyy_HH_mm_ss");
}
