/*
 * Edits a custom exercise protocol, a list of timed levels, as a table beside a chart and stores
 * it through the data manager. editor_ holds the steps and the mode; the table and the chart are
 * drawn from it, so a handler changes editor_ and then has RefreshProtocol rebuild both. Table
 * rows count from 0 and editor positions from 1, so handlers add one between them. The constructor
 * builds the widgets, wires them by name, translates them and then loads the protocol. The
 * caller's protocol stays unchanged until SaveBitBtnClick has stored the edits.
 */
#include "exercise/protocols/ui/ProtocolBuilderForm.h"

#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMenu>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "base/UserPrompts.h"
#include "base/ui/ChartCursors.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MinuteAxis.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/ReadableColours.h"
#include "base/ui/ReportPreviewForm.h"
#include "base/ui/ShellOpener.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/protocols/ProtocolBuilderRules.h"
#include "exercise/protocols/ui/AddStepForm.h"
#include "exercise/protocols/ui/CreateIncrementalForm.h"
#include "exercise/protocols/ui/CreateRampForm.h"
#include "exercise/protocols/ui/LevelControls.h"
#include "exercise/protocols/ui/ProtocolModeForm.h"
#include "exercise/protocols/ui/ProtocolTextFields.h"

namespace {

constexpr int kRowHeight = 18;
// Stand in for an empty translation in ApplyModeTexts. The order must match the cases of
// LevelTitle, as both are indexed by the mode.
constexpr const char* kModeDesignTexts[4] = {"Power [W]", "Force [N]", "VO2 [l/min]", "VO2 [ml/kg/min]"};

// Names both the table's level column and the chart's left axis.
std::string LevelTitle(int mode) {
    TextCtrl& texts = TextCtrl::Instance();
    switch (mode) {
        case 1: return texts.GetText("ProtocolBuilderForm", "_ForceN");
        case 2: return texts.GetText("ProtocolBuilderForm", "_VO2LMIN");
        case 3: return texts.GetText("ProtocolBuilderForm", "_VO2MLKGMIN");
        default: return texts.GetText("ProtocolBuilderForm", "_PowerW");
    }
}
// One tool bar button. `name` becomes the object name, by which the constructor connects the
// button and TranslateTexts translates it, so a new entry also needs a line in the constructor's
// `actions`.
struct ToolButton {
    const char* name;
    const char* text;
    const char* hint;
};
constexpr ToolButton kToolButtons[] = {
    {"AddStepSpeedButton", "Add", "Add step at the end"},
    {"InsertSpeedButton", "Insert", "Insert step at cursor"},
    {"EditSpeedButton", "Edit", "Edit selected step"},
    {"RemStepSpeedButton", "Remove", "Remove selected step(s)"},
    {"ClearSpeedButton", "Clear", "Clear the protocol"},
    {"IncrementalSpeedButton", "Incremental", "Create Incremental"},
    {"RampSpeedButton", "Ramp", "Create Ramp"},
    {"ModeSpeedButton", "Mode", "Set Mode (Power/Force)"},
    {"printSpeedButton", "Print", ""},
    {"HelpSpeedButton", "Help", ""},
};

// Keeps the index into kModeDesignTexts in bounds: 0 to 3 pass through, while -1 or 4 fall back to
// 0, the power texts.
int ModeIndex(int mode) { return mode >= 0 && mode < 4 ? mode : 0; }

}  // namespace

