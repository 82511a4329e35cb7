#pragma once
// The per-bout results of a repeated-sprint test as the analysis window shows
// them, one row per bout and 19 columns, with the highest and lowest value of
// each result column. The report and the export tables take these texts as
// they are. A bout whose analysis failed keeps its number and brake weight,
// leaves its other cells empty and takes no part in the extremes. A test
// stored without a body weight shows kZorqNoValue in the per-kilogram columns,
// which then have no extremes.
#include <array>
#include <string>
#include <vector>

class CIxoTesvalZorqAnalysis;

class ZorqResultTable {
public:
    static constexpr int kColumns = 19;
    enum class Mark { None, Highest, Lowest };

    // testWeightGrams is the weight stored with the test; the per-kilogram
    // columns always divide by kilograms.
    ZorqResultTable(const CIxoTesvalZorqAnalysis& analysis, double testWeightGrams);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    const std::string& Cell(int row, int column) const { return rows_[row].cells[column]; }
    bool IsAnalysed(int row) const { return rows_[row].analysed; }
    // Highest or lowest of its column, compared as the texts shown; only with
    // two or more bouts, only for columns 1 to 18.
    Mark MarkOf(int row, int column) const;

    // Column `column` of `value` as its cells are written.
    static std::string FormatColumn(int column, double value);

private:
    struct Row {
        std::array<std::string, kColumns> cells;
        std::array<double, kColumns> values{};
        bool analysed = false;
    };
    std::vector<Row> rows_;
    std::array<std::string, kColumns> highest_;
    std::array<std::string, kColumns> lowest_;
};
