#pragma once
// The coming workload a run window draws ahead of its test: where a planned
// level goes on the chart, and a drawing gathered point by point that the
// series takes in one hand-over, since a series lays its whole line out again
// for every point appended to it.
#include <QList>
#include <QPointF>
#include <optional>

class ComingWorkload {
public:
    // The point of a level planned for `second` (x in the chart's half
    // seconds; mode 2's tenths of l/min in l/min); none for a level over 1500.
    static std::optional<QPointF> Point(unsigned level, unsigned second, int mode);

    explicit ComingWorkload(int mode) : mode_(mode) {}

    void Add(unsigned level, unsigned second);
    const QList<QPointF>& Points() const { return points_; }

private:
    int mode_;
    QList<QPointF> points_;
};