// A null `protocol` means a new one; otherwise its fields fill the form here and are overwritten
// on a successful save.
TProtocolBuilderForm::TProtocolBuilderForm(QWidget* parent, bool readOnly, CIxoCustomProtocol* protocol,
                                           CIxoBDataManager& data, ShellOpener& shell)
    : QDialog(parent), editor_(0), protocol_(protocol), readOnly_(readOnly), data_(data), shell_(shell) {
    setObjectName("ProtocolBuilderForm");
    setWindowTitle("New Protocol");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Printing goes through this function object, so how a report is shown can be exchanged
    // without touching PrintProtocol.
    showReport_ = [this](const report::Report& report) {
        ShowReportPreview(this, report, {.state = Qt::WindowMaximized});
    };

    auto* layout = new QGridLayout(this);
    // The table fills the left column over two rows, with the chart and the description stacked
    // beside it. The stretches give spare room to the right column and to the chart's row.
    layout->addWidget(BuildToolBar(), 0, 0, 1, 2);
    layout->addWidget(BuildTable(), 1, 0, 2, 1);
    layout->addWidget(BuildChart(), 1, 1);
    layout->addWidget(BuildDescription(), 2, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* save = NamedButton("SaveBitBtn", "Save", this);
    QPushButton* cancel = NamedButton("CancelBitBtn", "Cancel", this);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    // Button() finds these by object name, so the tool bar and the table with its clipboard
    // buttons must have been built before the loop below runs.
    const std::pair<const char*, void (TProtocolBuilderForm::*)()> actions[] = {
        {"AddStepSpeedButton", &TProtocolBuilderForm::AddStepSpeedButtonClick},
        {"InsertSpeedButton", &TProtocolBuilderForm::InsertSpeedButtonClick},
        {"EditSpeedButton", &TProtocolBuilderForm::EditSpeedButtonClick},
        {"RemStepSpeedButton", &TProtocolBuilderForm::RemStepSpeedButtonClick},
        {"ClearSpeedButton", &TProtocolBuilderForm::ClearSpeedButtonClick},
        {"IncrementalSpeedButton", &TProtocolBuilderForm::IncrementalSpeedButtonClick},
        {"RampSpeedButton", &TProtocolBuilderForm::RampSpeedButtonClick},
        {"ModeSpeedButton", &TProtocolBuilderForm::ModeSpeedButtonClick},
        {"printSpeedButton", &TProtocolBuilderForm::PrintProtocol},
        {"HelpSpeedButton", &TProtocolBuilderForm::HelpSpeedButtonClick},
        {"CutSpeedButton", &TProtocolBuilderForm::Cut1Click},
        {"CopySpeedButton", &TProtocolBuilderForm::Copy1Click},
        {"PasteSpeedButton", &TProtocolBuilderForm::PasteClick},
        {"SaveBitBtn", &TProtocolBuilderForm::SaveBitBtnClick},
    };
    for (const auto& [name, slot] : actions)
        connect(Button(name), &QPushButton::clicked, this, Guarded(this, slot));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            Guarded([this] { UpdateButtons(); }));

    TranslateTexts();
    // The steps and the mode must be in editor_ before RefreshProtocol, which takes the level
    // title, the axis and the table from there.
    if (protocol_) {
        name_->setText(ToQString(protocol_->Name));
        creator_->setText(ToQString(protocol_->Creator));
        info_->appendPlainText(ToQString(protocol_->AdditionalInfo));
        editor_.SetSteps(protocol_->Steps);
        editor_.SetMode(protocol_->Mode);
    }
    RefreshProtocol();
    // Comes last so that it has the final word on the buttons; from then on UpdateButtons returns
    // early in a read-only form and does not enable them again.
    if (readOnly_) DisableEditing();
}

QWidget* TProtocolBuilderForm::BuildToolBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName("ToolBar");
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (const ToolButton& b : kToolButtons) {
        QPushButton* button = NamedButton(b.name, b.text, bar);
        button->setToolTip(b.hint);
        button->setFlat(true);
        row->addWidget(button);
    }
    row->addStretch(1);
    return bar;
}

