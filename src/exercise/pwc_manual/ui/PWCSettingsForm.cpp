/*
 * Lets the user pick a PWC test's type, workload increase and start workload, and returns the
 * choice as numbers. The constructor builds three radio groups and the OK panel with English
 * texts, then TranslateTexts replaces those texts with the ones from TextCtrl and selects the
 * default rows. The getters pass the index of the selected row to pwc_settings, so a row's
 * position, not its wording, decides the value.
 */
#include "exercise/pwc_manual/ui/PWCSettingsForm.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/Translate.h"
#include "exercise/pwc_manual/ui/OkButtonPanel.h"
#include "exercise/pwc_manual/PwcSettingsChoice.h"

namespace {

QString PwcSettingText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TPWCSettingsForm::TPWCSettingsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("PWCSettingsForm");
    setWindowTitle("PWC Test Settings");
    // Clears only the context help flag; the dialog's other window flags stay as they were.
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
    // The stretch takes up any spare height, which keeps the groups together at the top and the
    // button panel at the bottom.
    layout->addStretch(1);
    layout->addWidget(ButtonPanel);
    setMinimumWidth(179);
    // Has to follow the creation of the groups, since TranslateTexts uses all three pointers.
    TranslateTexts();
}

void TPWCSettingsForm::TranslateTexts() {
    auto& t = TextCtrl::Instance();
    setWindowTitle(PwcSettingText(t.GetText("PWCSettingsForm", "Caption")));
    for (QWidget* w : std::initializer_list<QWidget*>{TypeRadioGroup, IncreaseRadioGroup, StartRadioGroup})
        TranslateControl("PWCSettingsForm", w);
    // The translated rows must keep the constructor's order and number, because the getters see
    // only the index: a text may be reworded, but not moved to another row.
    TypeRadioGroup->SetItems({PwcSettingText(t.GetText("PWCSettingsForm", "TypeRadioGroup0")),
                              PwcSettingText(t.GetText("PWCSettingsForm", "TypeRadioGroup1")),
                              PwcSettingText(t.GetText("PWCSettingsForm", "TypeRadioGroup2"))});
    IncreaseRadioGroup->SetItems({PwcSettingText(t.GetText("PWCSettingsForm", "IncreaseRadioGroup0")),
                                  PwcSettingText(t.GetText("PWCSettingsForm", "IncreaseRadioGroup1")),
                                  PwcSettingText(t.GetText("PWCSettingsForm", "IncreaseRadioGroup2"))});
    StartRadioGroup->SetItems({PwcSettingText(t.GetText("PWCSettingsForm", "StartRadioGroup0")),
                               PwcSettingText(t.GetText("PWCSettingsForm", "StartRadioGroup1")),
                               PwcSettingText(t.GetText("PWCSettingsForm", "StartRadioGroup2")),
                               PwcSettingText(t.GetText("PWCSettingsForm", "StartRadioGroup3")),
                               PwcSettingText(t.GetText("PWCSettingsForm", "StartRadioGroup4"))});
    // By the constructor's texts these rows are PWC 150, 25 Watt and 0 Watt. They are selected on
    // every call, so translating again discards a choice already made.
    TypeRadioGroup->SetItemIndex(1);
    IncreaseRadioGroup->SetItemIndex(1);
    StartRadioGroup->SetItemIndex(0);
}

int TPWCSettingsForm::GetHRLimit() const { return pwc_settings::TargetHeartRate(TypeRadioGroup->ItemIndex()); }
int TPWCSettingsForm::GetIncreaseWatt() const {
    return pwc_settings::IncreaseWatt(IncreaseRadioGroup->ItemIndex());
}
int TPWCSettingsForm::GetStartWatt() const { return pwc_settings::StartWatt(StartRadioGroup->ItemIndex()); }
