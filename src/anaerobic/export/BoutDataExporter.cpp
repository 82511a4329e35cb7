/*
 * Builds the raw table of all bouts in two passes: the first collects each bout's stamp lines and
 * the longest count, the second writes them row by row, so bouts of unequal length still appear in
 * full.
 */
#include "anaerobic/export/BoutDataExporter.h"

#include <algorithm>
#include <vector>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/export/ZorqRawStamps.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

std::string BoutDataExporter::RawText() {
    std::vector<std::vector<std::string>> bouts;
    size_t rows = 0;
    for (int b = 0; b < analysis_->BoutAnalysisCount(); ++b) {
        bouts.push_back(ZorqRawStampLines(analysis_->GetBoutAnalysis(b).GetBout()->FlyWheelLog));
        rows = std::max(rows, bouts.back().size());
    }
    std::string text;
    for (size_t r = 0; r < rows; ++r) {
        for (const auto& lines : bouts)
            if (r < lines.size()) text += lines[r] + '\t';
        text += '\n';
    }
    return text;
}
