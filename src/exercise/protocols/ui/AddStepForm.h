#pragma once
// The dialog that adds, inserts or edits one step of a custom protocol: a
// duration in minutes and seconds and a level in the unit of the protocol's
// mode. The caller's level and duration are written only on OK.
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <cstdint>

#include "exercise/protocols/ui/LevelControls.h"

class TAddStepForm : public QDialog {
public:
    TAddStepForm(QWidget* parent, const std::int32_t* mode, std::uint32_t* level, std::uint32_t* duration);

    // Refuses a duration of 0 with a message and stays open.
    void OkBitBtnClick();

    QSpinBox* MinEdit() const { return min_; }
    QSpinBox* SecEdit() const { return sec_; }
    LevelControls& Level() { return level_; }
    QGroupBox* PowerGroupBox() const { return powerGroup_; }
    QPushButton* OkButton() const { return ok_; }

private:
    const std::int32_t* mode_;
    std::uint32_t* levelOut_;
    std::uint32_t* durationOut_;
    QSpinBox* min_;
    QSpinBox* sec_;
    QGroupBox* powerGroup_;
    LevelControls level_;
    QPushButton* ok_;
};
