/*
 * Assembles a run window from two columns side by side, tools at the left and the window's own
 * rows and chart at the right. The caller's builders are run in the middle of this sequence, each
 * when its place comes, because the order of creation decides the Tab order. The finished parts
 * reach the window through the references in RunWindowFrame.
 */
#include "exercise/frame/ui/RunWindowFrame.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGroupBox>
#include <QVBoxLayout>

#include "base/ui/NamedWidgets.h"
#include "exercise/frame/ui/LinkLossNotice.h"
#include "exercise/frame/ui/MetronomeForm.h"
#include "exercise/frame/ui/TagForm.h"
#include "exercise/frame/ui/WorkloadSelForm.h"

namespace {

// A captioned box that `content` fills to its edges.
template <class Content, class... Arguments>
Content* InFrameBox(QGroupBox*& box, const char* name, const char* caption, QWidget* parent,
                    Arguments... arguments) {
    box = NamedGroup(name, caption, parent);
    auto* content = new Content(box, arguments...);
    (new QVBoxLayout(box))->addWidget(content);
    // The default margins would leave a gap between the box and its content.
    box->layout()->setContentsMargins(0, 0, 0, 0);
    return content;
}

}  // namespace

namespace run_window_parts {

void BuildRunWindowFrame(QWidget& window, const RunWindowContent& content, const RunWindowFrame& frame) {
    auto* outer = new QHBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    frame.toolPanel = NamedPage("LeftPanel", &window);
    auto* tools = new QVBoxLayout(frame.toolPanel);
    tools->setContentsMargins(0, 0, 0, 0);
    frame.metronome = InFrameBox<TMetronomeForm>(frame.metronomeBox, "MetronomWrapper", "Metronom", frame.toolPanel);
    frame.workloadSelector = InFrameBox<TWorkloadSelForm>(frame.workloadBox, "WorkloadWrapper", "Workload",
                                                          frame.toolPanel, content.sixWorkloadSteps);
    // Run before the tag window is created, so that Tab reaches these tools first. A builder that
    // returns null adds nothing to the column.
    QWidget* more = content.moreTools ? content.moreTools(*frame.toolPanel) : nullptr;
    frame.tagWindow = new TTagForm(frame.toolPanel);
    tools->addWidget(frame.metronomeBox);
    tools->addWidget(frame.workloadBox);
    if (more) tools->addWidget(more);
    tools->addWidget(frame.tagWindow, 1);
    tools->addStretch(0);
    outer->addWidget(frame.toolPanel);

    QWidget* client = NamedPage("ClientPanel", &window);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(4, 4, 4, 4);
    for (const PartBuilder& row : content.rowsAbove) column->addWidget(row());
    frame.linkLossNotice = new TLinkLossNotice(client);
    column->addWidget(frame.linkLossNotice);
    // Only moreTools may be left empty: calling an empty chart, rowBelow or row builder throws
    // std::bad_function_call.
    column->addWidget(content.chart(), 1);
    column->addWidget(content.rowBelow());
    outer->addWidget(client, 1);
}

QHBoxLayout* PanelRow(QWidget& window, const char* name) {
    // The panel is not placed in any layout here; a caller reaches it through the row's
    // parentWidget().
    auto* row = new QHBoxLayout(NamedPage(name, &window));
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

QChart* RunChart() {
    // Created without a parent: it belongs to the caller until a chart view takes it over.
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(2, 2, 2, 2));
    return chart;
}

QCategoryAxis* TimeAxis() {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

}  // namespace run_window_parts
