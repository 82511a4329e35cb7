/*
 * Turns a list of tests into comparison rows and finds, for each metric, the rows at both ends of
 * its range. Compare collects the rows, filters them, sorts them and then looks for the extremes,
 * so filtered-out rows never count as an extreme. Filled ties the steps together: FillData raises
 * it as groups of figures are completed, and HoldsMetric consults it before a value is compared.
 */
#include "anaerobic/compare/BoutComparison.h"

#include <algorithm>
#include <exception>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "base/UserPrompts.h"
#include "config/TextCtrl.h"
#include "data/IxoPerson.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace {

BoutComparisonData RowHoldingNothing() {
    BoutComparisonData row;
    row.Filled = BoutRowFill::Nothing;
    return row;
}

// Which end of a metric's range is its largest value: the better end of
// every metric but the two where less is better (a smaller peak-power
// fatigue index, power drop or time to peak) starts the range.
bool RangeStartsAtLargest(BoutComparison::Metric metric) {
    return metric != BoutComparison::PeakPowerFatigueIndex && metric != BoutComparison::PowerDropPerKg &&
           metric != BoutComparison::TimeToPeak;
}

}  // namespace

// Reads the field without asking whether it was filled, so callers check HoldsMetric first, as
// FindRange does.
double BoutComparison::ValueOf(const BoutComparisonData& row, Metric metric) {
    switch (metric) {
        case WorkDecrement: return row.WorkDecrement;
        case PeakPowerDecrement: return row.PeakPowerDecrement;
        case WorkFatigueIndex: return row.WorkFatigueIndex;
        case PeakPowerFatigueIndex: return row.PeakPowerFatigueIndex;
        case PeakPowerPerKg: return row.PeakPowerPerKg;
        case MeanPowerPerKg: return row.MeanPowerPerKg;
        case MinPowerPerKg: return row.MinPowerPerKg;
        case PowerDropPerKg: return row.PowerDropPerKg;
        case TimeToPeak: return row.TimeToPeak;
        case kMetricCount: break;
    }
    return 0;
}

// Relies on the order of the enumerators: a metric inserted between these two would be treated as
// per kg as well.
bool BoutComparison::IsPerKg(Metric metric) { return metric >= PeakPowerPerKg && metric <= PowerDropPerKg; }

bool BoutComparison::HoldsMetric(const BoutComparisonData& row, Metric metric) {
    // Without a body weight FillData divided by 1, so these fields hold undivided power that
    // cannot be compared with per-kg values.
    if (IsPerKg(metric) && !row.HasBodyWeight) return false;
    // The metrics up to PeakPowerFatigueIndex come from the whole test, the later ones from its
    // first bout, which is filled at a later stage.
    return row.Holds(metric <= PeakPowerFatigueIndex ? BoutRowFill::Indices : BoutRowFill::FirstBout);
}

int BoutComparison::Compare() {
    if (tests_.empty()) return static_cast<int>(rows_.size());
    CollectData();
    ApplyFilters();
    if (!rows_.empty()) {
        // Sorting precedes the search because FindRange keeps the earliest of equal rows, so the
        // order decides which one is reported.
        if (sort_) sort_->Sort(rows_);
        FindExtremes();
    }
    return static_cast<int>(rows_.size());
}

void BoutComparison::CollectData() {
    rows_.clear();
    for (CIxoTesvalZorqTest* test : tests_) {
        std::unique_ptr<CIxoTesvalZorqAnalysis> analysis;
        try {
            analysis = std::make_unique<CIxoTesvalZorqAnalysis>(test);
        } catch (...) {
            continue;  // a test that cannot be analysed has no row
        }
        // Each test starts from an empty row, so a failing one never shows
        // the figures of the test before it.
        BoutComparisonData row = RowHoldingNothing();
        // A failure costs the user a message but not the row: it is still added, with the stages
        // it reached.
        if (!FillData(row, *analysis))
            UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("BoutComparison", "_Error"));
        rows_.push_back(std::move(row));
    }
}

