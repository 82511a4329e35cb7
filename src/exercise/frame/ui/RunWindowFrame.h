#pragma once
// The frame of a run window: the tool column at the left (metronome, workload
// selector, any further tool windows, the tag window) and the client column
// (the window's rows, the link-loss notice, its chart and a row below it),
// with the row panels and the chart those columns hold.
//
// Every part is built in the order given, which is the window's Tab order.
#include <QHBoxLayout>
#include <functional>
#include <vector>

class QCategoryAxis;
class QChart;
class QGroupBox;
class QWidget;
class TLinkLossNotice;
class TMetronomeForm;
class TTagForm;
class TWorkloadSelForm;

namespace run_window_parts {

// Builds a part of the window and hands it back.
using PartBuilder = std::function<QWidget*()>;

struct RunWindowContent {
    // The workload selector with its six step buttons.
    bool sixWorkloadSteps = false;
    // Tool windows between the workload selector and the tag window, built on
    // the tool column's panel; none when empty.
    std::function<QWidget*(QWidget& toolPanel)> moreTools;
    // The client column's rows above the link-loss notice, top to bottom.
    std::vector<PartBuilder> rowsAbove;
    // Under the notice; it takes the height left.
    PartBuilder chart;
    PartBuilder rowBelow;
};

// Where the window keeps the frame's parts; each is set as it is built.
struct RunWindowFrame {
    QWidget*& toolPanel;  // "LeftPanel"
    QGroupBox*& metronomeBox;
    TMetronomeForm*& metronome;
    QGroupBox*& workloadBox;
    TWorkloadSelForm*& workloadSelector;
    TTagForm*& tagWindow;
    TLinkLossNotice*& linkLossNotice;
};

// Lays `window` out as the frame around `content`.
void BuildRunWindowFrame(QWidget& window, const RunWindowContent& content, const RunWindowFrame& frame);

// A panel named `name` in `window` with a row of no margins, handed back.
QHBoxLayout* PanelRow(QWidget& window, const char* name);

// A run chart without legend and with thin margins, and its time axis, whose
// labels stand on the values themselves (see SetTimeAxisRange).
QChart* RunChart();
QCategoryAxis* TimeAxis();

}  // namespace run_window_parts
