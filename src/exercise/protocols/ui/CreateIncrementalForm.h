#pragma once
// The incremental protocol's generator: the ramp's dialog with the step
// interval, its increase per step.
#include <QSpinBox>
#include <cstdint>

#include "exercise/protocols/ui/CreateRampForm.h"

class TCreateIncrementalForm : public TCreateRampForm {
public:
    TCreateIncrementalForm(QWidget* parent, const std::int32_t* mode, std::uint32_t* interval,
                           std::uint32_t* initial, std::uint32_t* increase, std::uint32_t* length);

    QSpinBox* IntervalEdit() const { return interval_; }
    OneStepButtons* IntervalOneUpDown() const { return intervalOneStep_; }

protected:
    void WriteExtra() override;

private:
    std::uint32_t* intervalOut_;
    QSpinBox* interval_;
    OneStepButtons* intervalOneStep_;
};