bool BoutComparison::FillData(BoutComparisonData& row, const CIxoTesvalZorqAnalysis& analysis) const {
    const CIxoTesvalZorqTest& test = *analysis.GetTest();
    // Scales the stored weight by a thousandth: 72500 becomes 72.5.
    float weight = static_cast<float>(static_cast<float>(test.PersonWeight) * 0.001);
    const bool hasWeight = weight != 0;
    // A weight of 1 avoids dividing by zero below, while HasBodyWeight stays false to mark the
    // results as not per kg.
    if (!hasWeight) weight = 1;
    try {
        if (const CIxoPerson* person = analysis.GetPerson())
            row.Name = person->FirstName + " " + person->LastName;
        // Filled moves on only after a stage's fields are set, so an exception leaves it at the
        // last complete stage. A test without a person still passes this stage, its name left as
        // it was.
        row.Filled = BoutRowFill::Name;
        row.Date = test.Created;
        row.Filled = BoutRowFill::Date;
        // The first bout's duration takes precedence; the test's own serves only when there are no
        // bouts.
        row.TestDuration =
            static_cast<int16_t>(test.BoutCount() ? test.Bouts().front().Duration : test.TestDuration);
        row.Filled = BoutRowFill::TestDuration;
        // If a later getter throws, the indices already assigned stay in the row, but Filled still
        // says TestDuration.
        row.WorkDecrement = analysis.GetWorkDecrement();
        row.PeakPowerDecrement = analysis.GetPeakPowerDecrement();
        row.WorkFatigueIndex = analysis.GetWorkFatigueIndex();
        row.PeakPowerFatigueIndex = analysis.GetPeakPowerFatigueIndex();
        row.Filled = BoutRowFill::Indices;
        row.PersonWeight = weight;
        row.HasBodyWeight = hasWeight;
        row.Filled = BoutRowFill::PersonWeight;
        // With no analysed bout the row ends here, its indices and weight kept, and the caller
        // reports the failure.
        if (analysis.BoutAnalysisCount() == 0) return false;
        const CIxoTesvalZorqBoutAnalysis& first = analysis.GetBoutAnalysis(0);
        row.BrakeWeight = static_cast<float>(first.GetBout()->GetBrakeWeight());
        row.Filled = BoutRowFill::BrakeWeight;
        // All five or none: the getters fail together when the bout has no results.
        const auto peak = static_cast<float>(first.GetPeakPower() / weight);
        const auto mean = static_cast<float>(first.GetMeanPower() / weight);
        const auto min = static_cast<float>(first.GetMinPower() / weight);
        const auto drop = static_cast<float>(first.GetPowerDrop() / weight);
        const auto timeToPeak = static_cast<float>(first.GetTimeAtPeakPower());
        row.PeakPowerPerKg = peak;
        row.MeanPowerPerKg = mean;
        row.MinPowerPerKg = min;
        row.PowerDropPerKg = drop;
        row.TimeToPeak = timeToPeak;
        row.Filled = BoutRowFill::FirstBout;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void BoutComparison::ApplyFilters() {
    if (filters_.empty()) return;
    // A row has to pass every filter; the first one that rejects it removes it.
    std::erase_if(rows_, [this](const BoutComparisonData& row) {
        return std::any_of(
            filters_.begin(), filters_.end(),
            [&row](const std::unique_ptr<CompDataFilter>& filter) { return !filter->Passes(row); });
    });
}

// Returns row indices, or -1 at both ends when no row holds the metric; a single holding row is
// both ends. The strict comparisons keep the first of equal values: 9.1, 11.4, 11.4 gives largest
// 1 and smallest 0, so PeakPowerPerKg returns {1, 0} and TimeToPeak {0, 1}.
BoutComparison::RangeRows BoutComparison::FindRange(const std::vector<BoutComparisonData>& rows,
                                                    Metric metric) {
    int largest = -1;
    int smallest = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const BoutComparisonData& row = rows[static_cast<size_t>(r)];
        if (!HoldsMetric(row, metric)) continue;
        const double value = ValueOf(row, metric);
        if (largest < 0 || value > ValueOf(rows[static_cast<size_t>(largest)], metric)) largest = r;
        if (smallest < 0 || value < ValueOf(rows[static_cast<size_t>(smallest)], metric)) smallest = r;
    }
    return RangeStartsAtLargest(metric) ? RangeRows{largest, smallest} : RangeRows{smallest, largest};
}

void BoutComparison::FindExtremes() {
    // Turns the index -1 into an empty row instead of reading outside rows_. It returns a copy, so
    // the extremes do not depend on rows_ keeping its order.
    const auto rowOrNothing = [this](int r) {
        return r < 0 ? RowHoldingNothing() : rows_[static_cast<size_t>(r)];
    };
    for (int m = 0; m < kMetricCount; ++m) {
        const RangeRows range = FindRange(rows_, static_cast<Metric>(m));
        extremes_[m].start = rowOrNothing(range.start);
        extremes_[m].end = rowOrNothing(range.end);
    }
}
