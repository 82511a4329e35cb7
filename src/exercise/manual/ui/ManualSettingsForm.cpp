/*
 * Moves three settings between the controls and variables that belong to the caller. The
 * constructor first builds the controls with empty radio groups, then fills in the translated
 * texts and items. Only after that can the spin box for a custom cadence be placed beside its
 * item. Showing the dialog loads the controls from the variables, and OK writes them back before
 * closing. The variables are held by reference, so they must outlive the dialog.
 */
#include "exercise/manual/ui/ManualSettingsForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base/ui/GuardedSlot.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/CadenceChoice.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/manual/ManualMode.h"

TManualSettingsForm::TManualSettingsForm(QWidget* owner, int& cadence, int& mode, bool& tags)
    : QDialog(owner), cadence_(cadence), mode_(mode), tags_(tags) {
    setObjectName("ManualSettingsForm");
    setWindowTitle("Settings");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Build();
    TranslateForm();
    setMinimumSize(292, 263);
}

// Lays out everything except the spin box, which is a child of the metronome group but gets its
// place only in PlaceCustomCadence.
void TManualSettingsForm::Build() {
    ModeRadioGroup = new RadioGroup("ModeRadioGroup", "Mode", {}, this);
    MetronomeRadioGroup = new RadioGroup("MetronomeRadioGroup", "Metronome Speed", {}, this);
    RpmUpDown = new QSpinBox(MetronomeRadioGroup);
    RpmUpDown->setObjectName("RpmUpDown");
    RpmUpDown->setRange(30, 500);
    // This value remains visible as long as the cadence matches one of the fixed items, since
    // FormShow sets the box for a custom cadence only.
    RpmUpDown->setValue(65);
    // Only the arrows change it, as the read-only edit with its up-down did.
    if (auto* edit = RpmUpDown->findChild<QLineEdit*>()) edit->setReadOnly(true);
    MiscGroupBox = new QGroupBox("Misc", this);
    MiscGroupBox->setObjectName("MiscGroupBox");
    TagsCheckBox = new QCheckBox("Additional Tags", MiscGroupBox);
    TagsCheckBox->setObjectName("TagsCheckBox");
    (new QVBoxLayout(MiscGroupBox))->addWidget(TagsCheckBox);
    OkBitBtn = new QPushButton("OK", this);
    OkBitBtn->setObjectName("OkBitBtn");
    OkBitBtn->setDefault(true);
    CancelBitBtn = new QPushButton("Cancel", this);
    CancelBitBtn->setObjectName("CancelBitBtn");
    connect(OkBitBtn, &QPushButton::clicked, this, Guarded(this, &TManualSettingsForm::OkBitBtnClick));
    connect(CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(ModeRadioGroup);
    auto* right = new QVBoxLayout;
    right->addWidget(MetronomeRadioGroup);
    right->addWidget(MiscGroupBox);
    right->addStretch(1);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBitBtn);
    buttons->addWidget(CancelBitBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addLayout(buttons);
    // Each call puts its second control right after its first, so the calls form a chain and must
    // stay in this order.
    setTabOrder(ModeRadioGroup, MetronomeRadioGroup);
    setTabOrder(MetronomeRadioGroup, RpmUpDown);
    setTabOrder(RpmUpDown, TagsCheckBox);
    setTabOrder(TagsCheckBox, OkBitBtn);
    setTabOrder(OkBitBtn, CancelBitBtn);
}

void TManualSettingsForm::TranslateForm() {
    const TextCtrl& t = TextCtrl::Instance();
    SetWindowCaption(this, t.GetText("ManualSettingsForm", "Caption"));
    for (QWidget* control : std::initializer_list<QWidget*>{MiscGroupBox, TagsCheckBox, MetronomeRadioGroup,
                                                            ModeRadioGroup, OkBitBtn, CancelBitBtn})
        TranslateControl("ManualSettingsForm", control);
    // The order of the items carries meaning: their positions are what cadence_choice::ItemOf and
    // CadenceOf work with, including kCustomItem.
    MetronomeRadioGroup->SetItems({ToQString(t.GetText("ManualSettingsForm", "MetronomeRadioGroup0")),
                                   ToQString(t.GetText("ManualSettingsForm", "MetronomeRadioGroup1")),
                                   ToQString(t.GetText("ManualSettingsForm", "MetronomeRadioGroup2")),
                                   ToQString(t.GetText("ManualSettingsForm", "MetronomeRadioGroup3")),
                                   ToQString(t.GetText("ManualSettingsForm", "MetronomeRadioGroup4"))});
    // These positions must match IndexOfMode and ModeOfIndex, or the dialog would store a
    // different mode from the one picked.
    ModeRadioGroup->SetItems({ToQString(t.GetText("ManualSettingsForm", "ModeRadioGroup0")),
                              ToQString(t.GetText("ManualSettingsForm", "ModeRadioGroup1")),
                              ToQString(t.GetText("ManualSettingsForm", "ModeRadioGroup2")),
                              ToQString(t.GetText("ManualSettingsForm", "ModeRadioGroup3")),
                              ToQString(t.GetText("ManualSettingsForm", "ModeRadioGroup4")),
                              ToQString(t.GetText("ManualSettingsForm", "ModeRadioGroup5"))});
    // Must follow SetItems, because the custom item's button does not exist before.
    PlaceCustomCadence();
}

void TManualSettingsForm::PlaceCustomCadence() {
    // The custom cadence sits beside its item.
    QRadioButton* custom = MetronomeRadioGroup->Item(cadence_choice::kCustomItem);
    // Without that item the spin box stays outside the layout.
    if (!custom) return;
    auto* row = new QHBoxLayout;
    // The button leaves the group's layout before it joins the row. The row is then appended, so
    // the custom item stands after the remaining items.
    MetronomeRadioGroup->ItemLayout()->removeWidget(custom);
    row->addWidget(custom);
    row->addWidget(RpmUpDown);
    row->addStretch(1);
    MetronomeRadioGroup->ItemLayout()->addLayout(row);
}

void TManualSettingsForm::showEvent(QShowEvent* event) {
    // The controls are loaded before the base class handles the event, so a reopened dialog starts
    // from the current values and not from edits that were cancelled.
    FormShow();
    QDialog::showEvent(event);
}

void TManualSettingsForm::FormShow() {
    const int item = cadence_choice::ItemOf(cadence_);
    MetronomeRadioGroup->SetItemIndex(item);
    // The spin box limits the value to 30 to 500: a cadence of 20 would show as 30, and OK would
    // store 30.
    if (item == cadence_choice::kCustomItem) RpmUpDown->setValue(cadence_);
    ModeRadioGroup->SetItemIndex(static_cast<int>(IndexOfMode(mode_)));
    TagsCheckBox->setChecked(tags_);
}

void TManualSettingsForm::OkBitBtnClick() {
    // Both the item and the spin box value are passed on, and CadenceOf decides from the item
    // which one counts.
    cadence_ = cadence_choice::CadenceOf(MetronomeRadioGroup->ItemIndex(), RpmUpDown->value());
    // A negative index, as when nothing is selected, is taken as the first mode.
    mode_ = static_cast<int>(ModeOfIndex(std::max(ModeRadioGroup->ItemIndex(), 0)));
    tags_ = TagsCheckBox->isChecked();
    // Closing comes last, so the caller finds the new values in place once the dialog reports
    // acceptance.
    accept();
}
