/*
 * Draws the overlays of the analysis window's test chart: the maximum heart rate lines with their
 * titles, the cooldown area, and series handed in by callers. The line ends are computed from the
 * current range of the bottom axis, so the range has to be set before DrawMaxHrLines runs, and the
 * lines drawn again after it changes. A title is a scatter series of one point whose label format
 * holds the text, and LineLabel reads the text back from there.
 */
#include "exercise/frame/ui/BaseAnalyzeForm.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include "base/ui/ChartKit.h"
#include "base/ui/MinuteAxis.h"
#include "base/ui/QtText.h"
#include "config/TextCtrl.h"
#include "exercise/frame/AnalyzeFrame.h"

namespace {

// Clearing first keeps the series at one point; a second point would repeat the label, since Qt
// writes the format beside each point.
void SetLabelledPoint(QScatterSeries* series, double x, double y, const std::string& label) {
    series->clear();
    series->append(x, y);
    series->setPointLabelsFormat(ToQString(label));
    series->setPointLabelsVisible(true);
}

}  // namespace

// ---- test chart ----

void TBaseAnalyzeForm::DrawMaxHrLines(int maxHr) {
    const analyze_frame::MaxHrLines lines =
        analyze_frame::ComputeMaxHrLines(maxHr, TestChartTimeMin(), TestChartTimeMax());
    const auto draw = [](QLineSeries* line, QScatterSeries* title, const analyze_frame::LabelledLine& points,
                         const std::string& label) {
        line->clear();
        line->append(points.from.x, points.from.y);
        line->append(points.to.x, points.to.y);
        SetLabelledPoint(title, points.label.x, points.label.y, label);
    };
    const TextCtrl& t = TextCtrl::Instance();
    draw(TMaxHRSeries, TMaxHRTitleSeries, lines.maxHr, t.GetText("BaseAnalyzeForm", "_MaxHR"));
    draw(TSeventyFiveMaxHRSeries, TSeventyFiveMaxHRTitleSeries, lines.seventyFivePercent,
         t.GetText("BaseAnalyzeForm", "_75PercentHR"));
}

// An unused series still carries Qt's default format of x and y placeholders, so the point count
// and visibility are checked before the text is believed.
std::string TBaseAnalyzeForm::LineLabel(const QScatterSeries* series) {
    return series->count() > 0 && series->pointLabelsVisible() ? series->pointLabelsFormat().toStdString()
                                                               : "";
}

void TBaseAnalyzeForm::SetTestChartTimeRange(double minimum, double maximum) {
    bottomAxis_->setRange(minimum, maximum);
    // The label texts are the kind's, known once its window is built.
    minute_axis::KeepReadable(*chart_, *bottomAxis_,
                              [this](double seconds) { return ToQString(TestChartAxisLabel(seconds)); });
}

double TBaseAnalyzeForm::TestChartTimeMin() const { return bottomAxis_->min(); }
double TBaseAnalyzeForm::TestChartTimeMax() const { return bottomAxis_->max(); }

std::string TBaseAnalyzeForm::TestChartAxisLabel(double value) const {
    return QString::number(value).toStdString();
}

void TBaseAnalyzeForm::TestChartZoom(const QRectF& plotRect) { chart_->zoomIn(plotRect); }

// Moves just the upper edge, a level line from x0 to x1, and brings back the legend entry that
// ClearCooldownArea hides.
void TBaseAnalyzeForm::SetCooldownArea(double x0, double x1, double top) {
    cooldownUpper_->clear();
    cooldownUpper_->append(x0, top);
    cooldownUpper_->append(x1, top);
    for (QLegendMarker* marker : chart_->legend()->markers(CooldownSeries)) marker->setVisible(true);
}

void TBaseAnalyzeForm::ClearCooldownArea() {
    cooldownUpper_->clear();
    for (QLegendMarker* marker : chart_->legend()->markers(CooldownSeries)) marker->setVisible(false);
}

void TBaseAnalyzeForm::AddTestChartSeries(QAbstractSeries* series, bool rightAxis) {
    chart_kit::AddSeries(*chart_, series, bottomAxis_, rightAxis ? rightAxis_ : leftAxis_);
}
