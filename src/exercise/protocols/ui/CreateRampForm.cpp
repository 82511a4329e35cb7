#include "exercise/protocols/ui/CreateRampForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>

#include "base/UserPrompts.h"
#include "base/ui/DialogButtons.h"
#include "base/ui/NamedWidgets.h"
#include "base/ui/Translate.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "exercise/frame/ui/WindowCaption.h"

namespace {

constexpr int kRampDesignMax = 1400;

struct LevelCaptions {
    std::string initial, increase;
};

LevelCaptions RampCaptions(std::int32_t mode) {
    auto& t = TextCtrl::Instance();
    switch (mode) {
        case 0: return {t.GetText("CreateRampForm", "_InitialPower"), t.GetText("CreateRampForm", "_IncreaseMinPower")};
        case 1: return {t.GetText("CreateRampForm", "_InitialNewton"), t.GetText("CreateRampForm", "_IncreaseMinNewton")};
        case 2: return {t.GetText("CreateRampForm", "_InitialLMIN"), t.GetText("CreateRampForm", "_IncreaseLMIN")};
        case 3: return {t.GetText("CreateRampForm", "_InitialMLKGMIN"), t.GetText("CreateRampForm", "_IncreaseMLKGMIN")};
        default: return {};
    }
}

LevelCaptions IncrementalCaptions(std::int32_t mode) {
    auto& t = TextCtrl::Instance();
    switch (mode) {
        case 0: return {t.GetText("CreateIncrementalForm", "_InitialPower"),
                        t.GetText("CreateIncrementalForm", "_IncreaseWatt")};
        case 1: return {t.GetText("CreateIncrementalForm", "_InitialNewton"),
                        t.GetText("CreateIncrementalForm", "_IncreaseNewton")};
        case 2: return {t.GetText("CreateIncrementalForm", "_InitialLMIN"),
                        t.GetText("CreateIncrementalForm", "_IncreaseLMIN")};
        case 3: return {t.GetText("CreateIncrementalForm", "_InitialMLKGMIN"),
                        t.GetText("CreateIncrementalForm", "_IncreaseMLKGMIN")};
        default: return {};
    }
}

void SetTitle(QGroupBox* group, const std::string& text) {
    if (!text.empty()) group->setTitle(QString::fromStdString(text));
}

// Values change only through the arrows.
QSpinBox* ArrowOnly(QSpinBox* box) {
    if (auto* edit = box->findChild<QLineEdit*>()) edit->setReadOnly(true);
    return box;
}

QGroupBox* LevelGroup(QWidget* parent, const char* name, const char* title, LevelControls& level) {
    QGroupBox* group = NamedGroup(name, title, parent);
    group->setLayout(level.Row());
    ArrowOnly(level.whole);
    ArrowOnly(level.tenths);
    level.tenths->setValue(1);
    return group;
}

}  // namespace

TCreateRampForm::TCreateRampForm(QWidget* parent, const std::int32_t* mode, std::uint32_t* initial,
                                 std::uint32_t* increase, std::uint32_t* length)
    : TCreateRampForm(parent, Kind::Ramp, mode, initial, increase, length) {}

