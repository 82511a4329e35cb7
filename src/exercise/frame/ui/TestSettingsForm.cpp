#include "exercise/frame/ui/TestSettingsForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "data/IxoTestSettings.h"
#include "exercise/frame/CadenceChoice.h"
#include "exercise/frame/PredictedMaxHr.h"
#include "exercise/frame/ui/WindowCaption.h"

namespace {

constexpr double kKgPerPound = 0.454;
constexpr double kPoundsPerKg = 2.2026431718061673;

QSpinBox* MakeUpDown(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    return box;
}

QString Text(std::string text) { return QString::fromStdString(text); }

}  // namespace

TTestSettingsForm::TTestSettingsForm(QWidget* parent, bool showCooldown, CIxoTestSettings* testSettings,
                                     CIxoPerson* person, TestPersonData* personData, TestSettings* runSettings)
    : QDialog(parent), testSettings_(testSettings), person_(person), personData_(personData),
      runSettings_(runSettings),
      personStore_([](CIxoPerson* p) { GetDataManager()->UpdatePerson(p); }) {
    setObjectName("TestSettingsForm");
    setWindowTitle("Test Settings");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Build();
    TranslateForm();
    CoolDownRadioGroup->setVisible(showCooldown);
    ArrangeFull(showCooldown);
    metric_ = Settings::Instance().GetSI() == 1;
}

