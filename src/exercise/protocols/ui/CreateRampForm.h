#pragma once
// The dialog that generates a whole custom protocol as a ramp from its length,
// initial level and increase per minute (TCreateIncrementalForm adds the step
// interval). It starts from its design values and writes the caller's
// variables only on OK.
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
    // A number box whose value changes only through its arrows.
    static QSpinBox* ArrowNumberBox(QWidget* parent, const char* name, int min, int max, int position, int step);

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
