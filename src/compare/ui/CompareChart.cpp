#include "compare/ui/CompareChart.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>

#include "base/ui/AxisTicks.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/LongSeries.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/ClassColors.h"

namespace {

QColor ChartClassColour(int chartClass) {
    return chartClass < static_cast<int>(ClassColors.size()) ? ClassColors[static_cast<size_t>(chartClass)]
                                                              : QColor(Qt::white);
}

QScatterSeries* PointSeries(const QColor& fill, const QColor& outline, double size) {
    auto* series = new QScatterSeries;
    series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    series->setMarkerSize(size);
    series->setColor(fill);
    series->setBorderColor(outline);
    return series;
}

}  // namespace

CompareChart::CompareChart(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QHBoxLayout;
    column->addLayout(layout, 1);
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setObjectName("AllTestsChart");
    view_ = new QChartView(chart_, this);
    view_->setObjectName("AllTestsChart");
    view_->setRenderHint(QPainter::Antialiasing);
    // A click on a test's point selects its row, so the zoom rectangle must let clicks through.
    view_->setRubberBand(QChartView::RubberBands(QChartView::RectangleRubberBand) | QChartView::ClickThroughRubberBand);
    layout->addWidget(view_, 1);

    leftAxis_ = new QValueAxis;
    // Lines on whole values from 0, so a label without decimals is its line's value.
    leftAxis_->setLabelFormat("%.0f");
    leftAxis_->setTickType(QValueAxis::TicksDynamic);
    leftAxis_->setTickAnchor(0);
    leftAxis_->setTickInterval(1);
    leftAxis_->setTitleText("Oxygene uptake [ml/kg/min]");
    bottomAxis_ = new QValueAxis;
    bottomAxis_->setLabelFormat("%.0f");
    bottomAxis_->setTickType(QValueAxis::TicksDynamic);
    bottomAxis_->setTickAnchor(1);
    bottomAxis_->setTickInterval(1);
    bottomAxis_->setTitleText("Number of the test");
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    // A group's comparison has a test for every number: labelling each one
    // would crowd the axis into dots and cost a label per test to lay out.
    // On a short chart the values' lines widen their step the same way.
    axis_ticks::KeepLabelsReadable(chart_);

    average_ = new QLineSeries;
    average_->setName("AverageLine");
    QPen pen(QColor(0x00, 0xFF, 0x00));
    pen.setWidth(2);
    average_->setPen(pen);
    for (int c = 0; c < kClassCount; ++c) {
        const QColor colour = ChartClassColour(c);
        // White points need an outline to be seen on the white chart.
        classSeries_[c] = PointSeries(colour, c == ComparisonModel::kOverloadClass ? QColor(Qt::black) : colour, 9);
        classSeries_[c]->setName("SquarePoints");
    }
    selected_ = PointSeries(QColor(200, 200, 200), QColor(Qt::red), 7);
    selected_->setName("Selected");
    std::vector<QXYSeries*> all(classSeries_.begin(), classSeries_.end());
    all.push_back(selected_);
    all.push_back(average_);
    for (QXYSeries* series : all) {
        chart_->addSeries(series);
        series->attachAxis(leftAxis_);
        series->attachAxis(bottomAxis_);
    }
    // The selected point lies over its class point, so a click may reach either. The click
    // redraws every series, which the chart must not see while it still handles the mouse
    // event of that series: it is passed on once the event is done.
    std::vector<QScatterSeries*> clickable(classSeries_.begin(), classSeries_.end());
    clickable.push_back(selected_);
    for (QScatterSeries* series : clickable)
        connect(
            series, &QScatterSeries::clicked, this,
            Guarded([this](const QPointF& point) { ClickPoint(static_cast<int>(std::lround(point.x()))); }),
            Qt::QueuedConnection);

    rightPanel_ = new QWidget(this);
    rightPanel_->setObjectName("RightPanel");
    rightPanel_->setMinimumWidth(162);
    layout->addWidget(rightPanel_);
    BuildLegend();
    // Under the chart, as wide as the tab: a PWC comparison has no legend to hold it.
    leftOutNote_ = new QLabel(this);
    leftOutNote_->setObjectName("LeftOutNoteLabel");
    leftOutNote_->setWordWrap(true);
    leftOutNote_->hide();
    column->addWidget(leftOutNote_);

    leftAxis_->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("CompareForm", "_LeftAxisTitle")));
    bottomAxis_->setTitleText(
        QString::fromStdString(TextCtrl::Instance().GetText("CompareForm", "_BottomAxisTitle")));

    const auto keepTitleRoom = Guarded([this] { KeepRoomForLeftTitle(); });
    connect(chart_, &QChart::plotAreaChanged, this, keepTitleRoom);
    connect(leftAxis_, &QValueAxis::titleTextChanged, this, keepTitleRoom);
    connect(leftAxis_, &QValueAxis::titleFontChanged, this, keepTitleRoom);
}

