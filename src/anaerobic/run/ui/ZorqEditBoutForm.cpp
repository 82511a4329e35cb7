/*
 * Asks for one brake weight in a small modal dialog, in the unit its brake type selects. The input
 * widget holds the number throughout; OK lets it finish the percentage entry and accepts, after
 * which the caller reads Value() while the dialog still exists.
 */
#include "anaerobic/run/ui/ZorqEditBoutForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "anaerobic/run/ui/BrakeWeightInput.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/MinimumClientSize.h"
#include "base/ui/Translate.h"
#include "config/TextCtrl.h"

TTesvalZorqEditBoutForm::TTesvalZorqEditBoutForm(QWidget* owner, int brakeType) : QDialog(owner) {
    setObjectName("TesvalZorqEditBoutForm");
    setWindowTitle("Edit Bout");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    label5_ = new QLabel("New bout workload", this);
    label5_->setObjectName("Label5");
    weight_ = new BrakeWeightInput(this);
    weight_->SetBrakeType(brakeType);
    // The exit step has to come before accept(), since the caller reads the value as soon as the
    // modal run ends.
    const DialogButtons buttons = AddOkCancelButtons(this, "OKBitBtn", "CancelBitBtn", "Cancel", [this] {
        weight_->PercentageEditExit();
        accept();
    });
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    // OK follows the input's validity signal, so a percentage reported as invalid cannot be
    // accepted.
    connect(weight_, &BrakeWeightInput::PercentValidChanged, ok_, &QPushButton::setEnabled);

    QVBoxLayout* layout = LayoutWithMinimumClientSize(this, QSize(200, 100));
    layout->addWidget(label5_);
    layout->addWidget(weight_);
    layout->addStretch(1);
    layout->addWidget(buttons.box);
    TranslateTexts(brakeType);
}

void TTesvalZorqEditBoutForm::TranslateTexts(int brakeType) {
    TextCtrl& texts = TextCtrl::Instance();
    setWindowTitle(QString::fromStdString(texts.GetText("TesvalZorqEditBoutForm", "Caption")));
    // Brake type 0 means kg; every other value is labelled as body weight.
    const std::string unit = brakeType == 0 ? texts.GetText("TesvalZorqEditBoutForm", "_Kg")
                                            : texts.GetText("TesvalZorqEditBoutForm", "_BodyWeight");
    weight_->WeightTypeLabel()->setText(QString::fromStdString(unit));
    for (QWidget* control :
         {static_cast<QWidget*>(label5_), static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_)})
        TranslateControl("TesvalZorqEditBoutForm", control);
}

double TTesvalZorqEditBoutForm::Value() const { return weight_->Value(); }
