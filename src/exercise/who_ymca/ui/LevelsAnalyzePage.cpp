/*
 * Builds the widgets and clipboard fields that the level-test analysis windows have in common.
 * BuildParametersBox and BuildChart create the widgets under the given parent and hand back raw
 * pointers in a plain struct; the calling window keeps the pointers it needs and fills the edits
 * and series later. FillClipboardCommon goes the other way and reads texts back from a window, so
 * that window must already show its test. No state is kept here between calls.
 */
#include "exercise/who_ymca/ui/LevelsAnalyzePage.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include "base/ui/ChartKit.h"
#include "base/ui/NamedWidgets.h"
#include "exercise/frame/StoredTestAnalyze.h"
#include "exercise/frame/ui/StoredTestAnalyzeForm.h"

namespace levels_page {

ParametersBox BuildParametersBox(QWidget* parent, const ParametersBoxNames& names) {
    ParametersBox result;
    result.box = NamedGroup(names.boxName, "Test Parameters", parent);
    auto* grid = new QGridLayout(result.box);
    // The name passed here is what a window later searches for when it translates the captions, so
    // it has to match the names in that window's list.
    const auto label = [&](const char* name, const char* text, int row, int column) {
        grid->addWidget(NamedLabel(name, text, result.box), row, column);
    };
    label("LevelLabel", names.levelLabelText, 0, 0);
    label(names.workloadLabelName, names.workloadLabelText, 0, 1);
    label("HeartRateLabel", "Heart Rate [bpm]", 0, 2);
    const auto edit = [&](const QString& name, int row, int column) {
        // The byte array made by toLatin1 lives only until the end of this statement, so its
        // pointer must not be kept for later use.
        QLineEdit* line = ReadOnlyEdit(name.toLatin1().constData(), result.box);
        line->setMinimumWidth(60);
        grid->addWidget(line, row, column);
        return line;
    };
    // Row 0 holds the column captions, so level index 0 goes to row 1 and gets the number 1: with
    // the prefix "Power" it yields Level1Label, Power1Edit and HeartRate1Edit.
    for (int level = 0; level < 3; ++level) {
        const QString number = QString::number(level + 1);
        label(("Level" + number + "Label").toLatin1().constData(), names.levelTexts[static_cast<size_t>(level)],
              level + 1, 0);
        result.workloadEdits[static_cast<size_t>(level)] =
            edit(QString(names.workloadEditPrefix) + number + "Edit", level + 1, 1);
        result.heartRateEdits[static_cast<size_t>(level)] = edit("HeartRate" + number + "Edit", level + 1, 2);
    }
    return result;
}

Chart BuildChart(QWidget* parent, const ChartSetup& setup) {
    Chart result;
    result.chart = new QChart;
    result.chart->legend()->setAlignment(Qt::AlignBottom);
    result.chart->setMargins(QMargins(2, 2, 2, 2));
    result.chart->setPlotAreaBackgroundBrush(Qt::white);
    // The background brush has no effect while the plot area background is invisible, which is
    // Qt's default.
    result.chart->setPlotAreaBackgroundVisible(true);
    result.workloadAxis = new QValueAxis;
    result.workloadAxis->setRange(setup.workloadMin, setup.workloadMax);
    result.workloadAxis->setLabelFormat("%g");
    result.heartRateAxis = new QValueAxis;
    result.heartRateAxis->setRange(setup.heartRateMin, setup.heartRateMax);
    result.heartRateAxis->setLabelFormat("%g");
    // The chart takes ownership of both axes. They go in before the series, because a series can
    // only be attached to an axis that its chart already holds.
    result.chart->addAxis(result.workloadAxis, Qt::AlignBottom);
    result.chart->addAxis(result.heartRateAxis, Qt::AlignLeft);

    result.hrLine = chart_kit::MakeLineSeries("HRLineSeries", QColor(0x00, 0xFF, 0x00), Qt::SolidLine, 2);
    result.hrLine->setName("Heart Rate Line");
    result.points = new QScatterSeries;
    result.points->setObjectName(setup.pointsName);
    result.points->setName("Measurement Points");
    result.points->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    result.points->setMarkerSize(8);
    result.points->setColor(setup.pointsColour);
    // Scatter markers have a border colour of their own; giving it the fill colour makes each
    // marker one solid square.
    result.points->setBorderColor(setup.pointsColour);
    result.vertical = chart_kit::MakeLineSeries("VerticalSeries", Qt::red, Qt::DotLine, 1);
    // The element type is spelled out because the three pointers have different types and share
    // only the base QXYSeries.
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{result.hrLine, result.points, result.vertical})
        chart_kit::AddSeries(*result.chart, series, result.workloadAxis, result.heartRateAxis);
    result.vertical->setVisible(setup.verticalDrawn);
    // The legend creates a marker when its series joins the chart, so this can only follow the
    // loop above. It also follows setVisible, since a visibility change of the series is passed on
    // to its markers.
    for (QLegendMarker* marker : result.chart->legend()->markers(result.vertical)) marker->setVisible(false);

    result.view = chart_kit::MakeChartView(result.chart, parent, "AnalyzeChart", {320, 220});
    return result;
}

// Names, date and result texts are taken as the window displays them, while the heart rate limit
// and the samples come from the data objects. An empty maxWorkload is passed on as empty.
void FillClipboardCommon(levels_clipboard::Common& input, const StoredTestAnalyzeForm& window,
                         const CIxoBaseTest& test, const StoredTestAnalyze& analysis,
                         std::optional<int> maxWorkload) {
    input.firstName = window.PersonCopy().FirstName;
    input.lastName = window.PersonCopy().LastName;
    input.dateOfTest = window.DateOfTestEdit->text().toStdString();
    input.maxWorkload = maxWorkload;
    input.maxHeartRate = test.MaxHeartRate;
    input.vo2lmin = window.VO2lminEdit->text().toStdString();
    input.vo2mlkgmin = window.VO2mlkgminEdit->text().toStdString();
    input.resultNote = window.ResultNoteLabel->text().toStdString();
    input.samples = analysis.Data;
    input.cadenceCells = window.SampleColumnTexts(2);
    input.tagCells = window.SampleColumnTexts(window.TagColumn());
}

}  // namespace levels_page
