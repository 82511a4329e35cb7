/*
 * Builds the guided WHO window around a script that runs the test. The constructor lays out the
 * controls and registers the two entries with the base window, while the script itself comes into
 * being only in Prepare, after the settings dialog has had its chance to change the person. From
 * then on the script drives the window through its view methods, and typed workloads go back to it
 * to be turned into a pendulum force. The power limits for men and women are loaded beforehand, so
 * the required order is LoadLimits, construction, Prepare, exec.
 */
#include "guided/ui/TesvalR20WhoTestForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "base/DateTime.h"
#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "base/ui/Translate.h"
#include "base/ui/WrappedLabelHeight.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/TestKind.h"
#include "guided/ui/GuidedEntryEdit.h"

// Slot 0 takes the men's limits and slot 1 the women's, the order in which the constructor expects
// them. Loading stops at the first file that fails, so when both are missing the message names
// only the men's file.
std::optional<std::pair<WhoPowerLimits, WhoPowerLimits>> TTesvalR20WhoTestForm::LoadLimits(
    const std::string& folder) {
    std::optional<WhoPowerLimits> files[2];
    for (bool man : {true, false}) {
        files[man ? 0 : 1] = WhoPowerLimits::Load(folder, man);
        if (files[man ? 0 : 1]) continue;
        UserPrompts::Instance().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_PowerLimitsMissing"),
                       {Paths::Join(folder, WhoPowerLimits::FileName(man))}),
            UiServices::kApplicationTitle);
        return std::nullopt;
    }
    return std::pair{*files[0], *files[1]};
}

// Leaves script_ null. Whatever can run before Prepare, such as the text handler at the end,
// therefore has to test it first.
TTesvalR20WhoTestForm::TTesvalR20WhoTestForm(WindowContext& context, WhoPowerLimits menLimits,
                                             WhoPowerLimits womenLimits, CIxoTimer::Clock clock,
                                             std::string pictureFolder)
    : TTesvalR20BaseTestForm(context, std::move(clock), std::move(pictureFolder)),
      menLimits_(menLimits),
      womenLimits_(womenLimits) {
    setObjectName("TesvalR20WhoTestForm");
    TestInfoGroupBox = new QGroupBox(this);
    TestInfoGroupBox->setObjectName("TestInfoGroupBox");
    auto* info = new QGridLayout(TestInfoGroupBox);
    const char* wattLabels[] = {"FirstLevelWattsLabel", "SecondLevelWattsLabel", "ThirdLevelWattsLabel"};
    const char* hrLabels[] = {"FirstLevelHRLabel", "SecondLevelHRLabel", "ThirdLevelHRLabel"};
    const char* powerEdits[] = {"TheFirstPowerRangeEdit", "TheSecondPowerRangeEdit",
                                "TheThirdPowerRangeEdit"};
    const char* hrEdits[] = {"TheFirstHRRangeEdit", "TheSecondHRRangeEdit", "TheThirdHRRangeEdit"};
    for (int level = 0; level < 3; ++level) {
        auto* watts = new QLabel(TestInfoGroupBox);
        watts->setObjectName(wattLabels[level]);
        auto* hr = new QLabel(TestInfoGroupBox);
        hr->setObjectName(hrLabels[level]);
        // Long captions take a second line rather than widen the window.
        KeepWrappedTextWhole(watts);
        KeepWrappedTextWhole(hr);
        // A level takes two rows of the grid, power above heart rate: level 0 uses rows 0 and 1,
        // level 2 uses rows 4 and 5.
        PowerRangeEdits[level] = AddValueRow(info, 2 * level, watts, "");
        PowerRangeEdits[level]->setObjectName(powerEdits[level]);
        HRRangeEdits[level] = AddValueRow(info, 2 * level + 1, hr, "");
        HRRangeEdits[level]->setObjectName(hrEdits[level]);
        for (QWidget* w : {static_cast<QWidget*>(watts), static_cast<QWidget*>(hr)})
            TranslateControl("TesvalR20WhoTestForm", w);
        PowerRangeEdits[level]->setEnabled(false);
        HRRangeEdits[level]->setEnabled(false);
    }

    PedalingSpeedLabel = new QLabel(this);
    PedalingSpeedLabel->setObjectName("PedalingSpeedLabel");
    PendelForceLabel = new QLabel(this);
    PendelForceLabel->setObjectName("PendelForceLabel");
    WorkloadLabel = new QLabel(this);
    WorkloadLabel->setObjectName("WorkloadLabel");
    HeartRateLabel = new QLabel(this);
    HeartRateLabel->setObjectName("HeartRateLabel");
    auto* values = new QGridLayout;
    // SpeedEdit and SelectedWorkloadEdit come from the base window; here they are only given their
    // place beside this window's labels.
    values->addWidget(PedalingSpeedLabel, 0, 0);
    values->addWidget(SpeedEdit, 0, 1);
    values->addWidget(PendelForceLabel, 1, 0);
    values->addWidget(SelectedWorkloadEdit, 1, 1);
    // AddEntryPanel sets WorkloadEdit through its reference parameter, so the edit may be named or
    // connected only after this call. The same holds for RateEdit below.
    EnterWorkloadPanel = AddEntryPanel(GuidedEntry::Workload, WorkloadLabel, WorkloadEdit);
    EnterWorkloadPanel->setObjectName("EnterWorkloadPanel");
    WorkloadEdit->setObjectName("WorkloadEdit");
    EnterRatePanel = AddEntryPanel(GuidedEntry::HeartRate, HeartRateLabel, RateEdit);
    EnterRatePanel->setObjectName("EnterRatePanel");
    RateEdit->setObjectName("RateEdit");
    auto* entries = new QVBoxLayout;
    entries->addWidget(EnterWorkloadPanel);
    entries->addWidget(EnterRatePanel);

    // InfoStringGrid is null until AddGrid has run, which is why the scroll bar settings and the
    // side area come after it. The three given texts fill the first column, one for each level.
    AddGrid(3, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_Minute"),
            TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_WorkloadKp"),
            TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_HeartRate"),
            {" 1 -   4", " 4 -   8", " 8 - 12"});
    InfoStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InfoStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    ScriptArea()->addWidget(TestInfoGroupBox);
    ScriptArea()->addLayout(values);
    ScriptArea()->addLayout(entries);
    SideArea()->addWidget(InfoStringGrid, 1);
    ScriptArea()->addStretch(1);
    for (QWidget* control : std::initializer_list<QWidget*>{TestInfoGroupBox, PedalingSpeedLabel,
                                                            PendelForceLabel, WorkloadLabel, HeartRateLabel})
        TranslateControl("TesvalR20WhoTestForm", control);
    // Typing updates the force display at once, before the entry is confirmed. Changes made while
    // the entry is disabled are ignored, and so are those that come before the script exists.
    connect(WorkloadEdit->Edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (script_ && WorkloadEdit->isEnabled()) ShowForce(script_->ForceOfTyped(text.toStdString()));
    });
}