QWidget* TProtocolBuilderForm::BuildTable() {
    auto* box = new QGroupBox("Custom Protocol", this);
    box->setObjectName("CustomProtocolGroupBox");
    auto* grid = new QGridLayout(box);
    // Kept in a member because its text follows the mode, unlike the other column titles. It spans
    // both title rows since its unit is part of the text.
    powerLabel_ = NamedLabel("PowerLabel", "Power [W]", box);
    grid->addWidget(NamedLabel("TimeLabel", "Total Time", box), 0, 0);
    grid->addWidget(NamedLabel("StepTimeLabel", "Duration", box), 0, 1);
    grid->addWidget(powerLabel_, 0, 2, 2, 1);
    grid->addWidget(NamedLabel("Label1", "[mm:ss]", box), 1, 0);
    grid->addWidget(NamedLabel("Label2", "[mm:ss]", box), 1, 1);
    for (QLabel* title : box->findChildren<QLabel*>()) title->setAlignment(Qt::AlignCenter);

    grid_ = new QTableWidget(kStartRows, 3, box);
    grid_->setObjectName("ProtocolStringGrid");
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Whole rows in one unbroken block: RemoveRows and CopySelection describe a selection by its
    // first row and a count, which would not fit a selection with gaps.
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Cells cannot be typed into; changes go through the step dialogs and editor_, and the next
    // refresh replaces the items.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setWordWrap(false);
    grid_->setMinimumSize(210, 260);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->addWidget(grid_, 2, 0, 1, 3);

    auto* clip = new QHBoxLayout;
    for (const auto& [name, text] : {std::pair{"CutSpeedButton", "Cut"}, std::pair{"CopySpeedButton", "Copy"},
                                     std::pair{"PasteSpeedButton", "Paste"}})
        clip->addWidget(NamedButton(name, text, box));
    grid->addLayout(clip, 3, 0, 1, 3);

    auto* menu = new QMenu(grid_);
    menu->setObjectName("GridPopupMenu");
    const std::tuple<const char*, const char*, QKeySequence, void (TProtocolBuilderForm::*)()> items[] = {
        {"Cut1", "Cut", QKeySequence::Cut, &TProtocolBuilderForm::Cut1Click},
        {"Copy1", "Copy", QKeySequence::Copy, &TProtocolBuilderForm::Copy1Click},
        {"Paste", "Paste", QKeySequence::Paste, &TProtocolBuilderForm::PasteClick},
    };
    for (const auto& [name, text, keys, slot] : items) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        // The shortcuts work while the table itself has the focus, so Ctrl+C and Ctrl+V in the
        // text fields still act on their text. For that the action must also be added to grid_,
        // not just to the menu.
        action->setShortcutContext(Qt::WidgetShortcut);
        grid_->addAction(action);
        connect(action, &QAction::triggered, this, Guarded(this, slot));
    }
    // A scroll area reports the position relative to its viewport, so the viewport has to do the
    // mapping to the screen.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(grid_->viewport()->mapToGlobal(at)); });
    return box;
}

QWidget* TProtocolBuilderForm::BuildChart() {
    auto* box = new QGroupBox("Protocol Graph", this);
    box->setObjectName("GraphGroupBox");
    auto* layout = new QVBoxLayout(box);
    chart_ = new QChart;
    chart_->legend()->hide();
    series_ = new QLineSeries;
    series_->setObjectName("PowerForceSeries");
    QPen pen = series_->pen();
    pen.setWidth(2);
    series_->setPen(pen);
    // The series and both axes must belong to the chart before attachAxis can tie them together.
    // The chart then owns them, and the view owns the chart.
    chart_->addSeries(series_);
    bottomAxis_ = new QCategoryAxis;
    // Puts a label at its value instead of between two values. The axis itself runs in seconds;
    // FillChart supplies the minute labels.
    bottomAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    bottomAxis_->setTitleText("Time [min]");
    leftAxis_ = new QValueAxis;
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    series_->attachAxis(bottomAxis_);
    series_->attachAxis(leftAxis_);
    chartView_ = new QChartView(chart_, box);
    chartView_->setObjectName("ProtocolChart");
    chartView_->setMinimumSize(360, 220);
    ChartCursors::Instance().AttachToChart(chartView_);
    layout->addWidget(chartView_);
    return box;
}

QWidget* TProtocolBuilderForm::BuildDescription() {
    const ProtocolTextFields fields = ProtocolTextFields::Description(this);
    description_ = fields.box;
    name_ = fields.name;
    creator_ = fields.creator;
    info_ = fields.info;
    info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Enter would end the dialog in the edits and start a line the field cannot keep in the memo.
    auto* enter = new EnterKeyFilter(false, this);
    for (QWidget* w :
         {static_cast<QWidget*>(name_), static_cast<QWidget*>(creator_), static_cast<QWidget*>(info_)})
        w->installEventFilter(enter);
    return description_;
}

