#pragma once
// The parts every run window builds the same way: the big reading labels in
// their captioned boxes, the metronome lamps, the chart's curves and its time
// axis, which counts half seconds and is labelled at whole minutes; and how a
// run window keeps its running test, or a finished one it could not store,
// from being closed away.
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

// Guards a run window's close; KeepRunningTestOpen makes it a child of the window.
class RunWindowCloseGuard : public QObject {
public:
    RunWindowCloseGuard(QDialog& window, std::string question, std::function<bool()> running,
                        std::function<void()> stop);

    // A finished test that the window could not store survives the close too:
    // while no test runs and `unstored` holds, the close asks whether to store
    // it again (`storeAgain`: true once stored; a store that fails says why),
    // to discard it, or to keep the window with it, the default. Store again
    // may be chosen at every close, as often as the cause takes to remove.
    void KeepUnstoredTest(std::function<bool()> unstored, std::function<bool()> storeAgain);
    // For the window's own close commands (an Abort or Close button), which
    // close without the title bar's close event: asks as that close asks when
    // the window holds an unstored test; true when the window may go.
    bool UnstoredTestMayGo();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog& window_;
    const std::string question_;
    const std::function<bool()> running_;
    const std::function<void()> stop_;
    std::function<bool()> unstored_;
    std::function<bool()> storeAgain_;
};

// A test in progress survives any single key or click: Esc never closes `window`,
// and its title bar's close button, while `running` holds, first asks `question`
// (Yes stops the test, No goes on, the default). Yes runs `stop`, the window's own
// Stop with its question whether to save, and the window stays open to show how
// the test ended; a window that has no Stop that stores passes none and closes.
RunWindowCloseGuard& KeepRunningTestOpen(QDialog& window, std::string question, std::function<bool()> running,
                                         std::function<void()> stop = {});

}  // namespace run_window_parts