TTesvalR20WhoTestForm::~TTesvalR20WhoTestForm() = default;

// Must run once before the window is shown. The settings dialog comes first because the script is
// handed the window's person and settings as they stand at this moment; built earlier, it would
// start from the weight before the dialog.
void TTesvalR20WhoTestForm::Prepare(double today) {
    RunTestSettings();
    script_ = std::make_unique<GuidedWhoScript>(*this, *GetDataManager(), WindowPerson(), ScriptSettings(),
                                                menLimits_, womenLimits_, today);
    script_->ShowTestInfo();
}

void TTesvalR20WhoTestForm::ShowLevelHints(const std::array<std::string, 3>& power,
                                           const std::array<std::string, 3>& heartRate) {
    for (size_t i = 0; i < 3; ++i) {
        PowerRangeEdits[i]->setText(QString::fromStdString(power[i]));
        HRRangeEdits[i]->setText(QString::fromStdString(heartRate[i]));
    }
}

std::string TTesvalR20WhoTestForm::CaptionFormat() const {
    return TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "Caption");
}

// Needs the script, so it may be called only after Prepare; the test id is the one the script
// reports for its stored test.
void TTesvalR20WhoTestForm::Analyze() { OpenAnalysis(TestKind::WHO, script_->StoredTestId()); }

// Both refusals return Rejected before a window is built, so the caller can't tell them from a
// window that was closed without success. The window lives on the stack and is gone when exec
// returns.
int RunR20WhoTestWindow(WindowContext& context) {
    if (!context.person) return QDialog::Rejected;
    const auto limits = TTesvalR20WhoTestForm::LoadLimits(Paths::ProgramFolder());
    if (!limits) return QDialog::Rejected;
    TTesvalR20WhoTestForm window(context, limits->first, limits->second);
    window.Prepare(DateTime::Now());
    return window.exec();
}
