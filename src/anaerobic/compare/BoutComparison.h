#pragma once
// Compares stored anaerobic tests: each test is analysed afresh from its logs
// and reduced to one row, the rows pass the filters and the optional sort,
// and every metric gets the two rows that bound its range. The tests are not
// owned and must outlive every Compare.
#include <array>
#include <memory>
#include <vector>

#include "anaerobic/compare/BoutComparisonData.h"
#include "anaerobic/compare/CompDataFilter.h"
#include "anaerobic/compare/CompDataSortMechanism.h"

class CIxoTesvalZorqAnalysis;
class CIxoTesvalZorqTest;

class BoutComparison {
public:
    // The compared figures, in the order their extremes are sought.
    enum Metric {
        WorkDecrement,
        PeakPowerDecrement,
        WorkFatigueIndex,
        PeakPowerFatigueIndex,
        PeakPowerPerKg,
        MeanPowerPerKg,
        MinPowerPerKg,
        PowerDropPerKg,
        TimeToPeak,
        kMetricCount
    };

    BoutComparison() = default;
    BoutComparison(const BoutComparison&) = delete;
    BoutComparison& operator=(const BoutComparison&) = delete;

    void AddTest(CIxoTesvalZorqTest* test) { tests_.push_back(test); }
    void AddFilter(std::unique_ptr<CompDataFilter> filter) { filters_.push_back(std::move(filter)); }
    // Replaces any earlier sort mechanism.
    void SetSortMechanism(std::unique_ptr<CompDataSortMechanism> sort) { sort_ = std::move(sort); }

    // Rebuilds the rows from the tests; the number of rows. Without tests
    // nothing happens and the rows held are counted.
    int Compare();

    const std::vector<BoutComparisonData>& Rows() const { return rows_; }
    // The rows that bound a metric's range: its start and its end as the
    // window shows them ("start - end"). Rows without the metric's figure are
    // passed over; when no row has it, an empty row that holds nothing.
    const BoutComparisonData& RangeStart(Metric metric) const { return extremes_[metric].start; }
    const BoutComparisonData& RangeEnd(Metric metric) const { return extremes_[metric].end; }

    // The rows (indices, -1 for none) bounding `metric`'s range in `rows`:
    // one scan each, where only a strictly larger or smaller value replaces
    // the choice, so the earliest row wins a tie and NaN never wins; rows
    // without the metric's figure are passed over.
    struct RangeRows {
        int start = -1;
        int end = -1;
    };
    static RangeRows FindRange(const std::vector<BoutComparisonData>& rows, Metric metric);
    // The metric's value in `row`, and whether the row holds it (a per-kg
    // figure only with a body weight).
    static double ValueOf(const BoutComparisonData& row, Metric metric);
    static bool HoldsMetric(const BoutComparisonData& row, Metric metric);
    static bool IsPerKg(Metric metric);

private:
    struct Extremes {
        BoutComparisonData start;
        BoutComparisonData end;
    };

    void CollectData();
    // False when the row could not be filled to its end (the user is told).
    bool FillData(BoutComparisonData& row, const CIxoTesvalZorqAnalysis& analysis) const;
    void ApplyFilters();
    void FindExtremes();

    std::vector<CIxoTesvalZorqTest*> tests_;
    std::vector<std::unique_ptr<CompDataFilter>> filters_;
    std::unique_ptr<CompDataSortMechanism> sort_;
    std::vector<BoutComparisonData> rows_;
    std::array<Extremes, kMetricCount> extremes_{};
};
