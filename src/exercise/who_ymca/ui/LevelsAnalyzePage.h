#pragma once
// The Analyze page parts that the windows of the level tests (WHO, YMCA)
// share: the box of the levels' workloads and heart rates, and the chart of
// heart rate over workload with the measured points, the line extrapolated
// to the maximal heart rate and the vertical line down from it.
#include <QColor>
#include <array>
#include <optional>

#include "exercise/who_ymca/LevelsClipboardText.h"

class QChart;
class QChartView;
class QGroupBox;
class QLineEdit;
class QLineSeries;
class QScatterSeries;
class QValueAxis;
class QWidget;
class StoredTestAnalyzeForm;
class CIxoBaseTest;
class StoredTestAnalyze;

namespace levels_page {

struct ParametersBoxNames {
    const char* boxName;            // the group box's component name
    const char* levelLabelText;     // the caption above the level captions
    const char* workloadLabelName;  // the caption above the workloads
    const char* workloadLabelText;
    const char* workloadEditPrefix;  // "Power" makes Power1Edit to Power3Edit
    std::array<const char*, 3> levelTexts;  // Level1Label to Level3Label
};

struct ParametersBox {
    QGroupBox* box = nullptr;
    std::array<QLineEdit*, 3> workloadEdits{};
    std::array<QLineEdit*, 3> heartRateEdits{};
};

// Group box "Test Parameters" with a row per level: its caption, its
// workload and its heart rate, under the column captions LevelLabel,
// the workload's and HeartRateLabel. The edits are read-only.
ParametersBox BuildParametersBox(QWidget* parent, const ParametersBoxNames& names);

struct ChartSetup {
    double workloadMin = 0, workloadMax = 500;
    double heartRateMin = 60, heartRateMax = 220;
    const char* pointsName;  // component name of the measured points' series
    QColor pointsColour;
    // false: the vertical line is filled but not drawn.
    bool verticalDrawn = true;
};

struct Chart {
    QChartView* view = nullptr;
    QChart* chart = nullptr;
    QValueAxis* workloadAxis = nullptr;
    QValueAxis* heartRateAxis = nullptr;
    QLineSeries* hrLine = nullptr;      // HRLineSeries
    QScatterSeries* points = nullptr;  // the measured points
    QLineSeries* vertical = nullptr;   // VerticalSeries, never in the legend
};

// The chart view "AnalyzeChart": legend at the bottom, white plot area,
// fixed axes, the shared chart cursors attached.
Chart BuildChart(QWidget* parent, const ChartSetup& setup);

// What both kinds' clipboard texts take from `window` showing `test` with
// `analysis`; `maxWorkload` is the kind calculator's.
void FillClipboardCommon(levels_clipboard::Common& input, const StoredTestAnalyzeForm& window,
                         const CIxoBaseTest& test, const StoredTestAnalyze& analysis,
                         std::optional<int> maxWorkload);

}  // namespace levels_page