TCreateRampForm::TCreateRampForm(QWidget* parent, Kind kind, const std::int32_t* mode, std::uint32_t* initial,
                                 std::uint32_t* increase, std::uint32_t* length)
    : QDialog(parent), mode_(mode), initialOut_(initial), increaseOut_(increase), lengthOut_(length),
      kind_(kind) {
    setObjectName(kind == Kind::Ramp ? "CreateRampForm" : "CreateIncrementalForm");
    setWindowTitle(kind == Kind::Ramp ? "Create Ramp" : "Create Incremental");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    layout_ = new QVBoxLayout(this);

    lengthGroup_ = new QGroupBox("Protocol Length", this);
    lengthGroup_->setObjectName("LengthGroupBox");
    auto* lengthRow = new QHBoxLayout(lengthGroup_);
    min_ = ArrowNumberBox(this, "MinEdit", 0, 999, 0, 1);
    sec_ = ArrowNumberBox(this, "SecEdit", 0, 59, 0, 1);
    auto* colon = new QLabel(":", this);
    colon->setObjectName("ColonLabel");
    lengthRow->addWidget(min_, 1);
    lengthRow->addWidget(colon);
    lengthRow->addWidget(sec_, 1);
    layout_->addWidget(lengthGroup_);

    initial_ = std::make_unique<LevelControls>(
        this, LevelControlNames{"InitialEdit", "Digital1Label", "Initial2Edit", "InitialOneUpDown"},
        kRampDesignMax, 1);
    initialGroup_ = LevelGroup(this, "InitialGroupBox", "Initial Workload [W]", *initial_);
    layout_->addWidget(initialGroup_);
    increase_ = std::make_unique<LevelControls>(
        this, LevelControlNames{"IncEdit", "Digital2Label", "Inc2Edit", "PowerOneUpDown"}, kRampDesignMax, 1);
    increase_->whole->setMinimum(1);
    increaseGroup_ = LevelGroup(this, "IncreaseGroupBox",
                                kind == Kind::Ramp ? "Increase/min [W]" : "Increase/step [W]", *increase_);
    layout_->addWidget(increaseGroup_);

    const DialogButtons buttons = AddOkCancelButtons(this, "OkBitBtn", "CancelBitBtn", "Cancel", [this] {
        OkBitBtnClick();
    });
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    layout_->addWidget(buttons.box);

    // Enter moves on like Tab instead of closing the dialog.
    enter_ = new EnterKeyFilter(true, this);
    for (QSpinBox* box : {min_, sec_, initial_->whole, increase_->whole}) box->installEventFilter(enter_);

    TranslateTexts(kind);
    if (*mode_ >= 0 && *mode_ <= 3) {
        const auto limits =
            StepLevelLimits::Of(*mode_, Settings::Instance().GetFlywheelMax(), kRampDesignMax);
        initial_->Apply(limits, 0);
        increase_->Apply(limits, 1);
    }
}

QSpinBox* TCreateRampForm::ArrowNumberBox(QWidget* parent, const char* name, int min, int max, int position,
                                          int step) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(min, max);
    box->setValue(position);
    box->setSingleStep(step);
    return ArrowOnly(box);
}

void TCreateRampForm::TranslateTexts(Kind kind) {
    const bool ramp = kind == Kind::Ramp;
    auto& t = TextCtrl::Instance();
    SetWindowCaption(this, ramp ? t.GetText("CreateRampForm", "Caption") : t.GetText("CreateIncrementalForm", "Caption"));
    for (QWidget* w : {static_cast<QWidget*>(lengthGroup_), static_cast<QWidget*>(initialGroup_),
                       static_cast<QWidget*>(increaseGroup_), static_cast<QWidget*>(ok_),
                       static_cast<QWidget*>(cancel_)}) {
        if (ramp) {
            TranslateControl("CreateRampForm", w);
        } else {
            TranslateControl("CreateIncrementalForm", w);
        }
    }
    const LevelCaptions captions = ramp ? RampCaptions(*mode_) : IncrementalCaptions(*mode_);
    SetTitle(initialGroup_, captions.initial);
    SetTitle(increaseGroup_, captions.increase);
}

void TCreateRampForm::AddGroup(QGroupBox* group) { layout_->insertWidget(layout_->count() - 1, group); }

void TCreateRampForm::OkBitBtnClick() {
    const auto length = static_cast<std::uint32_t>(min_->value() * 60 + sec_->value());
    if (length == 0) {
        auto& t = TextCtrl::Instance();
        UserPrompts::Instance().ShowMessage(kind_ == Kind::Ramp ? t.GetText("CreateRampForm", "_ProtocolTime")
                                                                : t.GetText("CreateIncrementalForm", "_ProtocolTime"));
        return;
    }
    *lengthOut_ = length;
    *initialOut_ = initial_->Level();
    *increaseOut_ = increase_->Level();
    WriteExtra();
    accept();
}
