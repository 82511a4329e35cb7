/*
 * Lays out the Åstrand test's controls on the shared guided window and links the workload choice
 * to the script. The constructor only builds and translates the widgets; Prepare then runs the
 * settings dialog and creates the script, which drives this window as its view. Until Prepare has
 * run, the script pointer is null, so a choice in the radio group goes nowhere. At the end of the
 * test, Analyze opens the analysis of the test the script stored.
 */
#include "guided/ui/TesvalR20AstrandTestForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/TestKind.h"
#include "exercise/astrand/AstrandTest.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "guided/ui/GuidedEntryEdit.h"

namespace {

// Adds one label for each workload in the order Workloads gives them. GetTargetHrBand takes the
// sex as 0 for a man and 1 for a woman.
QWidget* BandLabels(QWidget* parent, const char* name, bool man) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int workload : GuidedAstrandScript::Workloads(man)) {
        int low = 0, high = 0;
        AstrandTest::GetTargetHrBand(low, high, man ? 0 : 1, workload);
        layout->addWidget(new QLabel(QString("%1 - %2").arg(low).arg(high), panel));
    }
    return panel;
}

}  // namespace

TTesvalR20AstrandTestForm::TTesvalR20AstrandTestForm(WindowContext& context, CIxoTimer::Clock clock,
                                                     std::string pictureFolder)
    : TTesvalR20BaseTestForm(context, std::move(clock), std::move(pictureFolder)) {
    // Replaces the object name that the base constructor has set.
    setObjectName("TesvalR20AstrandTestForm");
    const bool man = GuidedScript::IsMan(WindowPerson());
    QStringList items;
    for (const std::string& text : GuidedAstrandScript::WorkloadTexts(man))
        items << QString::fromStdString(text);
    WorkloadRadioGroup = new RadioGroup("WorkloadRadioGroup", "", items, this);
    // The choice stays locked until SetWorkloadChoice opens it.
    WorkloadRadioGroup->setEnabled(false);
    HRGroupBox = new QGroupBox(this);
    HRGroupBox->setObjectName("HRGroupBox");
    HeartRateMaleGroupBox = BandLabels(HRGroupBox, "HeartRateMaleGroupBox", true);
    HeartRateFemaleGroupBox = BandLabels(HRGroupBox, "HeartRateFemaleGroupBox", false);
    auto* bands = new QVBoxLayout(HRGroupBox);
    bands->addWidget(HeartRateMaleGroupBox);
    bands->addWidget(HeartRateFemaleGroupBox);
    // Both panels exist as members for either sex, but only the person's own is shown.
    HeartRateMaleGroupBox->setVisible(man);
    HeartRateFemaleGroupBox->setVisible(!man);
    auto* choice = new QHBoxLayout;
    choice->addWidget(WorkloadRadioGroup, 1);
    choice->addWidget(HRGroupBox);

    PedalSpeedLabel = new QLabel(this);
    PedalSpeedLabel->setObjectName("PedalSpeedLabel");
    PendelForceLabel = new QLabel(this);
    PendelForceLabel->setObjectName("PendelForceLabel");
    HeartRateLabel = new QLabel(this);
    HeartRateLabel->setObjectName("HeartRateLabel");
    auto* values = new QGridLayout;
    values->addWidget(PedalSpeedLabel, 0, 0);
    // The base class creates this field and SelectedWorkloadEdit without placing them; here they
    // get their cells.
    values->addWidget(SpeedEdit, 0, 1);
    values->addWidget(PendelForceLabel, 1, 0);
    values->addWidget(SelectedWorkloadEdit, 1, 1);
    // AddEntryPanel sets FirstRateEdit through its reference parameter, so the pointer may be used
    // only after this call.
    EnterValuePanel = AddEntryPanel(GuidedEntry::HeartRate, HeartRateLabel, FirstRateEdit);
    EnterValuePanel->setObjectName("EnterValuePanel");
    FirstRateEdit->setObjectName("FirstRateEdit");

    AddGrid(kVisibleMinutes, TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_Minute"),
            TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_WorkloadKpm"),
            TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_HR"));
    InfoStringGrid->verticalHeader()->setVisible(false);

    ScriptArea()->addLayout(choice);
    ScriptArea()->addLayout(values);
    ScriptArea()->addWidget(EnterValuePanel);
    SideArea()->addWidget(InfoStringGrid, 1);
    ScriptArea()->addStretch(1);

    for (QWidget* control : std::initializer_list<QWidget*>{WorkloadRadioGroup, HRGroupBox, PedalSpeedLabel,
                                                            HeartRateLabel, PendelForceLabel})
        TranslateControl("TesvalR20AstrandTestForm", control);
    // The lambda tests script_ at each change because the connection is made before the script
    // exists.
    connect(WorkloadRadioGroup, &RadioGroup::ItemIndexChanged, this, [this](int index) {
        if (script_) script_->SelectWorkload(index);
    });
}

TTesvalR20AstrandTestForm::~TTesvalR20AstrandTestForm() = default;

void TTesvalR20AstrandTestForm::Prepare() {
    // The dialog has to finish before the script is built, as the script takes its settings once,
    // in its constructor call.
    RunTestSettings();
    script_ =
        std::make_unique<GuidedAstrandScript>(*this, *GetDataManager(), WindowPerson(), ScriptSettings());
}

void TTesvalR20AstrandTestForm::SetWorkloadChoice(bool enabled, int selected) {
    WorkloadRadioGroup->setEnabled(enabled);
    // Without the blocker, setting the index from the script could emit ItemIndexChanged and call
    // SelectWorkload back on that script.
    const QSignalBlocker quiet(WorkloadRadioGroup);
    WorkloadRadioGroup->SetItemIndex(selected);
}

std::string TTesvalR20AstrandTestForm::CaptionFormat() const {
    return TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "Caption");
}

// The base class calls this only when the script's state is Finished, so script_ is set here.
void TTesvalR20AstrandTestForm::Analyze() { OpenAnalysis(TestKind::Astrand, script_->StoredTestId()); }

int RunR20AstrandTestWindow(WindowContext& context) {
    // Without a person nothing is opened, and the caller gets the same result as for an aborted
    // test.
    if (!context.person) return QDialog::Rejected;
    TTesvalR20AstrandTestForm window(context);
    // Prepare comes before exec() because the start button does nothing while there is no script.
    window.Prepare();
    return window.exec();
}
