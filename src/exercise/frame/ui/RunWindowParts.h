#pragma once
// The parts every run window builds the same way: the big reading labels in
// their captioned boxes, the metronome lamps, the chart's curves and its time
// axis, which counts half seconds and is labelled at whole minutes.
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

class QCategoryAxis;
class QLineSeries;

namespace run_window_parts {

QLabel* ReadingLabel(const char* name, const char* text, QWidget* parent);
// A captioned box around `content`.
QGroupBox* Group(const char* name, const char* text, QWidget* content, QWidget* parent);
// A metronome lamp of at least `width` x 41 px that keeps its room while hidden.
QFrame* Lamp(QWidget* parent, const char* name, const char* colour, int width);

inline constexpr int kPointsPerMinute = 120;
// Sets the time axis to minimum .. maximum, labelled at each multiple of 120
// with `labelOf` of that value.
void SetTimeAxisRange(QCategoryAxis& axis, double minimum, double maximum,
                      const std::function<std::string(int value)>& labelOf);

}  // namespace run_window_parts