void CompareChart::KeepRoomForLeftTitle() {
    const QRectF plot = chart_->plotArea();
    if (plot.isEmpty() || leftAxis_->titleText().isEmpty()) return;
    // What the view spends beside the plot (margins, the bottom axis) stays as
    // laid out; the plot gets at least the title's length.
    const int beside = view_->height() - static_cast<int>(std::floor(plot.height()));
    const int needed = beside + static_cast<int>(std::ceil(axis_ticks::WholeTitleLength(*leftAxis_)));
    if (needed != view_->minimumHeight()) view_->setMinimumHeight(needed);
}

void CompareChart::BuildLegend() {
    auto* panelLayout = new QHBoxLayout(rightPanel_);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox("Graph Legend ", rightPanel_);
    box->setObjectName("LegendGroupBox");
    panelLayout->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    struct Entry {
        const char* label;
        const char* caption;
        QColor colour;
        int chartClass;  // -1 for the two series entries
    };
    const Entry entries[] = {
        {"VeryPoorColorLabel", "very poor", ClassColors[1], 1},
        {"PoorColorLabel", "poor", ClassColors[2], 2},
        {"FairColorLabel", "fair", ClassColors[3], 3},
        {"AverageColorLabel", "average", ClassColors[4], 4},
        {"GoodColorLabel", "good", ClassColors[5], 5},
        {"VeryGoodColorLabel", "very good", ClassColors[6], 6},
        {"ExcellentColorLabel", "excellent", ClassColors[7], 7},
        {"CantColorLabel", "can't classify", ClassColors[0], 0},
        {"OverloadColorLabel", "overload", QColor(Qt::white), ComparisonModel::kOverloadClass},
        {"SelectedColorLabel", "selected test", QColor(Qt::red), -1},
        {"AverageLineColorLabel", "average line", QColor(0x00, 0xFF, 0x00), -1},
    };
    int row = 0;
    for (const Entry& e : entries) {
        auto* swatch = new QFrame(box);
        swatch->setFrameShape(QFrame::Panel);
        swatch->setFrameShadow(QFrame::Sunken);
        swatch->setFixedSize(25, 9);
        swatch->setAutoFillBackground(true);
        QPalette palette = swatch->palette();
        palette.setColor(QPalette::Window, e.colour);
        swatch->setPalette(palette);
        auto* label = new QLabel(e.caption, box);
        label->setObjectName(e.label);
        TranslateControl("CompareForm", label);
        grid->addWidget(swatch, row, 0);
        grid->addWidget(label, row, 1);
        if (e.chartClass >= 0) {
            classLabels_[e.chartClass] = label;
            classCaptions_[e.chartClass] = label->text();
        }
        ++row;
    }
    // Under the classes: whether one comes from a stand-in norm row.
    normNote_ = new QLabel(box);
    normNote_->setObjectName("NormNoteLabel");
    normNote_->setWordWrap(true);
    normNote_->hide();
    grid->addWidget(normNote_, row++, 0, 1, 2);
    grid->setRowStretch(row, 1);
    TranslateControl("CompareForm", box);
}

void CompareChart::SetNormNote(const std::string& note) {
    normNote_->setText(QString::fromStdString(note));
    normNote_->setVisible(!note.empty());
}

void CompareChart::SetLeftOutNote(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& line : lines) text.append(QString::fromStdString(line));
    leftOutNote_->setText(text.join('\n'));
    leftOutNote_->setVisible(!lines.empty());
}

void CompareChart::Draw(const comparison_view::ChartData& data) {
    selected_->clear();
    average_->clear();
    leftAxis_->setRange(0, data.leftMaximum);
    axis_ticks::SetDesignedStep(*chart_, *leftAxis_, data.leftStep);
    bottomAxis_->setRange(data.bottomMinimum, data.bottomMaximum);
    std::array<QList<QPointF>, kClassCount> points;
    for (const comparison_view::ChartPoint& p : data.points) points[p.chartClass].append(QPointF(p.x, p.y));
    // A group's thousands of tests: the chart gets only the points its pixels can show.
    for (int c = 0; c < kClassCount; ++c) chart_kit::SetManyPoints(*classSeries_[c], std::move(points[c]));
    if (data.selected) selected_->append(data.selected->x, data.selected->y);
    if (data.average) {
        average_->append(data.bottomMinimum, *data.average);
        average_->append(data.bottomMaximum, *data.average);
    }
}

void CompareChart::SetLegendRanges(const std::vector<std::string>& ranges) {
    // Classes 1 (very poor) to 7 (excellent), each from its own caption, so redrawing never repeats a range.
    for (int c = 1; c <= 7; ++c) {
        const size_t i = static_cast<size_t>(c - 1);
        classLabels_[c]->setText(classCaptions_[c] + (i < ranges.size() ? QString::fromStdString(ranges[i]) : QString()));
    }
}

void CompareChart::ShowAsPwc() {
    rightPanel_->hide();
    leftAxis_->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("CompareForm", "_LeftAxisPWCTitle")));
}

std::vector<std::uint8_t> CompareChart::Picture() {
    const QBrush background = chart_->backgroundBrush();
    chart_->setBackgroundBrush(Qt::white);
    const QPixmap pixmap = view_->grab();
    chart_->setBackgroundBrush(background);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

void CompareChart::AttachCursors() {
    ChartCursors::Instance().AttachToChart(view_);
}

void CompareChart::ClickPoint(int row) { Q_EMIT PointClicked(row); }
