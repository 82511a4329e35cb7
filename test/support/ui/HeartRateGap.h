#pragma once
// What a live heart-rate display shows around seconds the chest belt read
// nothing (the ergometer sends 0): the label a dash, the curve no point.
#include <gtest/gtest.h>

#include <QList>
#include <QPointF>
#include <QString>
#include <sstream>

// The heart-rate label of a second without a heart rate.
inline QString NoHeartRateText() { return QString::fromUtf8("\u2013"); }

// Whether `curve` has no point between x `from` and `to` (both left out: a
// window that shows a second twice may show its second reading there) nor any
// at 0 bpm, and points on both sides, so that its line joins the readings
// around the gap.
inline ::testing::AssertionResult JoinsReadingsAround(const QList<QPointF>& curve, double from, double to) {
    bool before = false, after = false;
    std::ostringstream wrong;
    for (const QPointF& p : curve) {
        if (p.x() > from && p.x() < to) wrong << " a point at x " << p.x() << ";";
        if (p.y() <= 0) wrong << " " << p.y() << " bpm at x " << p.x() << ";";
        before = before || p.x() <= from;
        after = after || p.x() >= to;
    }
    if (!before) wrong << " no point up to x " << from << ";";
    if (!after) wrong << " no point from x " << to << " on;";
    if (wrong.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the curve has" << wrong.str();
}