void TProtocolBuilderForm::TranslateTexts() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("ProtocolBuilderForm", "Caption"));
    for (const ToolButton& b : kToolButtons) TranslateControl("ProtocolBuilderForm", Button(b.name));
    for (const char* name :
         {"CutSpeedButton", "CopySpeedButton", "PasteSpeedButton", "SaveBitBtn", "CancelBitBtn"})
        TranslateControl("ProtocolBuilderForm", Button(name));
    for (QWidget* w : findChildren<QGroupBox*>()) TranslateControl("ProtocolBuilderForm", w);
    // powerLabel_ is left out because ApplyModeTexts sets its text from the mode; a fixed
    // translation here would name one unit for all modes.
    for (QLabel* label : findChildren<QLabel*>())
        if (label != powerLabel_) TranslateControl("ProtocolBuilderForm", label);
    const std::string bottom = TextCtrl::Instance().GetText("ProtocolBuilderForm", "_BottomAxisTitle");
    if (!bottom.empty()) bottomAxis_->setTitleText(ToQString(bottom));
}

// Titles the level column and the left axis alike and gives the axis its range for an empty
// protocol. RefreshProtocol calls this first and replaces the range once there are steps.
void TProtocolBuilderForm::ApplyModeTexts() {
    const int mode = ModeIndex(editor_.GetMode());
    std::string text = LevelTitle(mode);
    if (text.empty()) text = kModeDesignTexts[mode];
    powerLabel_->setText(ToQString(text));
    leftAxis_->setTitleText(ToQString(text));
    const AxisRange range = EmptyProtocolAxis(editor_.GetMode());
    leftAxis_->setRange(range.minimum, range.maximum);
}

