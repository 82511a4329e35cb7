#pragma once
// The dialogs that generate a whole custom protocol: a ramp from its length,
// initial level and increase per minute; the incremental one adds the step
// interval, and its increase is per step. They start from their design values
// and write the caller's variables only on OK.
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>

#include "exercise/protocols/ui/LevelControls.h"

class TCreateRampForm : public QDialog {
public:
    TCreateRampForm(QWidget* parent, const std::int32_t* mode, std::uint32_t* initial, std::uint32_t* increase,
                    std::uint32_t* length);

    // Refuses a length of 0 with a message and stays open.
    void OkBitBtnClick();

    QSpinBox* MinEdit() const { return min_; }
    QSpinBox* SecEdit() const { return sec_; }
    LevelControls& Initial() { return *initial_; }
    LevelControls& Increase() { return *increase_; }
    QGroupBox* InitialGroupBox() const { return initialGroup_; }
    QGroupBox* IncreaseGroupBox() const { return increaseGroup_; }

protected:
    enum class Kind { Ramp, Incremental };
    TCreateRampForm(QWidget* parent, Kind kind, const std::int32_t* mode, std::uint32_t* initial,
                    std::uint32_t* increase, std::uint32_t* length);
    // Adds a group under the level groups, before the buttons.
    void AddGroup(QGroupBox* group);
    EnterKeyFilter* EnterFilter() const { return enter_; }
    virtual void WriteExtra() {}

private:
    void TranslateTexts(Kind kind);

    const std::int32_t* mode_;
    std::uint32_t* initialOut_;
    std::uint32_t* increaseOut_;
    std::uint32_t* lengthOut_;
    QSpinBox* min_;
    QSpinBox* sec_;
    QGroupBox* lengthGroup_;
    QGroupBox* initialGroup_;
    QGroupBox* increaseGroup_;
    std::unique_ptr<LevelControls> initial_;
    std::unique_ptr<LevelControls> increase_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QVBoxLayout* layout_;
    const Kind kind_;
    EnterKeyFilter* enter_;
};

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
