/*
 * Edits one incremental protocol, draws its course and stores it. The constructor builds the
 * controls with the defaults of a new protocol, connects them and then loads the given protocol
 * over them. A user's change to a workload, a duration or a phase ends in DrawProtocolChart, which
 * reads the controls afresh, so the controls themselves hold the state. `edited_` is the
 * exception: it decides whether Save updates or adds, and it supplies the values that no control
 * shows. Values set by code are mostly put in behind signal blockers, so that one handler does not
 * undo or repeat another's work.
 */
#include "exercise/protocols/ui/RampCreatorForm.h"

#include <QChart>
#include <algorithm>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include "base/ui/AxisTicks.h"
#include "base/ui/ChartKit.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/protocols/RampEditorRules.h"
#include "exercise/protocols/ui/ProtocolTextFields.h"

namespace {

// An index other than 1 or 2, including -1 for no selection, falls back to the first row, so the
// table is never read out of range.
const RampModeLimits& LimitsOf(int modeIndex) {
    return kRampModeLimits[modeIndex >= 1 && modeIndex <= 2 ? modeIndex : 0];
}

std::string LeftAxisTitleOf(int modeIndex) {
    TextCtrl& texts = TextCtrl::Instance();
    switch (modeIndex) {
        case 1: return texts.GetText("RampCreatorForm", "_WorkloadKpm");
        case 2: return texts.GetText("RampCreatorForm", "_ForceN");
        default: return texts.GetText("RampCreatorForm", "_PowerW");
    }
}

}  // namespace

