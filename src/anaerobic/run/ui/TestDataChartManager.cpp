/*
 * Turns cadence samples into a scrolling line chart on a millisecond clock, elapsed_, that
 * AddPoint advances by one interval per sample. OnState steers it: Ready empties everything and
 * Running moves the time origin to the start of the bout. Both the chart line and kept_ change
 * together, and firstShown_ is the index in kept_ of the line's first point, so code that alters
 * one has to adjust the others.
 */
#include "anaerobic/run/ui/TestDataChartManager.h"

#include <QApplication>
#include <QChart>
#include <QLineSeries>
#include <QPalette>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "anaerobic/run/ZorqRunDisplay.h"
#include "anaerobic/run/ZorqTest.h"

TestDataChartManager::TestDataChartManager(QChart* chart, QLineSeries* cadence, QLineSeries* heartRate,
                                           QValueAxis* bottom, QValueAxis* left, int intervalMs, int testTime)
    : chart_(chart),
      cadence_(cadence),
      heartRate_(heartRate),
      bottom_(bottom),
      left_(left),
      interval_(intervalMs),
      window_(zorq_run_display::ChartWindowSeconds(testTime)),
      cadenceMaximum_(left->max()) {
    // Each range the manager sets itself is wrapped in settingRange_; without the flag every
    // scroll step would refill the whole line.
    QObject::connect(bottom_, &QValueAxis::rangeChanged, &connections_, [this] {
        if (!settingRange_) ShowKeptPoints();
    });
}

void TestDataChartManager::AddPoint(std::int16_t cadence, std::int16_t heartRate) {
    elapsed_ += interval_;
    // Samples taken before the bout are gathered a second time here, because BeginBout gives them
    // new times.
    if (!running_) pending_.emplace_back(cadence, heartRate);
    const QPointF point(elapsed_ * 0.001, cadence);
    kept_.append(point);
    cadence_->append(point);
    drawnMaximum_ = std::max(drawnMaximum_, static_cast<double>(cadence));
    // Scrolling starts once the newest point is less than 10 s from the right edge. With an axis
    // of 0 to 60 and 100 ms steps, the point at 50.1 s first moves it, to 0.1 to 60.1.
    if (bottom_->max() - 10 < elapsed_ * 0.001) {
        const double step = interval_ * 0.001;
        SetTimeRange(bottom_->min() + step, bottom_->max() + step);
        TrimLine();
    }
    if (elapsed_ % 1000 == 0) AdjustLeftAxis();
}

void TestDataChartManager::OnState(int state) {
    if (state == ZorqTestState::Ready) Reset();
    if (state == ZorqTestState::Running) BeginBout();
}

void TestDataChartManager::Reset() {
    running_ = false;
    elapsed_ = 0;
    cadence_->clear();
    heartRate_->clear();
    kept_.clear();
    firstShown_ = 0;
    drawnMaximum_ = 0;
    SetTimeRange(0, window_);
    // The time scale means nothing until a bout starts.
    SetTimeScaleColour(chart_->backgroundBrush().color());
    pending_.clear();
}

void TestDataChartManager::BeginBout() {
    // Span and end are read before elapsed_ returns to 0. An axis of 5 to 65 at 55 s gives span 60
    // and end 10, so the new axis is -50 to 10 and the view does not jump.
    const double span = std::trunc(bottom_->max() - bottom_->min());
    const float end = static_cast<float>(bottom_->max() - elapsed_ * 0.001);
    running_ = true;
    elapsed_ = 0;
    heartRate_->clear();
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(pending_.size()));
    drawnMaximum_ = 0;
    for (std::size_t k = 0; k < pending_.size(); ++k) {
        points.append(
            QPointF(zorq_run_display::PendingPointSeconds(pending_.size(), interval_, k), pending_[k].first));
        drawnMaximum_ = std::max(drawnMaximum_, static_cast<double>(pending_[k].first));
    }
    // One replace redraws the chart once, however many points were gathered.
    cadence_->replace(points);
    kept_ = points;
    firstShown_ = 0;
    // Minimum, maximum, minimum: each step keeps the minimum below the maximum.
    const double first = end - 1.0, last = end, lowest = end - span;
    settingRange_ = true;
    if (first < last && lowest < last) {
        bottom_->setMin(first);
        bottom_->setMax(last);
        bottom_->setMin(lowest);
    } else {
        // A span under one second truncates to 0, which makes lowest equal last; the default
        // window replaces it.
        bottom_->setRange(0, window_);
    }
    settingRange_ = false;
    SetTimeScaleColour(QApplication::palette().color(QPalette::WindowText));
}

void TestDataChartManager::AdjustLeftAxis() {
    if (drawnMaximum_ > cadenceMaximum_) {
        // The extra 10 leaves headroom, so a slowly rising cadence does not rescale the axis every
        // second.
        cadenceMaximum_ = drawnMaximum_ + 10;
        left_->setMax(cadenceMaximum_);
    }
}

void TestDataChartManager::SetTimeScaleColour(const QColor& colour) {
    bottom_->setLabelsColor(colour);
    bottom_->setTitleBrush(colour);
}

void TestDataChartManager::SetTimeRange(double minimum, double maximum) {
    settingRange_ = true;
    bottom_->setRange(minimum, maximum);
    settingRange_ = false;
}

void TestDataChartManager::TrimLine() {
    const double span = bottom_->max() - bottom_->min();
    // One point left of the axis keeps the line running into its edge.
    const double from = bottom_->min() - interval_ * 0.001;
    qsizetype hidden = 0;
    while (firstShown_ + hidden < kept_.size() && kept_[firstShown_ + hidden].x() < from) ++hidden;
    // In batches of a quarter span's points: each removal redraws the whole line.
    if (hidden * interval_ * 0.001 < span * 0.25) return;
    // The same count leaves the line's front and moves firstShown_. With a 60 s span and 100 ms
    // steps, about 150 points go at once.
    cadence_->removePoints(0, static_cast<int>(hidden));
    firstShown_ += hidden;
}

void TestDataChartManager::ShowKeptPoints() {
    const double from = bottom_->min() - interval_ * 0.001;
    qsizetype first = 0;
    while (first < kept_.size() && kept_[first].x() < from) ++first;
    firstShown_ = first;
    // Points right of the range stay in the line, so AddPoint can go on appending at its end.
    cadence_->replace(kept_.mid(first));
}
