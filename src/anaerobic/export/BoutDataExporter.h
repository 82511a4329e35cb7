#pragma once
// The export of a repeated-sprint test: the window hands over the compact and
// extended tables it built; the raw table is made here from the stored
// flywheel stamps of every bout, side by side, as the ergometer sent them.
#include <string>

#include "anaerobic/export/DataExporter.h"

class CIxoTesvalZorqAnalysis;
class CIxoTesvalZorqTest;

class BoutDataExporter : public DataExporter {
public:
    // `analysis` is not owned and must outlive the exporter. The test and the
    // units would serve only Build, which has nothing to do here.
    BoutDataExporter(const CIxoTesvalZorqAnalysis* analysis, const CIxoTesvalZorqTest* /*test*/,
                     bool /*siUnits*/)
        : analysis_(analysis) {}

    void SetCompactText(std::string text) { compact_ = std::move(text); }
    void SetExtendedText(std::string text) { extended_ = std::move(text); }

    std::string CompactText() override { return compact_; }
    // The window supplies the tables; nothing to prepare.
    void Build(bool) override {}
    std::string ExtendedText() override { return extended_; }
    // Per row, each bout's next stamp as "192" (the start) or "128" (a pulse),
    // TAB, the counter value, TAB; a bout out of stamps adds nothing.
    std::string RawText() override;

private:
    const CIxoTesvalZorqAnalysis* analysis_;
    std::string compact_;
    std::string extended_;
};