TRampCreatorForm::TRampCreatorForm(QWidget* parent, const CIxoRampProtocol* protocol, CIxoBDataManager& data)
    : QDialog(parent), data_(data) {
    setObjectName("RampCreatorForm");
    setWindowTitle("Create Incremental Protocol");
    // With CustomizeWindowHint only the hints named here apply, so the title bar has no close
    // button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The dialog works on its own copy; without a protocol `edited_` stays empty, which marks a
    // new one.
    if (protocol) edited_ = *protocol;

    auto* layout = new QGridLayout(this);
    layout->addWidget(BuildDescription(), 0, 0);
    // The protocol box spans rows 1 and 2 and the chart rows 0 and 1, so the information box sits
    // under the chart, beside the lower part of the protocol box.
    layout->addWidget(BuildProtocol(), 1, 0, 2, 1);
    layout->addWidget(BuildChart(), 0, 1, 2, 1);
    layout->addWidget(BuildInformation(), 2, 1);
    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton("Save", this);
    save_->setObjectName("SaveBitBtn");
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("CancelBitBtn");
    for (QPushButton* b : {save_, cancel_}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a field would
        // then press one of them.
        b->setAutoDefault(false);
        b->setMinimumWidth(75);
    }
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(save_, &QPushButton::clicked, this, &TRampCreatorForm::SaveBitBtnClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(mode_, &RadioGroup::ItemIndexChanged, this, &TRampCreatorForm::ModeRadioGroupClick);
    // clicked comes from the user only, not from setChecked, so Load has to call
    // PhaseCheckBoxClick itself.
    connect(warmup_, &QCheckBox::clicked, this,
            [this] { PhaseCheckBoxClick(warmup_, warmupWorkload_, warmupTime_); });
    connect(cooldown_, &QCheckBox::clicked, this,
            [this] { PhaseCheckBoxClick(cooldown_, cooldownWorkload_, cooldownTime_); });
    connect(includesWeight_, &QCheckBox::clicked, this, &TRampCreatorForm::DrawProtocolChart);
    for (QSpinBox* workload : {warmupWorkload_, startWorkload_, stepIncrease_, cooldownWorkload_})
        connect(workload, &QSpinBox::valueChanged, this, &TRampCreatorForm::DrawProtocolChart);
    // The loop takes the addresses of the members, not of copies, because the lambda keeps the
    // pointer for as long as the dialog lives. Minutes have their own handler since they can
    // change the seconds next to them; seconds only need a new drawing.
    for (const Duration* phase : {&warmupTime_, &stepTime_, &cooldownTime_}) {
        connect(phase->minutes, &QSpinBox::valueChanged, this, [this, phase] { MinutesChangedByUser(*phase); });
        connect(phase->seconds, &QSpinBox::valueChanged, this, &TRampCreatorForm::DrawProtocolChart);
    }

    if (edited_) Load(*edited_);
    DrawProtocolChart();
    // Comes after Load, because the title of the left axis depends on the mode that Load selected.
    TranslateTexts();
}

QWidget* TRampCreatorForm::BuildDescription() {
    const ProtocolTextFields fields = ProtocolTextFields::Description(this);
    QGroupBox* box = fields.box;
    QGridLayout* grid = fields.grid;
    name_ = fields.name;
    creator_ = fields.creator;
    info_ = fields.info;
    // The group is hidden and disabled but still holds the protocol's mode: Load sets it, and the
    // limits, the axis title and FromControls read it.
    mode_ = new RadioGroup("ModeRadioGroup", "Mode", {"Power [Watt]", "Power [kpm/min]", "Force [N]"}, box);
    mode_->SetItemIndex(0);
    mode_->setEnabled(false);
    mode_->hide();
    // ProtocolTextFields takes rows 0 to 3 of this grid, so row 4 is the first free one.
    grid->addWidget(mode_, 4, 0, 1, 2);
    return box;
}

QSpinBox* TRampCreatorForm::WorkloadField(const char* name, int maximum, int value) {
    auto* field = new QSpinBox(this);
    field->setObjectName(name);
    // The range goes in before the value: a QSpinBox starts with a maximum of 99 and would cut a
    // larger default.
    field->setRange(0, maximum);
    field->setSingleStep(5);
    field->setValue(value);
    // A typed value beyond the limits becomes the nearest limit when the field loses the focus.
    field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Without keyboard tracking valueChanged waits until the entry is finished, so typing 120
    // draws the chart once and not for 1 and 12 as well.
    field->setKeyboardTracking(false);
    return field;
}

// A phase starts at 1 minute and 0 seconds, that is 60 seconds. The boxes are first made children
// of the dialog and move to their group box when a layout takes them in.
TRampCreatorForm::Duration TRampCreatorForm::DurationFields(const char* minutesName, const char* secondsName) {
    Duration phase{new QSpinBox(this), new QSpinBox(this)};
    phase.minutes->setObjectName(minutesName);
    phase.minutes->setRange(0, 999);
    phase.minutes->setValue(1);
    phase.seconds->setObjectName(secondsName);
    phase.seconds->setRange(0, 59);
    // Durations change through the arrows only.
    for (QSpinBox* field : {phase.minutes, phase.seconds}) {
        // The text part of a spin box is a child QLineEdit; making only that read-only blocks
        // typing while the arrows still work.
        if (auto* text = field->findChild<QLineEdit*>()) text->setReadOnly(true);
        field->setMinimumWidth(48);
    }
    return phase;
}

QWidget* TRampCreatorForm::BuildProtocol() {
    auto* box = new QGroupBox("Ramp Protocol", this);
    box->setObjectName("RampProtocolGroupBox");
    auto* rows = new QVBoxLayout(box);
    // Lays out one phase. A null title leaves out the check box, and a null time leaves out the
    // duration, as for the start workload. The labels share the names WorkloadLabel and
    // DurationLabel in each row, and TranslateTexts finds them by these names.
    const auto phaseRow = [&](QWidget* title, QSpinBox* workload, const Duration* time, QWidget* parent) {
        auto* row = new QHBoxLayout;
        if (title) row->addWidget(title);
        row->addWidget(NamedLabel("WorkloadLabel", "Workload", parent));
        row->addWidget(workload);
        if (time) {
            row->addSpacing(8);
            row->addWidget(NamedLabel("DurationLabel", "Duration", parent));
            row->addWidget(new QLabel("Min:", parent));
            row->addWidget(time->minutes);
            row->addWidget(new QLabel("Sec:", parent));
            row->addWidget(time->seconds);
        }
        row->addStretch(1);
        return row;
    };

    warmup_ = new QCheckBox("Warmup", box);
    warmup_->setObjectName("WarmupCheckBox");
    warmup_->setChecked(true);
    warmupWorkload_ = WorkloadField("WarmupWorkloadCSpinEdit", 700, 25);
    warmupTime_ = DurationFields("WMinUpDown", "WSecUpDown");
    rows->addLayout(phaseRow(warmup_, warmupWorkload_, &warmupTime_, box));

    auto* start = new QGroupBox("Start Workload", box);
    start->setObjectName("StartWorkloadGroupBox");
    startWorkload_ = WorkloadField("StartWorkloadCSpinEdit", 700, 35);
    auto* startRows = new QVBoxLayout(start);
    startRows->addLayout(phaseRow(nullptr, startWorkload_, nullptr, start));
    includesWeight_ = new QCheckBox("Includes Person Weight", start);
    includesWeight_->setObjectName("IncludesPersonWeightCheckBox");
    // Although hidden, the box keeps the loaded setting: it counts in the chart, and FromControls
    // writes it back, so saving does not lose it.
    includesWeight_->hide();
    startRows->addWidget(includesWeight_);
    rows->addWidget(start);

    auto* steps = new QGroupBox("Steps", box);
    steps->setObjectName("StepsGroupBox");
    stepIncrease_ = WorkloadField("StepIncreaseCSpinEdit", 700, 10);
    stepIncrease_->setMinimum(5);
    stepTime_ = DurationFields("SMinUpDown", "SSecUpDown");
    auto* stepRows = new QVBoxLayout(steps);
    stepRows->addLayout(phaseRow(nullptr, stepIncrease_, &stepTime_, steps));
    rows->addWidget(steps);

    cooldown_ = new QCheckBox("Cooldown", box);
    cooldown_->setObjectName("CooldownCheckBox");
    cooldown_->setChecked(true);
    cooldownWorkload_ = WorkloadField("CooldownWorkloadCSpinEdit", 700, 25);
    cooldownTime_ = DurationFields("CMinUpDown", "CSecUpDown");
    rows->addLayout(phaseRow(cooldown_, cooldownWorkload_, &cooldownTime_, box));
    return box;
}

QWidget* TRampCreatorForm::BuildChart() {
    auto* box = new QGroupBox("Protocol Graph (duration may vary)", this);
    box->setObjectName("GraphGroupBox");
    chart_ = new QChart;
    chart_->legend()->hide();
    series_ = new QLineSeries(chart_);
    series_->setObjectName("PowerForceSeries");
    chart_->addSeries(series_);
    bottomAxis_ = new QValueAxis(chart_);
    bottomAxis_->setTitleText("Time [min]");
    bottomAxis_->setLabelFormat("%d");
    // Qt's default five ticks quarter the length, off the minutes for most lengths.
    chart_kit::SetTickStep(*bottomAxis_, 1);
    leftAxis_ = new QValueAxis(chart_);
    leftAxis_->setTitleText("Power [W]");
    // 770 is the fields' maximum of 700 plus a tenth, the same margin that ModeRadioGroupClick
    // leaves above its limits.
    leftAxis_->setRange(0, 770);
    leftAxis_->setLabelFormat("%d");
    leftAxis_->setTickType(QValueAxis::TicksDynamic);
    leftAxis_->setTickAnchor(0);
    leftAxis_->setTickInterval(100);
    chart_->addAxis(bottomAxis_, Qt::AlignBottom);
    chart_->addAxis(leftAxis_, Qt::AlignLeft);
    // A series can be attached only once it and the axis are both in the chart, so this follows
    // addSeries and addAxis.
    series_->attachAxis(bottomAxis_);
    series_->attachAxis(leftAxis_);
    axis_ticks::KeepLabelsReadable(chart_);
    auto* view = new QChartView(chart_, box);
    view->setObjectName("ProtocolChart");
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(320, 260);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(view);
    return box;
}

QWidget* TRampCreatorForm::BuildInformation() {
    auto* box = new QGroupBox("Information", this);
    box->setObjectName("InformationGroupBox");
    auto* layout = new QVBoxLayout(box);
    // Each label gets an object name, because TranslateTexts looks the three up by it to replace
    // the English text.
    const std::pair<const char*, const char*> lines[] = {
        {"Info1Label", "Warmup and cooldown periods are optional."},
        {"Info2Label", "The test will end when it is terminated by the supervisor."},
        {"Info3Label", "Person weight can be added to the initial workload when the ramp steps begin."}};
    for (const auto& [name, text] : lines) {
        QLabel* label = NamedLabel(name, text, box);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return box;
}

void TRampCreatorForm::TranslateTexts() {
    TextCtrl& texts = TextCtrl::Instance();
    SetWindowCaption(this, texts.GetText("RampCreatorForm", "Caption"));
    // The names double as object names and as text keys. A name with no widget is passed over.
    for (const char* name :
         {"ProtocolDescrGroupBox", "AdditInfoLabel", "CreatorLabel", "NameLabel", "ModeRadioGroup",
          "RampProtocolGroupBox", "WarmupCheckBox", "IncludesPersonWeightCheckBox", "StartWorkloadGroupBox",
          "StepsGroupBox", "CooldownCheckBox", "InformationGroupBox", "Info1Label", "Info2Label", "Info3Label",
          "SaveBitBtn", "CancelBitBtn", "GraphGroupBox"})
        if (auto* control = findChild<QWidget*>(name)) TranslateControl("RampCreatorForm", control);
    const QString workload = ToQString(texts.GetText("RampCreatorForm", "Workload"));
    const QString duration = ToQString(texts.GetText("RampCreatorForm", "Duration"));
    // Several labels share one name and one text, so they are handled in a loop; an empty
    // translation keeps the English word.
    for (QLabel* label : findChildren<QLabel*>("WorkloadLabel"))
        if (!workload.isEmpty()) label->setText(workload);
    for (QLabel* label : findChildren<QLabel*>("DurationLabel"))
        if (!duration.isEmpty()) label->setText(duration);
    bottomAxis_->setTitleText(ToQString(texts.GetText("RampCreatorForm", "_BottomAxisTitle")));
    // A kpm/min or force protocol keeps its unit's title.
    leftAxis_->setTitleText(ToQString(mode_->ItemIndex() >= 1
                                          ? LeftAxisTitleOf(mode_->ItemIndex())
                                          : texts.GetText("RampCreatorForm", "_LeftAxisTitle")));
    const int selected = mode_->ItemIndex();
    // SetItems replaces the items, so the selection is read before and restored after. Without the
    // blocker the change could reach ModeRadioGroupClick, which would overwrite the loaded
    // workloads with the defaults of the mode.
    const QSignalBlocker keepSelection(mode_);
    mode_->SetItems({ToQString(texts.GetText("RampCreatorForm", "ModeRadioGroup0")),
                     ToQString(texts.GetText("RampCreatorForm", "ModeRadioGroup1")),
                     ToQString(texts.GetText("RampCreatorForm", "ModeRadioGroup2"))});
    mode_->SetItemIndex(selected);
}

// Gives the four workloads the range, step and defaults of the selected mode, so earlier workloads
// are lost; durations and check marks stay.
void TRampCreatorForm::ModeRadioGroupClick() {
    const int index = mode_->ItemIndex();
    const RampModeLimits& limits = LimitsOf(index);
    // With the fields silent, the chart is drawn once at the end rather than after each field,
    // when some would still hold values of the old mode.
    const QSignalBlocker warmup(warmupWorkload_), start(startWorkload_), step(stepIncrease_),
        cooldown(cooldownWorkload_);
    // The start workload is one step above the warmup. The constructor's defaults follow the same
    // rule: 25 plus 10 gives 35.
    const std::pair<QSpinBox*, int> fields[] = {{warmupWorkload_, limits.warmup},
                                                {startWorkload_, limits.warmup + limits.stepIncrease},
                                                {stepIncrease_, limits.stepIncrease},
                                                {cooldownWorkload_, limits.cooldown}};
    for (const auto& [field, value] : fields) {
        // The range must change before the value, or a default above the old maximum would be cut
        // to it.
        field->setRange(0, limits.maximum);
        field->setSingleStep(limits.increment);
        field->setValue(value);
    }
    leftAxis_->setTitleText(ToQString(LeftAxisTitleOf(index)));
    leftAxis_->setRange(0, limits.maximum * 1.1);
    // A seventh of the maximum is the tick step: a maximum of 700 gives 100, the interval
    // BuildChart starts with.
    axis_ticks::SetDesignedStep(*chart_, *leftAxis_, limits.maximum / 7.0);
    DrawProtocolChart();
}

// Reads the controls afresh on each call and leaves the course itself to RampChartPoints, which
// returns pairs of minutes and workload.
void TRampCreatorForm::DrawProtocolChart() {
    RampChartInput in;
    in.warmup = warmup_->isChecked();
    in.warmupWorkload = warmupWorkload_->value();
    in.warmupSeconds = warmupTime_.Seconds();
    in.start = startWorkload_->value();
    // The person's weight is not known here, so the example weight of the mode stands in for it.
    // It changes only the drawing; the stored start workload does not include it.
    if (includesWeight_->isChecked() && mode_->ItemIndex() >= 0) in.start += LimitsOf(mode_->ItemIndex()).weightExample;
    in.stepSeconds = stepTime_.Seconds();
    in.stepIncrease = stepIncrease_->value();
    in.stepIncreaseMaximum = stepIncrease_->maximum();
    in.cooldown = cooldown_->isChecked();
    in.cooldownWorkload = cooldownWorkload_->value();
    in.cooldownSeconds = cooldownTime_.Seconds();
    QList<QPointF> points;
    for (const auto& [minutes, workload] : RampChartPoints(in)) points.append(QPointF(minutes, workload));
    // replace swaps the whole list in one step, so the series signals once and not for each point.
    series_->replace(points);
    // The last point marks the end of the course. The axis is at least one minute long, so an
    // empty list or a course of 0.5 minutes gives 0 to 1, and one of 12.5 minutes gives 0 to 12.5.
    bottomAxis_->setRange(0, std::max(1.0, points.isEmpty() ? 1.0 : points.back().x()));
}

// The permitted seconds depend on the minutes, so SecondsAfterMinuteChange supplies a new minimum
// and a new value for the seconds box.
void TRampCreatorForm::MinutesChangedByUser(const Duration& phase) {
    const SecondsField seconds = SecondsAfterMinuteChange(phase.minutes->value(), phase.seconds->value());
    {
        // setMinimum can change the value by itself, so both calls are silenced. The block ends
        // before the drawing, which then happens once with the final seconds.
        const QSignalBlocker quiet(phase.seconds);
        phase.seconds->setMinimum(seconds.minimum);
        phase.seconds->setValue(seconds.value);
    }
    DrawProtocolChart();
}

// Unchecking only disables the fields and keeps their numbers, so checking the phase again brings
// the same values back.
void TRampCreatorForm::PhaseCheckBoxClick(QCheckBox* box, QSpinBox* workload, const Duration& phase) {
    for (QWidget* field : std::initializer_list<QWidget*>{workload, phase.minutes, phase.seconds})
        field->setEnabled(box->isChecked());
    DrawProtocolChart();
}

// Splits a length in seconds over the two boxes: 150 becomes 2 minutes and 30 seconds. The
// blockers keep MinutesChangedByUser from altering the seconds between the two calls.
void TRampCreatorForm::SetDuration(const Duration& phase, int seconds) {
    const QSignalBlocker minutes(phase.minutes), secs(phase.seconds);
    phase.minutes->setValue(seconds / 60);
    phase.seconds->setValue(seconds % 60);
}

void TRampCreatorForm::Load(const CIxoRampProtocol& p) {
    const int shownMode = mode_->ItemIndex();
    // The mode comes first, because ModeRadioGroupClick sets new ranges and overwrites the
    // workloads. Done later, it would replace the loaded values with defaults.
    mode_->SetItemIndex(p.Mode);
    if (mode_->ItemIndex() != shownMode) ModeRadioGroupClick();  // a Mode of 1 or 2 brings its limits
    // Each setValue would otherwise redraw a chart made half of old and half of loaded values.
    const QSignalBlocker w(warmupWorkload_), s(startWorkload_), i(stepIncrease_), c(cooldownWorkload_);
    warmup_->setChecked(p.Warmup);
    warmupWorkload_->setValue(p.WarmupWorkload);
    SetDuration(warmupTime_, p.WarmupDuration);
    startWorkload_->setValue(p.StartWorkload);
    includesWeight_->setChecked(p.StartWorkloadIncludesWeight);
    stepIncrease_->setValue(p.StepWorkload);
    SetDuration(stepTime_, p.StepDuration);
    cooldown_->setChecked(p.Cooldown);
    cooldownWorkload_->setValue(p.CooldownWorkload);
    SetDuration(cooldownTime_, p.CooldownDuration);
    name_->setText(ToQString(p.Name));
    creator_->setText(ToQString(p.Creator));
    info_->setPlainText(ToQString(p.AdditionalInfo));
    // setChecked does not emit clicked, so the fields of both phases are enabled or disabled here
    // to match the loaded check marks.
    PhaseCheckBoxClick(warmup_, warmupWorkload_, warmupTime_);
    PhaseCheckBoxClick(cooldown_, cooldownWorkload_, cooldownTime_);
}

CIxoRampProtocol TRampCreatorForm::FromControls() const {
    // Starts from the loaded protocol, so values without a control survive an edit; a new protocol
    // starts from the defaults.
    CIxoRampProtocol p = edited_.value_or(CIxoRampProtocol{});
    // A peer's Mode that no item shows is kept.
    if (mode_->ItemIndex() >= 0 || !edited_) p.Mode = std::max(mode_->ItemIndex(), 0);
    // A new protocol stores an unchecked phase as 0 / 0; an edited one keeps what its fields show.
    const bool keepUnchecked = edited_.has_value();
    p.Warmup = warmup_->isChecked();
    // The condition reads as (checked or edited) ? value : 0. With the warmup unchecked at 25 and
    // 60 seconds, a new protocol stores 0 and 0, while an edited one stores 25 and 60.
    p.WarmupWorkload = p.Warmup || keepUnchecked ? warmupWorkload_->value() : 0;
    p.WarmupDuration = p.Warmup || keepUnchecked ? warmupTime_.Seconds() : 0;
    p.StartWorkload = startWorkload_->value();
    p.StartWorkloadIncludesWeight = includesWeight_->isChecked();
    p.StepWorkload = stepIncrease_->value();
    p.StepDuration = stepTime_.Seconds();
    p.Cooldown = cooldown_->isChecked();
    p.CooldownWorkload = p.Cooldown || keepUnchecked ? cooldownWorkload_->value() : 0;
    p.CooldownDuration = p.Cooldown || keepUnchecked ? cooldownTime_.Seconds() : 0;
    p.Name = name_->text().toStdString();
    p.Creator = creator_->text().toStdString();
    p.AdditionalInfo = info_->toPlainText().toStdString();
    return p;
}

// Updates the protocol if one was loaded and adds a new one if not. The dialog closes only when
// the row was stored; after a failure it stays open with the entries intact.
void TRampCreatorForm::SaveBitBtnClick() {
    CIxoRampProtocol p = FromControls();
    // The data manager shows SQLite's reason when the row cannot be written.
    const bool stored = edited_ ? data_.UpdateRampProtocol(p) : data_.AddRampProtocol(p);
    if (stored) accept();
}
