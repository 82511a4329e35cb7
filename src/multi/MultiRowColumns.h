#pragma once
// The columns the bar's headings and every ergometer row share, so they stay
// aligned whatever the font: each column is at least its design width and
// grows to the widest thing either side puts into it.
#include <array>

class MultiRowColumns {
public:
    enum Column {
        Ergometer,
        Person,  // the person's name and the Stop button
        Time,
        HeartRate,
        Speed,
        Workload,
        WorkloadButtons,
        Borg,
        kColumns
    };
    // The part of the person column the Stop button takes; the "Person"
    // heading leaves it free.
    static constexpr int kStopWidth = 64;

    MultiRowColumns();
    // The column becomes at least `width` wide.
    void Fit(Column column, int width);
    int Width(Column column) const { return widths_[column]; }
    // From the row's left edge.
    int Left(Column column) const;

private:
    std::array<int, kColumns> widths_;
};