// Rebuilds the table, the chart and the button states from editor_. It must follow a change of the
// steps or the mode. With no steps the table and the line stay blank and the axis keeps the range
// from ApplyModeTexts.
void TProtocolBuilderForm::RefreshProtocol() {
    ApplyModeTexts();
    // This drops the selection along with the items, so a handler that needs the selected rows
    // must read them before refreshing. The number of rows stays the same.
    grid_->clearContents();
    series_->clear();
    chartPoints_.clear();
    const ProtocolSteps steps = editor_.GetSteps();
    if (!steps.empty()) {
        if (const auto range = ProtocolAxis(steps, editor_.GetMode()))
            leftAxis_->setRange(range->minimum, range->maximum);
        else
            leftAxis_->applyNiceNumbers();

        const auto rows =
            ProtocolTableRows(steps, TextCtrl::Instance().GetText("ProtocolBuilderForm", "_Finish"));
        // The table grows to fit but is not shrunk here; a shorter protocol leaves blank rows
        // below it. ClearProtocol brings the count back to kStartRows.
        if (grid_->rowCount() < static_cast<int>(rows.size()))
            grid_->setRowCount(static_cast<int>(rows.size()));
        const QString start = ToQString(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_Start"));
        const QString finish = ToQString(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_Finish"));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < 3; ++c) {
                auto* item = new QTableWidgetItem(ToQString(rows[r][c]));
                item->setTextAlignment(Qt::AlignCenter);
                // Marks the start and finish cells in blue. Without the check for empty text, an
                // empty translation of either word would match the blank cells.
                if (!item->text().isEmpty() && (item->text() == start || item->text() == finish))
                    item->setForeground(ReadableOn(Qt::blue, grid_->palette().color(QPalette::Base)));
                grid_->setItem(r, c, item);
            }
        FillChart();
    }
    UpdateButtons();
}

// Draws the line from the chart points, each a pair of second and level, and fits both axes to it.
// RefreshProtocol calls it with at least one step present.
void TProtocolBuilderForm::FillChart() {
    chartPoints_ = ProtocolChartPoints(editor_.GetSteps(), editor_.GetMode());
    // Qt draws no stairs: each level is held to the next point's second. The
    // points go over at once: each append to a shown series lays its whole
    // line out again, so a long ramp's tens of thousands of steps took minutes.
    QList<QPointF> stairs;
    // Two entries per point: a corner at the old level and the new level itself. The points (0,
    // 50), (60, 100), (120, 80) become (0, 50), (60, 50), (60, 100), (120, 100), (120, 80), which
    // is 2 * 3 - 1 = 5 entries.
    stairs.reserve(2 * static_cast<qsizetype>(chartPoints_.size()));
    for (std::size_t i = 0; i < chartPoints_.size(); ++i) {
        if (i > 0) stairs.append(QPointF(chartPoints_[i].first, chartPoints_[i - 1].second));
        stairs.append(QPointF(chartPoints_[i].first, chartPoints_[i].second));
    }
    series_->replace(stairs);
    if (chartPoints_.empty()) return;
    // Without a prescribed axis the range comes from the levels. The margin of one on each side
    // keeps a protocol of a single level from giving a range of no height: a constant 5 yields 4
    // to 6 before rounding to nice numbers.
    if (!ProtocolAxis(editor_.GetSteps(), editor_.GetMode())) {
        double low = chartPoints_.front().second, high = low;
        for (const auto& p : chartPoints_) low = std::min(low, p.second), high = std::max(high, p.second);
        leftAxis_->setRange(low - 1, high + 1);
        leftAxis_->applyNiceNumbers();
    }
    // The time axis covers at least one minute: a protocol of 45 seconds is shown on 0 to 60, one
    // of 300 seconds on 0 to 300.
    bottomAxis_->setRange(0, std::max(chartPoints_.back().first, 60.0));
    minute_axis::KeepReadable(
        *chart_, *bottomAxis_,
        [](double seconds) {
            // The axis value is cut to whole seconds, so 90.7 is passed on as "90", and
            // ProtocolMinuteLabel turns that into the text shown.
            return ToQString(ProtocolMinuteLabel(std::to_string(static_cast<long long>(seconds))));
        },
        false);
}

// The topmost selected row, or the current row if none is selected, or -1 if there is neither. The
// minimum is searched for because selectedRows promises no order.
int TProtocolBuilderForm::FirstSelectedRow() const {
    const QModelIndexList rows = grid_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return grid_->currentRow();
    int first = rows.front().row();
    for (const QModelIndex& index : rows) first = std::min(first, index.row());
    return first;
}

// Falls back to the current row just as FirstSelectedRow does, so the two agree: either there is a
// row and a count of at least 1, or -1 and 0.
int TProtocolBuilderForm::SelectedRowCount() const {
    const int count = static_cast<int>(grid_->selectionModel()->selectedRows().size());
    return count == 0 && grid_->currentRow() >= 0 ? 1 : count;
}

void TProtocolBuilderForm::SelectRows(int first, int last) {
    grid_->clearSelection();
    // NoUpdate moves the current cell without touching the selection, which the next line then
    // sets to the full width of the three columns.
    grid_->setCurrentCell(first, 0, QItemSelectionModel::NoUpdate);
    grid_->setRangeSelected(QTableWidgetSelectionRange(first, 0, last, 2), true);
    UpdateButtons();
}

// Reduces the selection to its first row. With no row selected or current, FirstSelectedRow gives
// -1 and the table's first row is taken instead.
void TProtocolBuilderForm::CollapseSelection() {
    const int first = std::max(FirstSelectedRow(), 0);
    SelectRows(first, first);
}

// Runs on selection changes and at the end of a refresh, since the states depend on the number of
// steps as well as on the selected rows.
void TProtocolBuilderForm::UpdateButtons() {
    if (readOnly_) return;
    const BuilderButtons states =
        BuilderButtonStates(editor_.GetStepCount(), FirstSelectedRow(), SelectedRowCount());
    Button("ClearSpeedButton")->setEnabled(states.clear);
    Button("RemStepSpeedButton")->setEnabled(states.remove);
    Button("InsertSpeedButton")->setEnabled(states.insert);
    Button("EditSpeedButton")->setEnabled(states.edit);
}

// Empties editor_ but keeps its mode. The first row is selected after the refresh because the
// refresh drops the selection.
void TProtocolBuilderForm::ClearProtocol() {
    editor_.Clear();
    grid_->setRowCount(kStartRows);
    RefreshProtocol();
    SelectRows(0, 0);
}

void TProtocolBuilderForm::DisableEditing() {
    description_->setEnabled(false);
    for (const char* name :
         {"AddStepSpeedButton", "InsertSpeedButton", "EditSpeedButton", "RemStepSpeedButton",
          "ClearSpeedButton", "IncrementalSpeedButton", "RampSpeedButton", "ModeSpeedButton", "SaveBitBtn"})
        Button(name)->setEnabled(false);
}

// Shared by Add, Insert and Edit. The dialog works directly on `level` and `duration` through
// pointers, so their values on entry are what it starts from and `onOk` sees the result. `onOk`
// runs before the refresh, which makes its change visible at once.
void TProtocolBuilderForm::RunStepDialog(const std::string& caption, std::uint32_t& level,
                                         std::uint32_t& duration, const std::function<void()>& onOk) {
    const std::int32_t mode = editor_.GetMode();
    TAddStepForm dialog(this, &mode, &level, &duration);
    SetWindowCaption(&dialog, caption);
    if (runDialog_(dialog) == QDialog::Accepted) onOk();
    RefreshProtocol();
}

void TProtocolBuilderForm::AddStepSpeedButtonClick() {
    std::uint32_t level = 0, duration = 0;
    RunStepDialog("", level, duration, [&] {
        // A step without duration or with a level above kMostLevel is dropped without a message.
        // Position 0 is no row's position, as rows start at position 1; here it stands for the end
        // of the protocol.
        if (duration != 0 && level <= kMostLevel) editor_.InsertStep(duration, level, 0);
    });
}

void TProtocolBuilderForm::InsertSpeedButtonClick() {
    // Read before the dialog opens, because the refresh after it drops the selection. Row 2 gives
    // position 3.
    const int row = FirstSelectedRow();
    std::uint32_t level = 0, duration = 0;
    RunStepDialog(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_InsertStep"), level, duration, [&] {
        if (duration != 0 && level <= kMostLevel) editor_.InsertStep(duration, level, row + 1);
    });
}

