/*
 * Keeps a text for each point of a scatter series and draws the texts as items on the chart. The
 * series, labels_ and, while marks are shown, marks_ correspond index by index, so points have to
 * be added and removed through this class. Such a change rebuilds the marks, whereas a new plot
 * area or axis range only moves them.
 */
#include "exercise/frame/ui/LabelledPointSeries.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QScatterSeries>
#include <QValueAxis>

LabelledPointSeries::LabelledPointSeries(QChart* chart, QScatterSeries* series)
    : QObject(chart), chart_(chart), series_(series) {
    connect(chart_, &QChart::plotAreaChanged, this, [this] { PlaceMarks(); });
    for (QAbstractAxis* axis : series_->attachedAxes())
        if (auto* values = qobject_cast<QValueAxis*>(axis))
            connect(values, &QValueAxis::rangeChanged, this, [this] { PlaceMarks(); });
}

void LabelledPointSeries::Clear() {
    series_->clear();
    labels_.clear();
    RebuildMarks();
}

void LabelledPointSeries::Add(double x, double y, const QString& label) {
    series_->append(x, y);
    labels_.push_back(label);
    RebuildMarks();
}

void LabelledPointSeries::RemoveAtX(double x) {
    // Goes backwards so that a removal does not shift the points still to be checked: with x
    // values 5, 7, 5, removing 5 takes index 2, then index 0.
    for (int i = series_->count() - 1; i >= 0; --i)
        if (series_->at(i).x() == x) {
            series_->remove(i);
            labels_.erase(labels_.begin() + i);
        }
    RebuildMarks();
}

QPointF LabelledPointSeries::Point(int index) const { return series_->at(index); }

void LabelledPointSeries::SetMarksVisible(bool visible) {
    marksVisible_ = visible;
    RebuildMarks();
}

std::vector<const QGraphicsSimpleTextItem*> LabelledPointSeries::Marks() const {
    return {marks_.begin(), marks_.end()};
}

void LabelledPointSeries::RebuildMarks() {
    // Runs only while the chart lives; with the chart, the marks go as its child items.
    for (QGraphicsSimpleTextItem* mark : marks_) delete mark;
    marks_.clear();
    // While hidden, no marks exist at all, and PlaceMarks has nothing to move.
    if (!marksVisible_) return;
    for (const QString& label : labels_) {
        auto* mark = new QGraphicsSimpleTextItem(label, chart_);
        mark->setBrush(Qt::black);
        mark->setZValue(10);
        marks_.push_back(mark);
    }
    PlaceMarks();
}

void LabelledPointSeries::PlaceMarks() {
    const QRectF plot = chart_->plotArea();
    for (size_t i = 0; i < marks_.size(); ++i) {
        const QPointF at = chart_->mapToPosition(series_->at(static_cast<int>(i)), series_);
        QGraphicsSimpleTextItem* mark = marks_[i];
        const QRectF box = mark->boundingRect();
        // Centres the text over the point with a gap of 6 pixels: a 40 by 16 box for a point at
        // (100, 50) starts at (80, 28).
        mark->setPos(at.x() - box.width() / 2, at.y() - box.height() - 6);
        // Marks are not clipped to the plot, so those of points outside the axis ranges are
        // hidden.
        mark->setVisible(plot.contains(at));
    }
}
