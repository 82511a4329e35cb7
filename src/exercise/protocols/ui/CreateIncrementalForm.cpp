#include "exercise/protocols/ui/CreateIncrementalForm.h"

#include <QGroupBox>
#include <QHBoxLayout>

#include "base/ui/Translate.h"

TCreateIncrementalForm::TCreateIncrementalForm(QWidget* parent, const std::int32_t* mode,
                                               std::uint32_t* interval, std::uint32_t* initial,
                                               std::uint32_t* increase, std::uint32_t* length)
    : TCreateRampForm(parent, Kind::Incremental, mode, initial, increase, length), intervalOut_(interval) {
    auto* group = new QGroupBox("Step Interval [sec]", this);
    group->setObjectName("StepIntervalGroupBox");
    auto* row = new QHBoxLayout(group);
    interval_ = ArrowNumberBox(group, "IntervalEdit", 1, 1000, 1, 10);
    intervalOneStep_ = new OneStepButtons(interval_, "IntervalOneUpDown", group);
    row->addWidget(interval_, 1);
    row->addWidget(intervalOneStep_);
    interval_->installEventFilter(EnterFilter());
    QWidget::setTabOrder(Increase().tenths, interval_);
    TranslateControl("CreateIncrementalForm", group);
    AddGroup(group);
}

void TCreateIncrementalForm::WriteExtra() { *intervalOut_ = static_cast<std::uint32_t>(interval_->value()); }