void TProtocolBuilderForm::EditSpeedButtonClick() {
    const int position = FirstSelectedRow() + 1;
    std::uint32_t level = 0, duration = 0;
    // Loads the step's present values for the dialog to show. A row with no step behind it, such
    // as a blank one, ends the edit here.
    if (!editor_.GetStep(duration, level, position)) return;
    RunStepDialog(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_EditStep"), level, duration,
                  [&] { editor_.SetStep(duration, level, position); });
}

// Takes table rows, not editor positions: rows 2 to 4 arrive as first 2 and count 3 and go on as
// position 3 and count 3.
void TProtocolBuilderForm::RemoveRows(int first, int count) {
    editor_.RemoveSteps(first + 1, count);
    RefreshProtocol();
    CollapseSelection();
}

void TProtocolBuilderForm::RemStepSpeedButtonClick() { RemoveRows(FirstSelectedRow(), SelectedRowCount()); }

void TProtocolBuilderForm::ClearSpeedButtonClick() {
    if (UserPrompts::Instance().AskYesNo(
            TextCtrl::Instance().GetText("ProtocolBuilderForm", "_ClearProtocol"), true,
            PromptIcon::Question))
        ClearProtocol();
}

// True if the steps may be thrown away. An empty protocol has nothing to lose, so the user is not
// asked.
bool TProtocolBuilderForm::AskToReplaceSteps() {
    return editor_.IsEmpty() ||
           UserPrompts::Instance().AskYesNo(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_ProtClear"),
                                            true, PromptIcon::Question);
}

void TProtocolBuilderForm::IncrementalSpeedButtonClick() {
    const std::int32_t mode = editor_.GetMode();
    std::uint32_t interval = 0, initial = 0, increase = 0, length = 0;
    TCreateIncrementalForm dialog(this, &mode, &interval, &initial, &increase, &length);
    // The question comes after the dialog, so cancelling either one leaves the protocol as it was.
    if (runDialog_(dialog) != QDialog::Accepted || !AskToReplaceSteps()) return;
    ClearProtocol();
    // The order differs from that of the dialog's pointers: increase, interval, length, initial.
    // All four are plain integers, so a mix-up would still compile.
    editor_.GenerateIncremental(static_cast<int>(increase), static_cast<int>(interval),
                                static_cast<int>(length), static_cast<int>(initial));
    RefreshProtocol();
}

