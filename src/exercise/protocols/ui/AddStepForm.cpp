#include "exercise/protocols/ui/AddStepForm.h"

#include <QGridLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/UserPrompts.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/Translate.h"
#include "exercise/frame/ui/WindowCaption.h"

namespace {

constexpr int kDesignMax = 1400;

std::string LevelCaption(std::int32_t mode) {
    auto& texts = TextCtrl::Instance();
    switch (mode) {
        case 0: return texts.GetText("AddStepForm", "_PowerW");
        case 1: return texts.GetText("AddStepForm", "_ForceN");
        case 2: return texts.GetText("AddStepForm", "_VO2LMIN");
        case 3: return texts.GetText("AddStepForm", "_VO2MLKGMIN");
        default: return {};
    }
}

QSpinBox* DurationBox(QWidget* parent, const char* name, int max) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, max);
    return box;
}

}  // namespace

TAddStepForm::TAddStepForm(QWidget* parent, const std::int32_t* mode, std::uint32_t* level, std::uint32_t* duration)
    : QDialog(parent), mode_(mode), levelOut_(level), durationOut_(duration),
      level_(this, {"PowerEdit", "DigitalLabel", "Power2Edit", "PowerOneUpDown"}, kDesignMax, 0) {
    setObjectName("AddStepForm");
    setWindowTitle("Add Step");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);

    auto* durationGroup = new QGroupBox("Duration", this);
    durationGroup->setObjectName("DurationGroupBox");
    auto* durationRow = new QHBoxLayout(durationGroup);
    min_ = DurationBox(this, "MinEdit", 120);
    sec_ = DurationBox(this, "SecEdit", 59);
    auto* colon = new QLabel(":", this);
    colon->setObjectName("ColonLabel");
    durationRow->addWidget(min_, 1);
    durationRow->addWidget(colon);
    durationRow->addWidget(sec_, 1);
    layout->addWidget(durationGroup);

    powerGroup_ = new QGroupBox("Power [W]", this);
    powerGroup_->setObjectName("PowerGroupBox");
    powerGroup_->setLayout(level_.Row());
    layout->addWidget(powerGroup_);

    const DialogButtons buttons = AddOkCancelButtons(this, "OkBitBtn", "CancelBitBtn", "Cancel", [this] {
        OkBitBtnClick();
    });
    ok_ = buttons.ok;
    ok_->setText("Ok");
    layout->addWidget(buttons.box);

    // Enter in the fields neither closes the dialog nor moves on.
    auto* enter = new EnterKeyFilter(false, this);
    for (QWidget* w : {static_cast<QWidget*>(min_), static_cast<QWidget*>(sec_), static_cast<QWidget*>(level_.whole)})
        w->installEventFilter(enter);

    SetWindowCaption(this, TextCtrl::Instance().GetText("AddStepForm", "Caption"));
    for (QWidget* w : {static_cast<QWidget*>(durationGroup), static_cast<QWidget*>(powerGroup_),
                       static_cast<QWidget*>(ok_), static_cast<QWidget*>(buttons.cancel)})
        TranslateControl("AddStepForm", w);
    const std::string caption = LevelCaption(*mode_);
    if (!caption.empty()) powerGroup_->setTitle(QString::fromStdString(caption));
    if (*mode_ >= 0 && *mode_ <= 3)
        level_.Apply(StepLevelLimits::Of(*mode_, Settings::Instance().GetFlywheelMax(), kDesignMax), 0);

    level_.SetLevel(*level);
    min_->setValue(static_cast<int>(*duration / 60));
    sec_->setValue(static_cast<int>(*duration % 60));
}

void TAddStepForm::OkBitBtnClick() {
    const auto duration = static_cast<std::uint32_t>(min_->value() * 60 + sec_->value());
    if (duration == 0) {
        UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("AddStepForm", "_Step1s"));
        return;
    }
    *durationOut_ = duration;
    *levelOut_ = level_.Level();
    accept();
}
