#include "exercise/astrand/ui/AstrandTestSettingsForm.h"

#include "base/ui/GuardedSlot.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/DialogRunner.h"
#include "exercise/frame/ui/WindowCaption.h"

TAstrandTestSettingsForm::TAstrandTestSettingsForm(QWidget* parent, CIxoTestSettings* testSettings,
                                                   CIxoPerson* person, TestPersonData* personData,
                                                   TestSettings* runSettings, double today)
    : TTestSettingsForm(parent, true, testSettings, person, personData, runSettings),
      runLevelDialog_(RunDialogModally) {
    setObjectName("AstrandTestSettingsForm");
    setWindowTitle(QString::fromUtf8("\u00c5strand Test Settings"));
    if (today != 0) SetToday(today);
    AutomaticRadioGroup = new RadioGroup("AutomaticRadioGroup", "Workload Control", {"Automatic", "Manual"}, this);
    AutomaticRadioGroup->SetItemIndex(0);
    Bevel1 = new QFrame(PersonGroupBox);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    PersonGrid()->addWidget(Bevel1, 3, 0, 1, 2);
    disconnect(OKBitBtn, nullptr, this, nullptr);
    connect(OKBitBtn, &QPushButton::clicked, this, Guarded(this, &TAstrandTestSettingsForm::OKBitBtnClick));
    Arrange();
    TranslateForm();
    // Persons over 55 are judged by the lower thresholds; the rules shown say so.
    if (Age() > 55) levelDialog_.UseOldThresholdTexts();
}

void TAstrandTestSettingsForm::Arrange() {
    ClearGrid();
    QGridLayout* grid = Grid();
    grid->addWidget(PedalSpeedRadioGroup, 0, 0, 2, 1);
    grid->addWidget(AutomaticRadioGroup, 0, 1);
    grid->addWidget(CoolDownRadioGroup, 1, 1);
    grid->addWidget(BorgRadioGroup, 2, 0);
    grid->addWidget(MetronomeRadioGroup, 3, 0);
    grid->addWidget(TagsRadioGroup, 4, 0);
    grid->addWidget(PersonGroupBox, 2, 1, 3, 1);
    grid->addWidget(OKBitBtn, 5, 1, Qt::AlignRight);
}

void TAstrandTestSettingsForm::TranslateForm() {
    auto& t = TextCtrl::Instance();
    SetWindowCaption(this, t.GetText("AstrandTestSettingsForm", "Caption"));
    for (QWidget* w : std::initializer_list<QWidget*>{PedalSpeedRadioGroup, BorgRadioGroup, MetronomeRadioGroup,
                                                      TagsRadioGroup, AutomaticRadioGroup, CoolDownRadioGroup,
                                                      PersonGroupBox, WeightLabel, MaxHrLabel, UpDateDbBitBtn,
                                                      SeatHeightLabel, OKBitBtn})
        TranslateControl("AstrandTestSettingsForm", w);
    SetCadenceTexts({ToQString(t.GetText("AstrandTestSettingsForm", "PedalSpeedRadioGroup0")),
                     ToQString(t.GetText("AstrandTestSettingsForm", "PedalSpeedRadioGroup1")),
                     ToQString(t.GetText("AstrandTestSettingsForm", "PedalSpeedRadioGroup2")),
                     ToQString(t.GetText("AstrandTestSettingsForm", "PedalSpeedRadioGroup3")),
                     ToQString(t.GetText("AstrandTestSettingsForm", "PedalSpeedRadioGroup4"))});
    PedalSpeedRadioGroup->SetItemIndex(-1);
    const QStringList onOff = {ToQString(t.GetText("AstrandTestSettingsForm", "_OnOff0")),
                               ToQString(t.GetText("AstrandTestSettingsForm", "_OnOff1"))};
    for (RadioGroup* group : {BorgRadioGroup, MetronomeRadioGroup, TagsRadioGroup, CoolDownRadioGroup})
        group->SetItems(onOff);
    AutomaticRadioGroup->SetItems({ToQString(t.GetText("AstrandTestSettingsForm", "AutomaticRadioGroup0")),
                                   ToQString(t.GetText("AstrandTestSettingsForm", "AutomaticRadioGroup1"))});
    BorgRadioGroup->SetItemIndex(0);
    MetronomeRadioGroup->SetItemIndex(0);
}

std::string TAstrandTestSettingsForm::WeightCaption(bool metric) const {
    return metric ? TextCtrl::Instance().GetText("AstrandTestSettingsForm", "_WeightSI")
                  : TextCtrl::Instance().GetText("AstrandTestSettingsForm", "_WeightUS");
}

void TAstrandTestSettingsForm::OKBitBtnClick() {
    if (AutomaticRadioGroup->ItemIndex() == 0) runLevelDialog_(levelDialog_);
    accept();
}
