#include "compare/ui/CompareReportPrintOptionsForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "config/TextCtrl.h"
#include "base/ui/GuardedSlot.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ui/RadioGroup.h"

TCompareReportPrintOptionsForm::TCompareReportPrintOptionsForm(QWidget* owner, bool* showNames)
    : QDialog(owner), showNames_(showNames) {
    setObjectName("CompareReportPrintOptionsForm");
    // No close box: the dialog ends through its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle("Print Options");
    auto* layout = new QVBoxLayout(this);
    // A fixed border: the dialog takes the size its texts need, at least 179 x 112.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    radioGroup_ = new RadioGroup("ShowNamesRadioGroup", "Person Names", {"Show All Names", "Hide Names"}, this);
    radioGroup_->setMinimumWidth(155);
    layout->addWidget(radioGroup_);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton("&Print", this);
    print_->setObjectName("PrintBitBtn");
    print_->setDefault(true);
    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("CancelBitBtn");
    buttons->addWidget(print_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    connect(print_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    TranslateTexts();
}

void TCompareReportPrintOptionsForm::TranslateTexts() {
    const TextCtrl& t = TextCtrl::Instance();
    setWindowTitle(QString::fromStdString(t.GetText("CompareReportPrintOptionsForm", "Caption")));
    TranslateControl("CompareReportPrintOptionsForm", radioGroup_);
    radioGroup_->SetItems({QString::fromStdString(t.GetText("CompareReportPrintOptionsForm", "ShowNamesRadioGroup0")),
                           QString::fromStdString(t.GetText("CompareReportPrintOptionsForm", "ShowNamesRadioGroup1"))});
    TranslateControl("CompareReportPrintOptionsForm", print_);
    TranslateControl("CompareReportPrintOptionsForm", cancel_);
    radioGroup_->SetItemIndex(0);
}

void TCompareReportPrintOptionsForm::done(int result) {
    if (showNames_) *showNames_ = radioGroup_->ItemIndex() == 0;
    QDialog::done(result);
}
