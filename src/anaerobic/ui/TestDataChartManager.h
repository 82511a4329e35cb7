#pragma once
// The live cadence chart of the anaerobic run window: points at the display
// timer's pace, a time axis that scrolls with them, the points gathered while
// a bout is armed redrawn at negative times when it starts, and a cadence
// axis that only grows. GUI thread only.
#include <QColor>
#include <QPointF>
#include <cstdint>
#include <vector>

class QChart;
class QLineSeries;
class QValueAxis;

class TestDataChartManager {
public:
    // The chart's bottom (time) and left (cadence) axes; nothing is owned.
    TestDataChartManager(QChart* chart, QLineSeries* cadence, QLineSeries* heartRate, QValueAxis* bottom,
                         QValueAxis* left, int intervalMs, int testTime);

    void SetInterval(int intervalMs) { interval_ = intervalMs; }
    void AddPoint(std::int16_t cadence, std::int16_t heartRate);
    // Ready resets the chart, Running begins the bout.
    void OnState(int state);
    void SetElapsed(std::int32_t ms) { elapsed_ = ms; }

    int WindowSeconds() const { return window_; }
    bool IsRunning() const { return running_; }
    std::size_t PendingCount() const { return pending_.size(); }

private:
    void Reset();
    void BeginBout();
    void AdjustLeftAxis();
    void SetTimeScaleColour(const QColor& colour);

    QChart* chart_;
    QLineSeries* cadence_;
    QLineSeries* heartRate_;
    QValueAxis* bottom_;
    QValueAxis* left_;
    int interval_;
    std::int32_t elapsed_ = 0;
    int window_;
    bool running_ = false;
    double cadenceMaximum_;
    // The largest cadence drawn since the series were last cleared (the
    // heart-rate line gets no points), so a second's check reads no series.
    double drawnMaximum_ = 0;
    std::vector<std::pair<std::int16_t, std::int16_t>> pending_;
};
