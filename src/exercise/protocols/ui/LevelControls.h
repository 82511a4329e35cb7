#pragma once
// The entry of a protocol level in the step and generator dialogs: a spin box
// for the level (whole l/min in the tenths mode), a "." and a tenths digit,
// and a pair of arrows that move the level by one whatever its step.
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <cstdint>

#include "exercise/protocols/StepLevelLimits.h"

// Two small arrows that move `target` by one within its range.
class OneStepButtons : public QWidget {
public:
    OneStepButtons(QSpinBox* target, const char* name, QWidget* parent);
    QToolButton* Up() const { return up_; }
    QToolButton* Down() const { return down_; }

private:
    QToolButton* up_;
    QToolButton* down_;
};

struct LevelControlNames {
    const char* whole;
    const char* dot;
    const char* tenths;
    const char* oneStep;
};

class LevelControls {
public:
    // Builds the controls as children of `parent` into a row of their own.
    LevelControls(QWidget* parent, const LevelControlNames& names, int wholeMax, int position);
    LevelControls(const LevelControls&) = delete;
    LevelControls& operator=(const LevelControls&) = delete;

    QHBoxLayout* Row() const { return row_; }
    // The range and the tenths digit of a mode; wholeMin is the least whole
    // value without tenths.
    void Apply(const StepLevelLimits& limits, int wholeMin);
    std::uint32_t Level() const;
    void SetLevel(std::uint32_t level);

    QSpinBox* whole;
    QLabel* dot;
    QSpinBox* tenths;
    OneStepButtons* oneStep;

private:
    void BoundTenths();

    QHBoxLayout* row_;
    StepLevelLimits limits_{0, false};
};

// Eats Enter in the widgets it is installed on; with moveFocus, Enter then
// moves on like Tab.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(bool moveFocus, QObject* parent) : QObject(parent), moveFocus_(moveFocus) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool moveFocus_;
};
