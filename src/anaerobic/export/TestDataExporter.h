#pragma once
// The export of a single-bout anaerobic test (the Wingate window's): the
// compact table with the main indices and one row per second, no extended
// table, and the raw table of the stored flywheel stamps. Windows-1252, TAB
// between cells, LF after rows.
#include <cstdint>
#include <string>
#include <vector>

#include "anaerobic/export/DataExporter.h"

class CIxoTesvalZorqAnalysis;

class TestDataExporter : public DataExporter {
public:
    // `analysis` is not owned and must outlive the exporter. The texts are
    // per kilogram in either units, so the units change none of them.
    TestDataExporter(const CIxoTesvalZorqAnalysis* analysis, bool /*metricUnits*/) : analysis_(analysis) {}

    // Throws EAnalysisNotDone for an analysis that did not succeed. Also
    // takes the copy of the log that RawText writes.
    std::string CompactText() override;
    void Build(bool) override {}
    std::string ExtendedText() override { return {}; }
    // The log as CompactText last copied it, one stamp per line.
    std::string RawText() override;

private:
    const CIxoTesvalZorqAnalysis* analysis_;
    std::vector<int32_t> logCopy_;
};
