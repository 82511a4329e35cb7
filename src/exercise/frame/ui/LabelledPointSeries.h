#pragma once
// Points that each carry a text of their own (the tags of a test chart). The
// chart library labels the points of a series with one format only, so the
// texts are drawn as marks beside the points and follow the chart's geometry.
// The marks are the chart's child items, so the chart deletes them with itself.
#include <QObject>
#include <QPointF>
#include <QString>
#include <vector>

class QChart;
class QGraphicsSimpleTextItem;
class QScatterSeries;

class LabelledPointSeries : public QObject {
    Q_OBJECT
public:
    // `series` is already added to `chart` and attached to its axes.
    LabelledPointSeries(QChart* chart, QScatterSeries* series);

    QScatterSeries* Series() const { return series_; }

    void Clear();
    void Add(double x, double y, const QString& label);
    // Removes every point at x.
    void RemoveAtX(double x);
    int Count() const { return static_cast<int>(labels_.size()); }
    QPointF Point(int index) const;
    const QString& Label(int index) const { return labels_[static_cast<size_t>(index)]; }

    void SetMarksVisible(bool visible);
    bool MarksVisible() const { return marksVisible_; }
    // The marks as drawn now, for tests.
    std::vector<const QGraphicsSimpleTextItem*> Marks() const;

private:
    void RebuildMarks();
    void PlaceMarks();

    QChart* chart_;
    QScatterSeries* series_;
    std::vector<QString> labels_;
    std::vector<QGraphicsSimpleTextItem*> marks_;
    bool marksVisible_ = false;
};