void TProtocolBuilderForm::RampSpeedButtonClick() {
    const std::int32_t mode = editor_.GetMode();
    std::uint32_t initial = 0, increase = 0, length = 0;
    TCreateRampForm dialog(this, &mode, &initial, &increase, &length);
    if (runDialog_(dialog) != QDialog::Accepted || !AskToReplaceSteps()) return;
    // Clears first so the ramp replaces the old steps and the table starts again from kStartRows;
    // the refresh below then shows the new steps.
    ClearProtocol();
    editor_.GenerateRamp(static_cast<int>(increase), static_cast<int>(length), static_cast<int>(initial));
    RefreshProtocol();
}

void TProtocolBuilderForm::ModeSpeedButtonClick() {
    int mode = editor_.GetMode();
    TProtocolModeForm dialog(this, &mode);
    // Choosing the present mode again changes nothing and must not cost the user the steps, so it
    // is sorted out before the question is asked.
    if (runDialog_(dialog) != QDialog::Accepted || mode == editor_.GetMode() || !AskToReplaceSteps()) return;
    // Must come before ClearProtocol, whose refresh takes the titles and the axis from the mode.
    // The steps are cleared because their levels are numbers in the old mode's unit.
    editor_.SetMode(mode);
    ClearProtocol();
}

// Checks for a name and at least one step, stores the edits and closes the form. If a check fails
// or the insert does, the form stays open with its contents intact.
void TProtocolBuilderForm::SaveBitBtnClick() {
    UserPrompts& prompts = UserPrompts::Instance();
    if (name_->text().isEmpty())
        return prompts.ShowInformation(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_EnterName"));
    if (editor_.IsEmpty())
        return prompts.ShowInformation(TextCtrl::Instance().GetText("ProtocolBuilderForm", "_EnterStep"));
    CIxoCustomProtocol own;
    CIxoCustomProtocol& record = protocol_ ? *protocol_ : own;
    // The edits go into a copy, so a failed insert leaves the caller's protocol untouched.
    // Starting from `record` carries over whatever the form does not edit; for a new protocol
    // `record` is the local `own`.
    CIxoCustomProtocol edited = record;
    edited.SetName(name_->text().toStdString());
    edited.SetCreator(creator_->text().toStdString());
    edited.SetAdditionalInfo(info_->toPlainText().toStdString());
    edited.SetMode(editor_.GetMode());
    edited.SetSteps(editor_.GetSteps());
    // A failed insert has shown its error; the user keeps the work and may try again.
    if (!data_.AddCustomProtocol(edited)) return;
    record = edited;
    accept();
}

// Copies the steps of the selected rows into clipboard_, not the system clipboard. The last row is
// inclusive: first 2 with a count of 3 means rows 2 to 4.
void TProtocolBuilderForm::CopySelection() {
    const int first = FirstSelectedRow();
    clipboard_ = StepsOfRows(editor_.GetSteps(), first, first + SelectedRowCount() - 1);
}

void TProtocolBuilderForm::Copy1Click() { CopySelection(); }

void TProtocolBuilderForm::Cut1Click() {
    // Both values are read up front and the copy is taken before the removal, which deletes the
    // steps from editor_ and resets the selection.
    const int first = FirstSelectedRow();
    const int count = SelectedRowCount();
    CopySelection();
    RemoveRows(first, count);
}

void TProtocolBuilderForm::PasteClick() {
    // Pastes at the first selected row, or at the top if there is none. The position moves on with
    // each step to keep the copied order: three steps pasted at row 2 go to positions 3, 4 and 5.
    int position = std::max(FirstSelectedRow(), 0) + 1;
    for (const auto& [duration, level] : clipboard_) editor_.InsertStep(duration, level, position++);
    RefreshProtocol();
}

void TProtocolBuilderForm::HelpSpeedButtonClick() {
    if (!OpenInProgramFolder(shell_, "Tesval Manual.pdf"))
        UserPrompts::Instance().ShowMessage(
            TextCtrl::Instance().GetText("ProtocolBuilderForm", "_ManualNotFound"));
}

// Takes the picture for the report on a white background and puts the chart's own brush back
// afterwards, so the form looks the same as before.
QPixmap TProtocolBuilderForm::ChartOnWhite() {
    const QBrush background = chart_->backgroundBrush();
    chart_->setBackgroundBrush(Qt::white);
    const QPixmap picture = chartView_->grab();
    chart_->setBackgroundBrush(background);
    return picture;
}

// Lays out one page with the texts and the table on the left and the chart on the right. Texts are
// taken from the fields and cells as they stand, so unsaved edits are printed too.
report::Report TProtocolBuilderForm::BuildReport() {
    TextCtrl& texts = TextCtrl::Instance();
    report::Report report("ProtocolReport");
    auto& parameters = report.Parameters();
    parameters["Caption"] = texts.GetText("ProtocolReport", "Caption");
    parameters["ProtocolBuilder"] = texts.GetText("ProtocolReport", "ProtocolBuilder");
    parameters["CreatorText"] = texts.GetText("ProtocolReport", "CreatorText");
    parameters["AdditionalInfoText"] = texts.GetText("ProtocolReport", "AdditionalInfoText");
    parameters["ProtocolText"] = texts.GetText("ProtocolReport", "ProtocolText");
    parameters["TotalTimeText"] = texts.GetText("ProtocolReport", "TotalTimeText");
    parameters["DurationText"] = texts.GetText("ProtocolReport", "DurationText");
    parameters["PowerWattText"] = texts.GetText("ProtocolReport", "PowerWattText");
    parameters["ProtocolName"] = name_->text().toStdString();
    parameters["Creator"] = creator_->text().toStdString();
    parameters["AdditionalInfo"] = info_->toPlainText().toStdString();

    report::Page& page = report.AddPage();
    constexpr double left = 20, width = 170;
    page.AddText({left, 15, width, 8}, parameters["Caption"], 14, true);
    // AddTextRows returns the height at which to go on, so the blocks below follow the rows above.
    // The additional text gets a box of 15, and the step of 18 leaves 3 free beneath it.
    double y = report::AddTextRows(
        page, left, 26, width, 6,
        {parameters["ProtocolBuilder"] + " " + parameters["ProtocolName"],
         parameters["CreatorText"] + " " + parameters["Creator"], parameters["AdditionalInfoText"]});
    page.AddText({left, y, width, 15}, parameters["AdditionalInfo"], 9).wrap = true;
    y += 18;
    page.AddText({left, y, width, 6}, parameters["ProtocolText"], 11, true);
    std::vector<std::vector<std::string>> rows{
        {parameters["TotalTimeText"], parameters["DurationText"], parameters["PowerWattText"]}};
    // Goes over the table's rows, blank ones included. Cells without an item have a null pointer
    // and become empty strings.
    for (int r = 0; r < grid_->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < 3; ++c)
            cells.push_back(grid_->item(r, c) ? grid_->item(r, c)->text().toStdString() : "");
        rows.push_back(std::move(cells));
    }
    // Three columns of 25 starting at 20 end at 95. The chart picture starts at 100 and is 90
    // wide, so it clears the table and ends at 190, level with the text's right edge at 20 + 170.
    y = report::AddTable(page, {left, y + 7, {25, 25, 25}, 4.5, 8}, rows);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A picture that cannot be encoded ends the report by an exception, which PrintProtocol turns
    // into a message.
    if (!ChartOnWhite().save(&buffer, "PNG"))
        throw std::runtime_error("The protocol chart could not be drawn.");
    page.AddImage({left + 80, 70, 90, 65}, std::vector<std::uint8_t>(png.begin(), png.end()));
    return report;
}

// Covers both building and showing the report: a standard exception from either ends in one
// message, and the form stays open.
void TProtocolBuilderForm::PrintProtocol() {
    try {
        showReport_(BuildReport());
    } catch (const std::exception&) {
        UserPrompts::Instance().ShowMessage("An error occurred while creating the report.");
    }
}
