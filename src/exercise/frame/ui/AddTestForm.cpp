/*
 * Takes in a test by hand on one of four tabbed pages, shows its result while the operator types
 * and stores it on request. Values() gathers the boxes into one struct, which Calculate and
 * SaveTest both pass to entry_ with the kind of the active tab, so the shown and the stored test
 * rest on the same inputs. The constructor builds and connects the widgets; FormShow fills in what
 * depends on the person, the date and the settings when the dialog first appears. The builders
 * also fill translated_ and enterSwallowers_, which the constructor works through afterwards.
 */
#include "exercise/frame/ui/AddTestForm.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "base/DateTime.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/MainWindowAccess.h"
#include "base/ui/ModalRunner.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "base/ui/UiServices.h"
#include "base/ui/WindowContext.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/DBTools.h"
#include "data/RecordLookup.h"
#include "exercise/frame/ClassifyText.h"
#include "exercise/frame/ui/ClassColors.h"

namespace {

constexpr char kUpdateFailed[] = "Unable to update database.";

// Gives the day without a time; Values adds timeOfDay_ to it to form the test's moment.
double DayNumber(const QDate& date) { return DateTime::EncodeDate(date.year(), date.month(), date.day()); }

}  // namespace

// The start values are set before the signals are connected, so building the pages starts no
// calculation on half-made widgets. The weight and maximal heart rate boxes are left unconnected
// here; FormShow connects them once it has filled them.
TAddTestForm::TAddTestForm(QWidget* owner, const CIxoPerson& person, UiServices& ui, CIxoBDataManager& data,
                           const std::string& dataFolder)
    : QDialog(owner), entry_(person, data, dataFolder), ui_(ui), data_(data) {
    setObjectName("AddTestForm");
    setWindowTitle("Add Test");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* common = new QGroupBox("Common Parameters", this);
    common->setObjectName("CommonGroupBox");
    translated_.push_back(common);
    BuildCommonPart(common);

    auto* testGroup = new QGroupBox("Test Parameters", this);
    testGroup->setObjectName("TestGroupBox");
    translated_.push_back(testGroup);
    TestTypePageControl = new QTabWidget(testGroup);
    TestTypePageControl->setObjectName("TestTypePageControl");
    // The order of the tabs is fixed by GetActiveKind, which casts the tab index plus one to
    // ManualTestKind: the first tab, index 0, is kind 1 and the incremental tab, index 3, is kind
    // 4. Moving or inserting a tab without changing the enumeration would calculate and store the
    // wrong kind of test.
    TestTypePageControl->addTab(BuildAstrandPage(), QString::fromUtf8("\xC3\x85strand"));
    TestTypePageControl->addTab(BuildWhoPage(), "WHO");
    TestTypePageControl->addTab(BuildYmcaPage(), "YMCA");
    TestTypePageControl->addTab(BuildIncrementalPage(), "Incremental");
    (new QVBoxLayout(testGroup))->addWidget(TestTypePageControl);

    QWidget* results = BuildResults();

    // Enter in the boxes must not store the test half typed.
    OKBitBtn = new QPushButton("Add Test", this);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setAutoDefault(false);
    CancelBitBtn = new QPushButton("Cancel", this);
    CancelBitBtn->setObjectName("CancelBitBtn");
    CancelBitBtn->setAutoDefault(false);
    translated_.push_back(OKBitBtn);
    translated_.push_back(CancelBitBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBitBtn);
    buttons->addWidget(CancelBitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(common);
    layout->addWidget(testGroup, 1);
    layout->addWidget(results);
    layout->addLayout(buttons);

    // Has to come after the builders, which put the widgets in the list. ProtocolLabel gets the
    // filter for another reason: a QLabel has no clicked signal, so eventFilter turns a mouse
    // release on it into the click.
    for (QWidget* w : enterSwallowers_) w->installEventFilter(this);
    ProtocolLabel->installEventFilter(this);

    // Another tab means another kind of test, so the result is worked out anew even though no box
    // changed.
    connect(TestTypePageControl, &QTabWidget::currentChanged, this, Guarded([this] { OnCalculateResultChange(); }));
    connect(AWorkloadComboBox, &QComboBox::currentIndexChanged, this, Guarded([this] { OnCalculateResultChange(); }));
    for (QSpinBox* box : {ARateCSpinEdit, ATestTimeCSpinEdit, WPowerCSpinEdit[0], WPowerCSpinEdit[1],
                          WPowerCSpinEdit[2], WRateCSpinEdit[0], WRateCSpinEdit[1], WRateCSpinEdit[2],
                          YWorkloadCSpinEdit[0], YWorkloadCSpinEdit[1], YRateCSpinEdit[0], YRateCSpinEdit[1],
                          YRateCSpinEdit[2], IPowerCSpinEdit[0], IPowerCSpinEdit[1], IPowerCSpinEdit[2],
                          IRateCSpinEdit[0], IRateCSpinEdit[1], IRateCSpinEdit[2]})
        connect(box, &QSpinBox::valueChanged, this, Guarded([this] { OnCalculateResultChange(); }));
    // The clicked signal comes only from the operator, not from setChecked, so setting the box in
    // code does not recalculate.
    connect(Passed3CheckBox, &QCheckBox::clicked, this, Guarded([this] { OnCalculateResultChange(); }));
    connect(TestDateTimePicker, &QDateEdit::dateChanged, this, Guarded(this, &TAddTestForm::TestDateTimePickerChange));
    connect(OKBitBtn, &QPushButton::clicked, this, Guarded(this, &TAddTestForm::OKBitBtnClick));
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Needs ProtocolPopup, which BuildIncrementalPage creates without entries.
    FillProtocolMenu();
    TranslateForm();
}

// The page starts without a parent; addTab in the constructor hands it to the tab widget, which
// then owns it.
std::pair<QWidget*, QGridLayout*> TAddTestForm::NewPage(const char* name) {
    QWidget* page = NamedPage(name, nullptr);
    return {page, new QGridLayout(page)};
}

QLineEdit* TAddTestForm::NewEdit(QWidget* parent, const char* name) { return NamedEdit(name, parent); }

// The range has to be set before the value, because setValue clamps to the current range. With the
// spin box's default of 0 to 99, the starting maximal heart rate of 180 would end up as 99.
QSpinBox* TAddTestForm::NewSpin(QWidget* parent, const QString& name, int minimum, int maximum, int value, int step) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

// Also enters the label in translated_, so a label made here is covered by TranslateForm without
// further steps, provided it is made before that runs.
QLabel* TAddTestForm::NewLabel(QWidget* parent, const QString& name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    translated_.push_back(label);
    return label;
}

void TAddTestForm::BuildCommonPart(QGroupBox* group) {
    auto* grid = new QGridLayout(group);
    grid->addWidget(NewLabel(group, "MaxHRLabel", "Max Heart Rate [bpm]"), 0, 0);
    MaxHRCSpinEdit = NewSpin(group, "MaxHRCSpinEdit", 0, 220, 180);
    grid->addWidget(MaxHRCSpinEdit, 0, 1);
    // Kept as a member, unlike the labels around it, because FormShow replaces its text when the
    // weight is entered in pounds.
    WeightLabel = NewLabel(group, "WeightLabel", "Weight in Test [kg]");
    grid->addWidget(WeightLabel, 1, 0);
    WeightCSpinEdit = NewSpin(group, "WeightCSpinEdit", 0, 999, 70);
    grid->addWidget(WeightCSpinEdit, 1, 1);
    grid->addWidget(NewLabel(group, "TestDateLabel", "Test's Date"), 0, 2);
    TestDateTimePicker = new QDateEdit(group);
    TestDateTimePicker->setObjectName("TestDateTimePicker");
    TestDateTimePicker->setCalendarPopup(true);
    TestDateTimePicker->setDisplayFormat("d.M.yyyy");
    grid->addWidget(TestDateTimePicker, 0, 3);
    grid->addWidget(NewLabel(group, "SupervisorLabel", "Supervisor"), 1, 2);
    SupervisorEdit = NewEdit(group, "SupervisorEdit");
    grid->addWidget(SupervisorEdit, 1, 3);
    grid->addWidget(NewLabel(group, "AddInfoLabel", "Additional Info"), 2, 0, Qt::AlignTop);
    AddInfoMemo = new QPlainTextEdit(group);
    AddInfoMemo->setObjectName("AddInfoMemo");
    AddInfoMemo->setTabChangesFocus(true);
    AddInfoMemo->setFixedHeight(AddInfoMemo->fontMetrics().lineSpacing() * 3 + 12);
    grid->addWidget(AddInfoMemo, 2, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    enterSwallowers_.insert(enterSwallowers_.end(), {SupervisorEdit, AddInfoMemo, TestDateTimePicker});
}

QWidget* TAddTestForm::BuildAstrandPage() {
    auto [page, grid] = NewPage("AstrandTabSheet");
    grid->addWidget(NewLabel(page, "AWorkloadLabel", "Test Workload [kpm/min]"), 0, 0);
    // Stays empty until PrepareAstrandPage fills it, since the workloads on offer depend on the
    // person's sex.
    AWorkloadComboBox = new QComboBox(page);
    AWorkloadComboBox->setObjectName("AWorkloadComboBox");
    grid->addWidget(AWorkloadComboBox, 0, 1);
    grid->addWidget(NewLabel(page, "ARateLabel", "Accepted Heart Rate [bpm]"), 1, 0);
    // The upper limit of 220 holds only until the dialog is shown; PrepareAstrandPage then
    // replaces it with the maximal heart rate.
    ARateCSpinEdit = NewSpin(page, "ARateCSpinEdit", 120, 220, 130);
    grid->addWidget(ARateCSpinEdit, 1, 1);
    grid->addWidget(NewLabel(page, "ATestTimeLabel", "Test Time [min]"), 2, 0);
    ATestTimeCSpinEdit = NewSpin(page, "ATestTimeCSpinEdit", 4, 100, 6);
    grid->addWidget(ATestTimeCSpinEdit, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    enterSwallowers_.insert(enterSwallowers_.end(), {AWorkloadComboBox, ARateCSpinEdit, ATestTimeCSpinEdit});
    return page;
}

// Row 0 takes the headings, so level i goes to row i + 1, and cell (0, 0) is left free for the
// caller. Powers start at 50, 100 and 150 W, rates at 100, 130 and 150 bpm, so both rise from
// level to level. Object names are put together from the prefix and the level: prefix W and level
// 2 give WPower2CSpinEdit.
void TAddTestForm::AddLevelRows(QWidget* page, QGridLayout* grid, const QString& prefix,
                                const std::array<const char*, 3>& levelTexts, std::array<QSpinBox*, 3>& powers,
                                std::array<QSpinBox*, 3>& rates) {
    grid->addWidget(NewLabel(page, prefix + "PowerLabel", "Power [W]"), 0, 1);
    grid->addWidget(NewLabel(page, prefix + "RateLabel", "Rate[bpm]"), 0, 2);
    for (int i = 0; i < 3; ++i) {
        const QString level = QString::number(i + 1);
        grid->addWidget(NewLabel(page, prefix + "Level" + level + "Label", levelTexts[i]), i + 1, 0);
        powers[i] = NewSpin(page, prefix + "Power" + level + "CSpinEdit", 0, 9999, 50 * (i + 1), 5);
        rates[i] = NewSpin(page, prefix + "Rate" + level + "CSpinEdit", 0, 300, i == 0 ? 100 : 110 + 20 * i);
        grid->addWidget(powers[i], i + 1, 1);
        grid->addWidget(rates[i], i + 1, 2);
        enterSwallowers_.insert(enterSwallowers_.end(), {powers[i], rates[i]});
    }
    grid->setColumnStretch(3, 1);
}

QWidget* TAddTestForm::BuildWhoPage() {
    auto [page, grid] = NewPage("WHOTabSheet");
    AddLevelRows(page, grid, "W", {"1st [0 - 4 min]", "2nd  [4 - 8 min]", "3rd [8 - 12 min]"}, WPowerCSpinEdit,
                 WRateCSpinEdit);
    grid->setRowStretch(4, 1);
    return page;
}

QWidget* TAddTestForm::BuildYmcaPage() {
    auto [page, grid] = NewPage("YMCATabSheet");
    grid->addWidget(NewLabel(page, "YWorkloadLabel", "Workload [kpm/min]"), 0, 1);
    grid->addWidget(NewLabel(page, "YRateLabel", "Rate [bpm]"), 0, 2);
    const char* levels[] = {"YLevel1Label", "YLevel2Label", "YLevel3Label"};
    const char* levelTexts[] = {"1st [0 - 3 min]", "2nd [3 - 6 min]", "3rd  [6 - 9 min]"};
    const char* rates[] = {"YRate1CSpinEdit", "YRate2CSpinEdit", "YRate3CSpinEdit"};
    const char* workloads[] = {"YWorkload2CSpinEdit", "YWorkload3CSpinEdit"};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(NewLabel(page, levels[i], levelTexts[i]), i + 1, 0);
        // The first level has a rate but no workload box, so the workload array is shifted by one:
        // i = 1 fills element 0 with 600 kpm/min for level 2, and i = 2 fills element 1 with 900
        // for level 3. Values reads the elements back with the same shift.
        if (i > 0) {
            YWorkloadCSpinEdit[i - 1] = NewSpin(page, workloads[i - 1], 0, 9999, 300 + 300 * i, 25);
            grid->addWidget(YWorkloadCSpinEdit[i - 1], i + 1, 1);
            enterSwallowers_.push_back(YWorkloadCSpinEdit[i - 1]);
        }
        YRateCSpinEdit[i] = NewSpin(page, rates[i], 0, 300, i == 0 ? 100 : 110 + 20 * i);
        grid->addWidget(YRateCSpinEdit[i], i + 1, 2);
        enterSwallowers_.push_back(YRateCSpinEdit[i]);
    }
    Passed3CheckBox = new QCheckBox("Passed all three levels", page);
    Passed3CheckBox->setObjectName("Passed3CheckBox");
    Passed3CheckBox->setChecked(true);
    translated_.push_back(Passed3CheckBox);
    enterSwallowers_.push_back(Passed3CheckBox);
    grid->addWidget(Passed3CheckBox, 4, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TAddTestForm::BuildIncrementalPage() {
    auto [page, grid] = NewPage("IncrementalTabSheet");
    // Uses the corner cell that AddLevelRows leaves empty; the protocol line goes to row 4, below
    // the three levels.
    grid->addWidget(NewLabel(page, "ILevelsLabel", "Last 3 Levels"), 0, 0);
    AddLevelRows(page, grid, "I", {"0 - 4 min", "4 - 8 min", "8 - 12 min"}, IPowerCSpinEdit, IRateCSpinEdit);
    auto* protocolRow = new QHBoxLayout;
    protocolRow->addWidget(NewLabel(page, "ProtocolShortLabel", "Protocol: "));
    ProtocolLabel = NewLabel(page, "ProtocolLabel", "Click here to select protocol");
    ProtocolLabel->setCursor(Qt::PointingHandCursor);
    QFont underlined = ProtocolLabel->font();
    underlined.setUnderline(true);
    ProtocolLabel->setFont(underlined);
    protocolRow->addWidget(ProtocolLabel);
    protocolRow->addStretch(1);
    grid->addLayout(protocolRow, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    ProtocolPopup = new QMenu(this);
    ProtocolPopup->setObjectName("ProtocolPopup");
    return page;
}

QWidget* TAddTestForm::BuildResults() {
    auto* row = new QWidget(this);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* results = new QGroupBox("Test Results", row);
    results->setObjectName("ResultsGroupBox");
    translated_.push_back(results);
    auto* grid = new QGridLayout(results);
    grid->addWidget(NewLabel(results, "VO2Label", "Maximal O2 Uptake [l/min]:"), 0, 0);
    VO2Edit = NewEdit(results, "VO2Edit");
    grid->addWidget(VO2Edit, 0, 1);
    grid->addWidget(NewLabel(results, "VO2mlkgminLabel", "Maximal O2 Uptake [ml/kg/min]:"), 1, 0);
    VO2mlkgminEdit = NewEdit(results, "VO2mlkgminEdit");
    grid->addWidget(VO2mlkgminEdit, 1, 1);

    auto* classification = new QGroupBox("Test Classification", row);
    classification->setObjectName("ClassificationGroupBox");
    translated_.push_back(classification);
    auto* classRow = new QHBoxLayout(classification);
    ClassifyEdit = NewEdit(classification, "ClassifyEdit");
    QFont bold = ClassifyEdit->font();
    bold.setBold(true);
    ClassifyEdit->setFont(bold);
    ClassifyPanel = new QFrame(classification);
    ClassifyPanel->setObjectName("ClassifyPanel");
    ClassifyPanel->setFrameShape(QFrame::Panel);
    // Without this the frame would not be sure to paint its own background, and the class colour
    // that Calculate puts in the palette's Window role might not show.
    ClassifyPanel->setAutoFillBackground(true);
    ClassifyPanel->setMinimumSize(40, 20);
    classRow->addWidget(ClassifyEdit, 1);
    classRow->addWidget(ClassifyPanel);

    // Shown, never edited or entered, yet readable: not greyed out as disabled boxes would be.
    for (QLineEdit* edit : {VO2Edit, VO2mlkgminEdit, ClassifyEdit}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        enterSwallowers_.push_back(edit);
    }
    // Wide enough for a sign, four digits and two decimals, plus 16 pixels to spare for the frame.
    for (QLineEdit* edit : {VO2Edit, VO2mlkgminEdit})
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("-0000,00") + 16);
    grid->setColumnStretch(1, 1);
    layout->addWidget(results);
    layout->addWidget(classification);
    return row;
}

// The slot captures the protocol's ID by value, not the loop's reference, so it does not depend on
// that element staying where it is. ProtocolPopupClick looks the protocol up again when the entry
// is chosen.
void TAddTestForm::FillProtocolMenu() {
    for (const CIxoRampProtocol& protocol : data_.RampProtocols()) {
        QAction* item = ProtocolPopup->addAction(ToQString(ManualTestEntry::ProtocolMenuText(protocol)));
        const int id = protocol.ID;
        item->setData(id);
        connect(item, &QAction::triggered, this, Guarded([this, id] { ProtocolPopupClick(id); }));
    }
}

// An empty caption keeps the title set in the constructor. This runs once, before the dialog is
// shown, so it cannot overwrite the protocol name that ProtocolPopupClick later writes into its
// translated label.
void TAddTestForm::TranslateForm() {
    const std::string caption = TextCtrl::Instance().GetText("AddTestForm", "Caption");
    if (!caption.empty()) setWindowTitle(ToQString(caption));
    for (QWidget* w : translated_) TranslateControl("AddTestForm", w);
}

// Qt sends a show event each time the window appears, so shown_ lets FormShow run only for the
// first. A second run would reset what the operator typed and connect the weight and heart rate
// boxes twice. The flag is set before the call, so a show event arriving during FormShow does not
// start it again.
void TAddTestForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    RunGuarded([this] { FormShow(); });
}

// The order matters: metric_ decides how the weight is filled in, the date has to stand before
// UpdateMaxHr predicts from it, and the maximal heart rate has to stand before PrepareAstrandPage
// takes it as a limit. The one calculation at the end then sees all boxes filled.
void TAddTestForm::FormShow() {
    const CIxoPerson& person = entry_.Person();
    setWindowTitle(ToQString(TextCtrl::Instance().GetText("AddTestForm", "Caption") + " " + person.FirstName +
                             " " + person.LastName));
    SupervisorEdit->setText(ToQString(Settings::Instance().GetSupervisorName()));
    metric_ = DBTools::SIPreferred();
    if (!metric_) WeightLabel->setText(ToQString(TextCtrl::Instance().GetText("AddTestForm", "_WeightLbs")));
    WeightCSpinEdit->setValue(ManualTestEntry::WeightBoxValue(person.Weight, metric_));
    const double now = DateTime::Now();
    // The whole part of the date value is the day and the rest the time, so noon leaves 0.5.
    // Values adds this to the chosen date, which gives a backdated test the time at which the
    // dialog was opened.
    timeOfDay_ = now - std::floor(now);
    {
        // Setting the date would otherwise call TestDateTimePickerChange and calculate before the
        // remaining boxes are ready. The block ends with the braces, so later changes by the
        // operator get through.
        const QSignalBlocker quiet(TestDateTimePicker);
        const auto today = DateTime::DecodeDate(now);
        TestDateTimePicker->setDate(QDate(today.year, today.month, today.day));
    }
    UpdateMaxHr();
    PrepareAstrandPage();
    // Connected only now, so that filling these two boxes above does not calculate each time.
    for (QSpinBox* box : {WeightCSpinEdit, MaxHRCSpinEdit})
        connect(box, &QSpinBox::valueChanged, this, Guarded([this] { OnCalculateResultChange(); }));
    OnCalculateResultChange();
}

// The prediction belongs to the chosen test date, so a new date replaces a maximum typed by hand.
// The box clamps the value to its range of 0 to 220.
void TAddTestForm::UpdateMaxHr() {
    MaxHRCSpinEdit->setValue(entry_.PredictedMaxHeartRate(DayNumber(TestDateTimePicker->date())));
}

void TAddTestForm::PrepareAstrandPage() {
    {
        // Clearing and refilling the list changes the current index, and each change would start a
        // calculation with a passing workload.
        const QSignalBlocker quiet(AWorkloadComboBox);
        AWorkloadComboBox->clear();
        for (int workload : ManualTestEntry::AstrandWorkloads(entry_.Person().Sex))
            AWorkloadComboBox->addItem(QString::number(workload));
        AWorkloadComboBox->setCurrentIndex(0);
    }
    // The accepted rate may not exceed the maximal heart rate, yet the range never falls below
    // 120. A maximum of 180 gives 120 to 180 and a start at 130; a maximum of 110 gives 120 to
    // 120, and the 130 set next is clamped to 120.
    ARateCSpinEdit->setRange(120, std::max(120, MaxHRCSpinEdit->value()));
    ARateCSpinEdit->setValue(130);
}

ManualTestKind TAddTestForm::GetActiveKind() const {
    return static_cast<ManualTestKind>(TestTypePageControl->currentIndex() + 1);
}

// Fills the fields of all four kinds whichever tab is active; the kind passed beside the struct
// tells entry_ which test is meant. A workload list without a selection gives 0, and protocolId
// stays -1 until a protocol is chosen.
ManualTestValues TAddTestForm::Values() const {
    ManualTestValues v;
    v.created = DayNumber(TestDateTimePicker->date()) + timeOfDay_;
    v.maxHeartRate = MaxHRCSpinEdit->value();
    // The box holds pounds when metric_ is false, so the flag goes along and the struct carries
    // kilograms in either case.
    v.weightKg = entry_.WeightKg(WeightCSpinEdit->value(), metric_);
    v.astrandWorkload = AWorkloadComboBox->currentText().toInt();
    v.acceptedHeartRate = ARateCSpinEdit->value();
    for (int i = 0; i < 3; ++i) {
        v.who.power[i] = WPowerCSpinEdit[i]->value();
        v.who.rate[i] = WRateCSpinEdit[i]->value();
        v.ymca.rate[i] = YRateCSpinEdit[i]->value();
        v.incremental.power[i] = IPowerCSpinEdit[i]->value();
        v.incremental.rate[i] = IRateCSpinEdit[i]->value();
    }
    v.ymca.workload2 = YWorkloadCSpinEdit[0]->value();
    v.ymca.workload3 = YWorkloadCSpinEdit[1]->value();
    v.ymca.passed3 = Passed3CheckBox->isChecked();
    v.protocolId = protocolId_;
    v.supervisor = SupervisorEdit->text().toStdString();
    v.additionalInfo = AddInfoMemo->toPlainText().toStdString();
    return v;
}

void TAddTestForm::OnCalculateResultChange() { Calculate(GetActiveKind()); }

// Rewrites all the result boxes and the colour on each call, so nothing of an earlier kind or
// input stays visible. classNumber is used directly as an index into ClassColors and must lie
// within that table.
void TAddTestForm::Calculate(ManualTestKind kind) {
    const ManualTestResults results = entry_.Calculate(kind, Values());
    VO2Edit->setText(ToQString(results.vo2lmin));
    VO2mlkgminEdit->setText(ToQString(results.vo2mlkgmin));
    ClassifyEdit->setText(ToQString(ClassifyText(results.classNumber)));
    QPalette palette = ClassifyPanel->palette();
    palette.setColor(QPalette::Window, ClassColors[static_cast<size_t>(results.classNumber)]);
    ClassifyPanel->setPalette(palette);
}

// The calculation comes first because UpdateMaxHr may leave the maximum as it was, and then no
// valueChanged follows for the new date. If the maximum does change, its signal calculates a
// second time with the new value.
void TAddTestForm::TestDateTimePickerChange() {
    OnCalculateResultChange();
    UpdateMaxHr();
}

// True only when the test was stored. A missing protocol is something the operator can put right
// and gets a plain message; a failed store is shown as an error.
bool TAddTestForm::SaveTest(ManualTestKind kind) {
    switch (entry_.Save(kind, Values())) {
    case ManualTestEntry::SaveResult::Stored: return true;
    case ManualTestEntry::SaveResult::NoProtocol:
        ui_.ShowMessage(TextCtrl::Instance().GetText("AddTestForm", "_SelectProtocol"));
        return false;
    case ManualTestEntry::SaveResult::Failed: ui_.ShowError(kUpdateFailed); return false;
    }
    return false;
}

// When nothing was stored the dialog stays open with its entries, so the operator can try again.
void TAddTestForm::OKBitBtnClick() {
    if (SaveTest(GetActiveKind())) accept();
}

// popup returns at once, and the choice arrives later through the entry's triggered signal. The
// point is the label's lower left corner, so the menu opens just beneath it.
void TAddTestForm::ProtocolLabelClick() {
    ProtocolPopup->popup(ProtocolLabel->mapToGlobal(QPoint(0, ProtocolLabel->height())));
}

// An ID no longer in the list is ignored, so the stored ID and the name on the label change
// together or not at all.
void TAddTestForm::ProtocolPopupClick(int protocolId) {
    if (const CIxoRampProtocol* protocol = FindById(data_.RampProtocols(), protocolId)) {
        protocolId_ = protocolId;
        ProtocolLabel->setText(ToQString(protocol->Name));
    }
}

// Returning true ends the event here. Enter and Return are swallowed for the watched widgets
// alone; other keys, Tab and Escape among them, go on as usual.
bool TAddTestForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ProtocolLabel && event->type() == QEvent::MouseButtonRelease) {
        RunGuarded([this] { ProtocolLabelClick(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Without a selected person or a main window there is nothing to record for or no UiServices to
// hand over, so the call ends as if cancelled, without a message.
int RunAddTestForm(WindowContext& context) {
    if (!context.person || !context.mainWindow) return QDialog::Rejected;
    TAddTestForm form(context.owner, *context.person, context.mainWindow->Ui());
    return RunModal(form);
}
