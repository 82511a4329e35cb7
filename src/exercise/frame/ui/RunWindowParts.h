#pragma once
// The parts every run window builds the same way: the big reading labels in
// their captioned boxes, the metronome lamps, the chart's curves and its time
// axis, which counts half seconds and is labelled at whole minutes; and how a
// run window keeps its running test from being closed away.
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

class QCategoryAxis;
class QDialog;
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

// A test in progress survives any single key or click: Esc never closes `window`,
// and its title bar's close button, while `running` holds, first asks `question`
// (Yes stops the test, No goes on, the default). Yes runs `stop`, the window's own
// Stop with its question whether to save, and the window stays open to show how
// the test ended; a window that has no Stop that stores passes none and closes.
void KeepRunningTestOpen(QDialog& window, std::string question, std::function<bool()> running,
                         std::function<void()> stop = {});

}  // namespace run_window_parts
