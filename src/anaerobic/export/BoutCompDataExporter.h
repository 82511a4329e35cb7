#pragma once
// The export of a bout comparison: one table row per compared test, with the
// first bout's powers per kilogram in the single-bout layout and the four
// fatigue figures in the multi-bout layout. Only the compact table exists.
#include <string>

#include "anaerobic/export/DataExporter.h"

class BoutComparison;

class BoutCompDataExporter : public DataExporter {
public:
    // `comparison` is not owned and must outlive the exporter.
    BoutCompDataExporter(const BoutComparison* comparison, bool singleBoutLayout)
        : comparison_(comparison), singleBout_(singleBoutLayout) {}

    // The comparison's rows as they stand now.
    std::string CompactText() override;
    void Build(bool) override {}
    std::string ExtendedText() override { return {}; }
    std::string RawText() override { return {}; }

private:
    const BoutComparison* comparison_;
    bool singleBout_;
};
