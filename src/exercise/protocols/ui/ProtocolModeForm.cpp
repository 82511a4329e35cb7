/*
 * Offers four protocol modes as radio items and writes the chosen one through the caller's
 * pointer. The constructor reads `*mode` to preselect an item, and OkBitBtnClick, the only place
 * here that writes it, maps the item back to a mode. The pointer is kept, so the integer must
 * outlive the dialog.
 */
#include "exercise/protocols/ui/ProtocolModeForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "base/ui/DialogButtons.h"
#include "base/ui/QtText.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/RadioGroup.h"
#include "exercise/frame/ui/WindowCaption.h"
#include "exercise/protocols/ProtocolBuilderRules.h"

TProtocolModeForm::TProtocolModeForm(QWidget* parent, int* mode) : QDialog(parent), mode_(mode) {
    setObjectName("ProtocolModeForm");
    setWindowTitle("Protocol Mode");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    group_ =
        new RadioGroup("ModeRadioGroup", "Mode", {"Power", "VO2 (l/m)", "Force", "VO2 (ml/kg/min)"}, this);
    layout->addWidget(group_);
    const DialogButtons buttons =
        AddOkCancelButtons(this, "OkBitBtn", "CancelBitBtn", "Cancel", [this] { OkBitBtnClick(); });
    layout->addWidget(buttons.box);

    TextCtrl& texts = TextCtrl::Instance();
    SetWindowCaption(this, texts.GetText("ProtocolModeForm", "Caption"));
    for (QWidget* w : {static_cast<QWidget*>(group_), static_cast<QWidget*>(buttons.ok),
                       static_cast<QWidget*>(buttons.cancel)})
        TranslateControl("ProtocolModeForm", w);
    const std::string items[4] = {texts.GetText("ProtocolModeForm", "ModeRadioGroup0"),
                                  texts.GetText("ProtocolModeForm", "ModeRadioGroup1"),
                                  texts.GetText("ProtocolModeForm", "ModeRadioGroup2"),
                                  texts.GetText("ProtocolModeForm", "ModeRadioGroup3")};
    // An empty translation keeps the English text given to the constructor, so no item goes blank.
    for (int i = 0; i < 4; ++i)
        if (!items[i].empty()) group_->Item(i)->setText(ToQString(items[i]));
    // The item's position is not the mode number: ModeItemOfMode maps one way here and
    // kModeOfModeItem the other way on OK, so the two must stay inverse.
    group_->SetItemIndex(ModeItemOfMode(*mode_));
}

void TProtocolModeForm::OkBitBtnClick() {
    const int item = group_->ItemIndex();
    // An index outside 0 to 3 never reaches the table; `*mode_` then keeps its value, yet the
    // dialog still closes as accepted.
    if (item >= 0 && item < 4) *mode_ = kModeOfModeItem[item];
    accept();
}
