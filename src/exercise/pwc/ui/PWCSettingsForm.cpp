#include "exercise/pwc/ui/PWCSettingsForm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/pwc/PwcSettingsChoice.h"
#include "exercise/pwc/ui/OkButtonPanel.h"

TPWCSettingsForm::TPWCSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("PWCSettingsForm");
    setWindowTitle("PWC Test Settings");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    TypeRadioGroup = new RadioGroup("TypeRadioGroup", "Test Type", {"PWC 130", "PWC 150", "PWC 170; Max"}, this);
    IncreaseRadioGroup =
        new RadioGroup("IncreaseRadioGroup", "Workload Increase", {"15 Watt", "25 Watt", "50 Watt"}, this);
    StartRadioGroup = new RadioGroup("StartRadioGroup", "Start Workload",
                                     {"0 Watt", "25 Watt", "50 Watt", "100 Watt", "150 Watt"}, this);
    ButtonPanel = MakeOkButtonPanel(this, OkBitBtn);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{TypeRadioGroup, IncreaseRadioGroup, StartRadioGroup})
        layout->addWidget(w);
    layout->addStretch(1);
    layout->addWidget(ButtonPanel);
    setMinimumWidth(179);
    TranslateTexts();
}

void TPWCSettingsForm::TranslateTexts() {
    auto& t = TextCtrl::Instance();
    setWindowTitle(ToQString(t.GetText("PWCSettingsForm", "Caption")));
    for (QWidget* w : std::initializer_list<QWidget*>{TypeRadioGroup, IncreaseRadioGroup, StartRadioGroup})
        TranslateControl("PWCSettingsForm", w);
    TypeRadioGroup->SetItems({ToQString(t.GetText("PWCSettingsForm", "TypeRadioGroup0")),
                              ToQString(t.GetText("PWCSettingsForm", "TypeRadioGroup1")),
                              ToQString(t.GetText("PWCSettingsForm", "TypeRadioGroup2"))});
    IncreaseRadioGroup->SetItems({ToQString(t.GetText("PWCSettingsForm", "IncreaseRadioGroup0")),
                                  ToQString(t.GetText("PWCSettingsForm", "IncreaseRadioGroup1")),
                                  ToQString(t.GetText("PWCSettingsForm", "IncreaseRadioGroup2"))});
    StartRadioGroup->SetItems({ToQString(t.GetText("PWCSettingsForm", "StartRadioGroup0")),
                               ToQString(t.GetText("PWCSettingsForm", "StartRadioGroup1")),
                               ToQString(t.GetText("PWCSettingsForm", "StartRadioGroup2")),
                               ToQString(t.GetText("PWCSettingsForm", "StartRadioGroup3")),
                               ToQString(t.GetText("PWCSettingsForm", "StartRadioGroup4"))});
    TypeRadioGroup->SetItemIndex(1);
    IncreaseRadioGroup->SetItemIndex(1);
    StartRadioGroup->SetItemIndex(0);
}

int TPWCSettingsForm::GetHRLimit() const { return pwc_settings::TargetHeartRate(TypeRadioGroup->ItemIndex()); }
int TPWCSettingsForm::GetIncreaseWatt() const {
    return pwc_settings::IncreaseWatt(IncreaseRadioGroup->ItemIndex());
}
int TPWCSettingsForm::GetStartWatt() const { return pwc_settings::StartWatt(StartRadioGroup->ItemIndex()); }
