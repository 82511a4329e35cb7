#pragma once
// What a time axis labelled in whole minutes shows a reader, as its chart is
// laid out now: the step between its labels and what is wrong with them: a
// text the chart shortened, a label that is not its whole minute, labels at
// uneven steps, labels drawn off their place, running into each other or not
// drawn, and a step coarser than needed where a smaller one clearly has room.
// The axis is a category axis over seconds or a value axis over minutes.
// The room is judged with a wide margin over what the chart needs (its text
// plus 4 px each side), so that the check says what a reader sees, not how
// the program computes its step.
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/ui/ValueAxisLines.h"
#include "support/ui/WidgetShots.h"

namespace minute_axis_reading {

struct Reading {
    double stepMinutes = 0;  // between neighbouring labels; 0 with fewer than two
    int labels = 0;
    std::vector<std::string> faults;
};

// The steps a reader expects of a time axis, in minutes: 1, 2, 5, 10, 20, 50 …
inline double SmallerRoundStep(double minutes) {
    double smaller = 0;
    for (double decade = 1; decade < minutes; decade *= 10)
        for (const double factor : {1.0, 2.0, 5.0})
            if (factor * decade < minutes) smaller = factor * decade;
    return smaller;
}

inline QString WithoutPadding(QString text) { return text.remove(QChar(0x200B)); }

// An axis's labels as the chart shows them, each with the second it stands
// at, and what the check of a coarser step needs: their font and the range.
struct Labels {
    std::vector<std::pair<QString, double>> atSeconds;
    QFont font;
    double minSeconds = 0;
    double maxSeconds = 0;
};

inline Reading Read(const QChartView& view, const Labels& axis) {
    Reading reading;
    const QChart& chart = *view.chart();
    const QRectF plot = chart.plotArea();
    if (plot.isEmpty()) {
        reading.faults.push_back("the chart is not laid out");
        return reading;
    }
    for (const std::string& text : widget_shots::ElidedChartTexts(view))
        reading.faults.push_back("shortened \"" + text + "\"");

    QStringList labels;
    reading.labels = static_cast<int>(axis.atSeconds.size());
    std::vector<double> values;
    for (const auto& [label, value] : axis.atSeconds) {
        labels.append(label);
        values.push_back(value);
        if (std::fmod(value, 60) != 0 || WithoutPadding(label) != QString::number(value / 60))
            reading.faults.push_back("\"" + label.toStdString() + "\" at " +
                                     QString::number(value).toStdString() + " s");
    }
    if (values.size() >= 2) {
        reading.stepMinutes = (values[1] - values[0]) / 60;
        for (size_t i = 2; i < values.size(); ++i)
            if (values[i] - values[i - 1] != values[1] - values[0])
                reading.faults.push_back("uneven step before " + QString::number(values[i]).toStdString() +
                                         " s");
    }

    // The drawn labels of the axis: texts of its labels below the plot, each
    // centred on its second's place.
    std::vector<QRectF> drawn;
    QStringList drawnTexts;
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->sceneBoundingRect().top() < plot.bottom() - 1) continue;
        const qsizetype index = labels.indexOf(text->toPlainText());
        if (index < 0) continue;
        drawn.push_back(text->sceneBoundingRect());
        drawnTexts.append(text->toPlainText());
        const double place = plot.left() + (values[index] - axis.minSeconds) /
                                               (axis.maxSeconds - axis.minSeconds) * plot.width();
        constexpr double kPixelTolerance = 1.5;
        if (std::abs(drawn.back().center().x() - place) > kPixelTolerance)
            reading.faults.push_back("\"" + labels[index].toStdString() + "\" drawn at x " +
                                     QString::number(drawn.back().center().x()).toStdString() +
                                     ", its place " + QString::number(place).toStdString());
    }
    for (const QString& label : labels)
        if (!drawnTexts.contains(label))
            reading.faults.push_back("\"" + label.toStdString() + "\" is not drawn");
    std::sort(drawn.begin(), drawn.end(),
              [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    for (size_t i = 1; i < drawn.size(); ++i)
        if (drawn[i - 1].right() > drawn[i].left())
            reading.faults.push_back("labels run into each other at x " +
                                     QString::number(drawn[i].left()).toStdString());

    if (reading.stepMinutes > 1) {
        // Minute numbers are widest at the end of the axis.
        const double widest =
            QFontMetricsF(axis.font).horizontalAdvance(QString::number(std::floor(axis.maxSeconds / 60)));
        const double smaller = SmallerRoundStep(reading.stepMinutes);
        const double count = std::floor((axis.maxSeconds - axis.minSeconds) / (smaller * 60)) + 1;
        constexpr double kWideMargin = 10;
        if ((count + 2) * (widest + kWideMargin) <= plot.width())
            reading.faults.push_back("a label every " + QString::number(reading.stepMinutes).toStdString() +
                                     " min where every " + QString::number(smaller).toStdString() +
                                     " min has room");
    }
    return reading;
}

inline Reading Read(const QChartView& view, QCategoryAxis& axis) {
    Labels labels{{}, axis.labelsFont(), axis.min(), axis.max()};
    for (const QString& label : axis.categoriesLabels())
        labels.atSeconds.emplace_back(label, axis.endValue(label));
    return Read(view, labels);
}

// A value axis over minutes, its labels where its own settings put them.
inline Reading Read(const QChartView& view, const QValueAxis& minutes) {
    Labels labels{{}, minutes.labelsFont(), minutes.min() * 60, minutes.max() * 60};
    for (const value_axis_lines::Line& line : value_axis_lines::LinesOf(minutes))
        labels.atSeconds.emplace_back(line.label, line.value * 60);
    return Read(view, labels);
}

// The faults in one line, for a failure message.
inline std::string FaultList(const Reading& reading) {
    std::string all;
    for (const std::string& fault : reading.faults) all += fault + "; ";
    return all;
}

// Reads the axis each time its chart's scene is drawn, on the screen or into
// a picture, as the chart is laid out for that drawing; leaves the scene with
// its own end.
class ReadWhileDrawn : public QGraphicsItem {
public:
    ReadWhileDrawn(QChartView& view, QCategoryAxis& axis) : view_(view), axis_(axis) {
        view.scene()->addItem(this);
    }
    QRectF boundingRect() const override { return QRectF(-10000, -10000, 20000, 20000); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {
        readings.push_back(Read(view_, axis_));
    }
    std::vector<Reading> readings;

private:
    QChartView& view_;
    QCategoryAxis& axis_;
};

}  // namespace minute_axis_reading