void TTestSettingsForm::Build() {
    PedalSpeedRadioGroup =
        new RadioGroup("PedalSpeedRadioGroup", "Metronom Speed", {"50 rpm", "60 rpm", "70 rpm", "80 rpm", "Custom:"}, this);
    RpmUpDown = MakeUpDown(PedalSpeedRadioGroup, "RpmUpDown", 30, 500);
    RpmUpDown->setValue(65);
    // The custom cadence sits beside its item.
    auto* custom = new QHBoxLayout;
    PedalSpeedRadioGroup->ItemLayout()->removeWidget(PedalSpeedRadioGroup->Item(4));
    custom->addWidget(PedalSpeedRadioGroup->Item(4));
    custom->addWidget(RpmUpDown);
    PedalSpeedRadioGroup->ItemLayout()->addLayout(custom);

    CoolDownRadioGroup = new RadioGroup("CoolDownRadioGroup", "Cool Down", {"On ", "Off"}, this);
    BorgRadioGroup = new RadioGroup("BorgRadioGroup", "Borg's Index", {"On", "Off"}, this);
    MetronomeRadioGroup = new RadioGroup("MetronomeRadioGroup", "Metronome", {"On ", "Off"}, this);
    TagsRadioGroup = new RadioGroup("TagsRadioGroup", "Additional Tags", {"On ", "Off"}, this);
    TagsRadioGroup->SetItemIndex(1);

    PersonGroupBox = new QGroupBox("Person Information", this);
    PersonGroupBox->setObjectName("PersonGroupBox");
    personGrid_ = new QGridLayout(PersonGroupBox);
    WeightLabel = new QLabel("Weight [kg]:", PersonGroupBox);
    WeightLabel->setObjectName("WeightLabel");
    WeightUpDown = MakeUpDown(PersonGroupBox, "WeightUpDown", 0, 999);
    MaxHrLabel = new QLabel("Max Heart Rate:", PersonGroupBox);
    MaxHrLabel->setObjectName("MaxHrLabel");
    MaxHrUpDown = MakeUpDown(PersonGroupBox, "MaxHrUpDown", 1, 999);
    SeatHeightLabel = new QLabel("Seat Height:", PersonGroupBox);
    SeatHeightLabel->setObjectName("SeatHeightLabel");
    SeatHeightUpDown = MakeUpDown(PersonGroupBox, "SeatHeightUpDown", 0, 17);
    UpDateDbBitBtn = new QPushButton("Update Database", PersonGroupBox);
    UpDateDbBitBtn->setObjectName("UpDateDbBitBtn");
    UpDateDbBitBtn->setAutoDefault(false);
    personGrid_->addWidget(WeightLabel, 0, 0);
    personGrid_->addWidget(WeightUpDown, 0, 1);
    personGrid_->addWidget(MaxHrLabel, 1, 0);
    personGrid_->addWidget(MaxHrUpDown, 1, 1);
    personGrid_->addWidget(SeatHeightLabel, 2, 0);
    personGrid_->addWidget(SeatHeightUpDown, 2, 1);
    personGrid_->addWidget(UpDateDbBitBtn, 4, 0, 1, 2);
    connect(UpDateDbBitBtn, &QPushButton::clicked, this,
            Guarded(this, &TTestSettingsForm::UpDateDbBitBtnClick));

    OKBitBtn = new QPushButton("OK", this);
    OKBitBtn->setObjectName("OKBitBtn");
    OKBitBtn->setAutoDefault(false);
    connect(OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Enter in the number fields must not close the dialog.
    for (QSpinBox* box : {WeightUpDown, SeatHeightUpDown, MaxHrUpDown, RpmUpDown}) box->installEventFilter(this);

    auto* outer = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    outer->addLayout(grid_);
    outer->addStretch(1);
}

void TTestSettingsForm::TranslateForm() {
    SetWindowCaption(this, TextCtrl::Instance().GetText("TestSettingsForm", "Caption"));
    for (QWidget* w : std::initializer_list<QWidget*>{PedalSpeedRadioGroup, CoolDownRadioGroup, BorgRadioGroup,
                                                      MetronomeRadioGroup, TagsRadioGroup, PersonGroupBox, MaxHrLabel,
                                                      UpDateDbBitBtn, SeatHeightLabel, OKBitBtn})
        TranslateControl("TestSettingsForm", w);
    auto& t = TextCtrl::Instance();
    CoolDownRadioGroup->SetItems(
        {Text(t.GetText("TestSettingsForm", "CooldownRadioGroup0")), Text(t.GetText("TestSettingsForm", "CooldownRadioGroup1"))});
    BorgRadioGroup->SetItems(
        {Text(t.GetText("TestSettingsForm", "BorgRadioGroup0")), Text(t.GetText("TestSettingsForm", "BorgRadioGroup1"))});
    MetronomeRadioGroup->SetItems({Text(t.GetText("TestSettingsForm", "MetronomeRadioGroup0")),
                                   Text(t.GetText("TestSettingsForm", "MetronomeRadioGroup1"))});
    TagsRadioGroup->SetItems(
        {Text(t.GetText("TestSettingsForm", "TagsRadioGroup0")), Text(t.GetText("TestSettingsForm", "TagsRadioGroup1"))});
    SetCadenceTexts({Text(t.GetText("TestSettingsForm", "PedalSpeedRadioGroup0")),
                     Text(t.GetText("TestSettingsForm", "PedalSpeedRadioGroup1")),
                     Text(t.GetText("TestSettingsForm", "PedalSpeedRadioGroup2")),
                     Text(t.GetText("TestSettingsForm", "PedalSpeedRadioGroup3")),
                     Text(t.GetText("TestSettingsForm", "PedalSpeedRadioGroup4"))});
    PedalSpeedRadioGroup->SetItemIndex(0);
    CoolDownRadioGroup->SetItemIndex(0);
    BorgRadioGroup->SetItemIndex(0);
    MetronomeRadioGroup->SetItemIndex(0);
    TagsRadioGroup->SetItemIndex(1);
}

void TTestSettingsForm::SetCadenceTexts(const QStringList& texts) {
    for (int i = 0; i < texts.size() && i < PedalSpeedRadioGroup->Count(); ++i)
        PedalSpeedRadioGroup->Item(i)->setText(texts[i]);
}

void TTestSettingsForm::ClearGrid() {
    for (QWidget* w : std::initializer_list<QWidget*>{PedalSpeedRadioGroup, CoolDownRadioGroup, BorgRadioGroup,
                                                      MetronomeRadioGroup, TagsRadioGroup, PersonGroupBox, OKBitBtn})
        grid_->removeWidget(w);
}

void TTestSettingsForm::ArrangeFull(bool showCooldown) {
    ClearGrid();
    grid_->addWidget(PedalSpeedRadioGroup, 0, 0, 2, 1);
    grid_->addWidget(BorgRadioGroup, 0, 1);
    grid_->addWidget(MetronomeRadioGroup, 1, 1);
    // Without the cooldown the tags take its place on the left.
    if (showCooldown) {
        grid_->addWidget(CoolDownRadioGroup, 2, 0);
        grid_->addWidget(TagsRadioGroup, 2, 1);
    } else {
        grid_->addWidget(TagsRadioGroup, 2, 0);
    }
    grid_->addWidget(PersonGroupBox, 3, 0, 1, 2);
    grid_->addWidget(OKBitBtn, 4, 1, Qt::AlignRight);
}

void TTestSettingsForm::UseCompactLayout() {
    for (QWidget* w : std::initializer_list<QWidget*>{BorgRadioGroup, TagsRadioGroup, CoolDownRadioGroup,
                                                      SeatHeightLabel, SeatHeightUpDown})
        w->hide();
    ClearGrid();
    grid_->addWidget(PersonGroupBox, 0, 0, 1, 2);
    grid_->addWidget(PedalSpeedRadioGroup, 1, 0);
    grid_->addWidget(MetronomeRadioGroup, 1, 1, Qt::AlignTop);
    grid_->addWidget(OKBitBtn, 2, 1, Qt::AlignRight);
}

std::string TTestSettingsForm::WeightCaption(bool metric) const {
    return metric ? TextCtrl::Instance().GetText("TestSettingsForm", "_WeightSI")
                  : TextCtrl::Instance().GetText("TestSettingsForm", "_WeightUS");
}

int TTestSettingsForm::Age() const {
    if (!person_) return 0;
    const double today = today_ != 0 ? today_ : DateTime::Today();
    return DateTime::AgeInYears(person_->DateOfBirth, today);
}

void TTestSettingsForm::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TTestSettingsForm::FormShow() {
    const int rpm = testSettings_ ? testSettings_->RPM : 50;
    const int item = cadence_choice::ItemOf(rpm);
    PedalSpeedRadioGroup->SetItemIndex(item);
    if (item == cadence_choice::kCustomItem) RpmUpDown->setValue(rpm);
    if (testSettings_) SeatHeightUpDown->setValue(testSettings_->SeatHeight);

    WeightLabel->setText(Text(WeightCaption(metric_)));
    const int kilograms = person_ ? person_->Weight / 1000 : 0;
    WeightUpDown->setValue(metric_ ? kilograms : static_cast<int>(kilograms * kPoundsPerKg));
    shownWeight_ = WeightUpDown->value();

    const int age = Age();
    const int maxHr = PredictedMaxHr(age);
    if (personData_) {
        personData_->Age = age;
        personData_->MaxHr = maxHr;
        personData_->Female = !person_ || person_->Sex != "M";
    }
    MaxHrUpDown->setValue(maxHr);

    const Settings& settings = Settings::Instance();
    BorgRadioGroup->SetItemIndex(settings.BorgOn ? 0 : 1);
    MetronomeRadioGroup->SetItemIndex(settings.MetronomOn ? 0 : 1);
    TagsRadioGroup->SetItemIndex(settings.TagsOn ? 0 : 1);
}

int TTestSettingsForm::WeightInGrams() const {
    // A weight nobody touched keeps its grams: whole kilograms or pounds
    // shown would otherwise cut off the rest at every close.
    if (person_ && WeightUpDown->value() == shownWeight_) return person_->Weight;
    const int grams = WeightUpDown->value() * 1000;
    return metric_ ? grams : static_cast<int>(grams * kKgPerPound);
}

void TTestSettingsForm::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TTestSettingsForm::FormClose() {
    if (testSettings_) {
        testSettings_->SetRPM(cadence_choice::CadenceOf(PedalSpeedRadioGroup->ItemIndex(), RpmUpDown->value()));
        testSettings_->SetSeatHeight(SeatHeightUpDown->value());
    }
    TestSettings switches;
    switches.Metronome = MetronomeRadioGroup->ItemIndex() != 1;
    switches.Borg = BorgRadioGroup->ItemIndex() != 1;
    switches.Tags = TagsRadioGroup->ItemIndex() != 1;
    if (runSettings_) {
        runSettings_->Metronome = switches.Metronome;
        runSettings_->Borg = switches.Borg;
        runSettings_->Tags = switches.Tags;
    }
    if (person_) person_->SetWeight(WeightInGrams());
    if (personData_) personData_->MaxHr = MaxHrUpDown->value();
    Settings& settings = Settings::Instance();
    settings.BorgOn = switches.Borg;
    settings.MetronomOn = switches.Metronome;
    settings.TagsOn = switches.Tags;
    settings.Save();
}

void TTestSettingsForm::UpDateDbBitBtnClick() {
    if (!person_) return;
    person_->SetWeight(WeightInGrams());
    // What is stored now is what an untouched field stands for from here on.
    shownWeight_ = WeightUpDown->value();
    if (personStore_) personStore_(person_);
}

bool TTestSettingsForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}
