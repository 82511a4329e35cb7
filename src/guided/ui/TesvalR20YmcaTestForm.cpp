/*
 * Builds the guided YMCA window, whose centre is a small tree: the current pendulum force on top,
 * three heart-rate conditions below it and the force that follows from each. The script made in
 * Prepare fills the tree, marks the branch that was taken and decides when the test may be stopped
 * early. Control flows back through the base window's entry and buttons and through the stop
 * button added here. Prepare has to run before exec, since the script is null until then.
 */
#include "guided/ui/TesvalR20YmcaTestForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "base/ui/Translate.h"
#include "base/ui/WindowContext.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/TestKind.h"
#include "guided/ui/GuidedEntryEdit.h"

namespace {

// The edit is made wide enough for a text such as \"< 000\" in the current font, with 12 pixels
// added for frame and margins. It is read-only, because the tree shows what the script has worked
// out.
QLineEdit* TreeEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("  < 000 ") + 12);
    return edit;
}

}  // namespace

TTesvalR20YmcaTestForm::TTesvalR20YmcaTestForm(WindowContext& context, CIxoTimer::Clock clock,
                                               std::string pictureFolder)
    : TTesvalR20BaseTestForm(context, std::move(clock), std::move(pictureFolder)) {
    setObjectName("TesvalR20YmcaTestForm");
    WorkloadTreeGroupBox = new QGroupBox(this);
    WorkloadTreeGroupBox->setObjectName("WorkloadTreeGroupBox");
    PendelForceCurrentLabel = new QLabel(WorkloadTreeGroupBox);
    PendelForceCurrentLabel->setObjectName("PendelForceCurrentLabel");
    HeartRateCurrentLabel = new QLabel(WorkloadTreeGroupBox);
    HeartRateCurrentLabel->setObjectName("HeartRateCurrentLabel");
    PendelForceNextLabel = new QLabel(WorkloadTreeGroupBox);
    PendelForceNextLabel->setObjectName("PendelForceNextLabel");
    WorkloadMainEdit = TreeEdit(WorkloadTreeGroupBox, "WorkloadMainEdit");
    // The current force starts greyed out; MarkBranchTaken enables it once a branch has been
    // chosen.
    WorkloadMainEdit->setEnabled(false);
    HRLeftEdit = TreeEdit(WorkloadTreeGroupBox, "HRLeftEdit");
    HRMiddleEdit = TreeEdit(WorkloadTreeGroupBox, "HRMiddleEdit");
    HRRightEdit = TreeEdit(WorkloadTreeGroupBox, "HRRightEdit");
    WorkloadLeftEdit = TreeEdit(WorkloadTreeGroupBox, "WorkloadLeftEdit");
    WorkloadMiddleEdit = TreeEdit(WorkloadTreeGroupBox, "WorkloadMiddleEdit");
    WorkloadRightEdit = TreeEdit(WorkloadTreeGroupBox, "WorkloadRightEdit");
    auto* tree = new QGridLayout(WorkloadTreeGroupBox);
    for (QLabel* label : {PendelForceCurrentLabel, HeartRateCurrentLabel, PendelForceNextLabel}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
    }
    // The tree has three columns. Captions span all of them, the current force sits alone in the
    // middle column, and a heart-rate condition stands directly above the force it leads to.
    tree->addWidget(PendelForceCurrentLabel, 0, 0, 1, 3);
    tree->addWidget(WorkloadMainEdit, 1, 1);
    tree->addWidget(HeartRateCurrentLabel, 2, 0, 1, 3);
    tree->addWidget(HRLeftEdit, 3, 0);
    tree->addWidget(HRMiddleEdit, 3, 1);
    tree->addWidget(HRRightEdit, 3, 2);
    tree->addWidget(PendelForceNextLabel, 4, 0, 1, 3);
    tree->addWidget(WorkloadLeftEdit, 5, 0);
    tree->addWidget(WorkloadMiddleEdit, 5, 1);
    tree->addWidget(WorkloadRightEdit, 5, 2);

    SelectedPedalSpeedLabel = new QLabel(this);
    SelectedPedalSpeedLabel->setObjectName("SelectedPedalSpeedLabel");
    PendelForceLabel = new QLabel(this);
    PendelForceLabel->setObjectName("PendelForceLabel");
    HeartRateLabel = new QLabel(this);
    HeartRateLabel->setObjectName("HeartRateLabel");
    auto* values = new QGridLayout;
    values->addWidget(SelectedPedalSpeedLabel, 0, 0);
    values->addWidget(SpeedEdit, 0, 1);
    values->addWidget(PendelForceLabel, 1, 0);
    values->addWidget(SelectedWorkloadEdit, 1, 1);
    // AddEntryPanel sets RateEdit through its reference parameter, so the edit can't be used
    // before this line.
    EnterRatePanel = AddEntryPanel(GuidedEntry::HeartRate, HeartRateLabel, RateEdit);
    EnterRatePanel->setObjectName("EnterRatePanel");
    RateEdit->setObjectName("RateEdit");

    // Creates InfoStringGrid, which is null until now, with one row for each of the three stages.
    AddGrid(3, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_Minute"),
            TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_WorkloadKp"),
            TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_HR"), {" 1 - 3", " 3 - 6", " 6 - 9"});
    InfoStringGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    InfoStringGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    StopTestBitBtn = new QPushButton(this);
    StopTestBitBtn->setObjectName("StopTestBitBtn");
    // Stays disabled until the script calls EnableStopButton, as the early end is not offered from
    // the start.
    StopTestBitBtn->setEnabled(false);
    // Index 1 makes it the second item in the button row that the base window has already filled.
    ButtonRow()->insertWidget(1, StopTestBitBtn);

    ScriptArea()->addLayout(values);
    ScriptArea()->addWidget(EnterRatePanel);
    ScriptArea()->addWidget(WorkloadTreeGroupBox);
    SideArea()->addWidget(InfoStringGrid, 1);
    ScriptArea()->addStretch(1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{WorkloadTreeGroupBox, PendelForceCurrentLabel, HeartRateCurrentLabel,
                                         PendelForceNextLabel, SelectedPedalSpeedLabel, PendelForceLabel,
                                         HeartRateLabel, ControlBitBtn, StopTestBitBtn, AbortBitBtn})
        TranslateControl("TesvalR20YmcaTestForm", control);
    // The script is tested because the button exists before Prepare has built it.
    connect(StopTestBitBtn, &QPushButton::clicked, this, [this] {
        if (script_) script_->StopBeforeThirdStage();
    });
}

TTesvalR20YmcaTestForm::~TTesvalR20YmcaTestForm() = default;

// The settings dialog comes first, since the script takes the person and the settings as the
// dialog left them. The script receives this window as its view, so the controls must be complete
// by now, which the constructor ensures.
void TTesvalR20YmcaTestForm::Prepare() {
    RunTestSettings();
    script_ = std::make_unique<GuidedYmcaScript>(*this, *GetDataManager(), WindowPerson(), ScriptSettings());
}

// Replaces the texts of the whole tree. When a tree has only two branches, the middle condition
// and its force are hidden together, leaving left and right in their columns. The three following
// forces are enabled again, which clears the mark that MarkBranchTaken left on the tree before.
void TTesvalR20YmcaTestForm::ShowTree(const YmcaWorkloadTree& tree) {
    WorkloadMainEdit->setText(QString::fromStdString(tree.current));
    WorkloadLeftEdit->setText(QString::fromStdString(tree.left));
    WorkloadMiddleEdit->setText(QString::fromStdString(tree.middle));
    WorkloadRightEdit->setText(QString::fromStdString(tree.right));
    HRLeftEdit->setText(QString::fromStdString(tree.heartRateLeft));
    HRMiddleEdit->setText(QString::fromStdString(tree.heartRateMiddle));
    HRRightEdit->setText(QString::fromStdString(tree.heartRateRight));
    WorkloadMiddleEdit->setVisible(tree.middleShown);
    HRMiddleEdit->setVisible(tree.middleShown);
    for (QLineEdit* edit : {WorkloadLeftEdit, WorkloadMiddleEdit, WorkloadRightEdit}) edit->setEnabled(true);
}

// Branches count from the left: 0 is left, 1 middle, 2 right. The branch taken is shown by
// disabling its edit, so branch 2 greys the right force and leaves left and middle enabled. A
// number outside 0 to 2 would leave the three of them enabled.
void TTesvalR20YmcaTestForm::MarkBranchTaken(int branch) {
    WorkloadMainEdit->setEnabled(true);
    const std::array<QLineEdit*, 3> branches{WorkloadLeftEdit, WorkloadMiddleEdit, WorkloadRightEdit};
    for (int i = 0; i < 3; ++i) branches[static_cast<size_t>(i)]->setEnabled(i != branch);
}

void TTesvalR20YmcaTestForm::EnableStopButton(bool enabled) { StopTestBitBtn->setEnabled(enabled); }

std::string TTesvalR20YmcaTestForm::CaptionFormat() const {
    return TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "Caption");
}

// Needs the script and so may be called only after Prepare has run.
void TTesvalR20YmcaTestForm::Analyze() { OpenAnalysis(TestKind::YMCA, script_->StoredTestId()); }

// Without a person there is nobody to test, and Rejected is returned before a window is built.
// Otherwise the window is modal and lives on the stack until exec returns.
int RunR20YmcaTestWindow(WindowContext& context) {
    if (!context.person) return QDialog::Rejected;
    TTesvalR20YmcaTestForm window(context);
    window.Prepare();
    return window.exec();
}
