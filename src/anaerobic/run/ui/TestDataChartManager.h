#pragma once
// The live cadence chart of the anaerobic run window: points at the display
// timer's pace, a time axis that scrolls with them, the points gathered while
// a bout is armed redrawn at negative times when it starts, and a cadence
// axis that only grows. GUI thread only.
//
// The manager keeps every point; the line holds only those near the time
// axis's range, so that drawing stays cheap however long a bout waits armed.
// When the user pans or zooms the time axis, the line is filled from the
// kept points for the new range.
#include <QColor>
#include <QList>
#include <QObject>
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
    // Sets the time axis without taking it for the user's pan or zoom.
    void SetTimeRange(double minimum, double maximum);
    // Drops from the line the points that lie more than a span left of the axis.
    void TrimLine();
    // Fills the line with the kept points near the axis's range.
    void ShowKeptPoints();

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
    // Every point of the line since it was last cleared; the line holds those from firstShown_ on.
    QList<QPointF> kept_;
    qsizetype firstShown_ = 0;
    bool settingRange_ = false;
    // Ends the axis connection with the manager, which goes before the chart.
    QObject connections_;
};
