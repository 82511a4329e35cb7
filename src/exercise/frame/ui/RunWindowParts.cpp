/*
 * Supplies the widgets that run windows share, the labelling of their time axis and the guard on
 * their close. The guard is an event filter on the dialog: it swallows Esc, and lets a close event
 * pass or refuses it after a question. It asks `running` afresh at each close; a running test
 * brings up the window's own question, otherwise UnstoredTestMayGo decides, which the window's
 * buttons can call too.
 */
#include "exercise/frame/ui/RunWindowParts.h"

#include "base/UserPrompts.h"
#include "base/ui/NamedWidgets.h"
#include "exercise/frame/UnstoredTestQuestion.h"

#include <QCategoryAxis>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QPen>
#include <cmath>
#include <utility>

namespace run_window_parts {

RunWindowCloseGuard::RunWindowCloseGuard(QDialog& window, std::string question, std::function<bool()> running,
                                         std::function<void()> stop)
    : QObject(&window),
      window_(window),
      question_(std::move(question)),
      running_(std::move(running)),
      stop_(std::move(stop)) {
    // On the window itself: a key reaches it only after the focused control
    // has passed it on, so an editor that takes Esc for itself still gets it.
    window.installEventFilter(this);
}

void RunWindowCloseGuard::KeepUnstoredTest(std::function<bool()> unstored, std::function<bool()> storeAgain) {
    unstored_ = std::move(unstored);
    storeAgain_ = std::move(storeAgain);
}

bool RunWindowCloseGuard::UnstoredTestMayGo() {
    // Until KeepUnstoredTest has been called there is no test to ask about, and the window may go.
    if (!unstored_ || !unstored_()) return true;
    return unstored_test_question::MayClose(storeAgain_);
}

bool RunWindowCloseGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    // A dialog's own answer to Esc is to reject itself, which would end the test.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
        return true;
    if (event->type() != QEvent::Close) return false;
    if (!running_()) {
        if (UnstoredTestMayGo()) return false;
        // Swallowing the event is not enough: a close event starts out accepted, and Qt goes on
        // closing the window unless it is ignored.
        event->ignore();
        return true;
    }
    const bool stop = UserPrompts::Instance().AskYesNo(question_, false, PromptIcon::Question);
    if (stop && !stop_) return false;
    // The test may have ended by itself while the question was open.
    if (stop && running_()) stop_();
    event->ignore();
    return true;
}

QLabel* ReadingLabel(const char* name, const char* text, QWidget* parent) {
    QLabel* label = NamedLabel(name, text, parent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 2.2);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox* Group(const char* name, const char* text, QWidget* content, QWidget* parent) {
    QGroupBox* box = NamedGroup(name, text, parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(content);
    return box;
}

QFrame* Lamp(QWidget* parent, const char* name, const char* colour, int width) {
    auto* lamp = new QFrame(parent);
    lamp->setObjectName(name);
    lamp->setMinimumSize(width, 41);
    lamp->setFrameShape(QFrame::Box);
    // The selector by object name keeps the background and border off child widgets.
    lamp->setStyleSheet(
        QString("QFrame#%1 { background-color: %2; border: 1px solid black; }").arg(name, colour));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setRetainSizeWhenHidden(true);
    lamp->setSizePolicy(policy);
    return lamp;
}

void SetTimeAxisRange(QCategoryAxis& axis, double minimum, double maximum,
                      const std::function<std::string(int value)>& labelOf) {
    // The old labels must go first: the axis refuses a label it already has and a value not above
    // its last one. For the same reason `labelOf` has to give a different text for each value.
    for (const QString& label : axis.categoriesLabels()) axis.remove(label);
    axis.setStartValue(minimum);
    // The first whole minute at or after the minimum: 130 / 120 rounds up to 2, so labels start at
    // 240; a minimum of -100 rounds up to 0 and starts at 0.
    const int first = static_cast<int>(std::ceil(minimum / kPointsPerMinute)) * kPointsPerMinute;
    for (int value = first; value <= maximum; value += kPointsPerMinute)
        axis.append(QString::fromStdString(labelOf(value)), value);
    axis.setRange(minimum, maximum);
}

RunWindowCloseGuard& KeepRunningTestOpen(QDialog& window, std::string question, std::function<bool()> running,
                                         std::function<void()> stop) {
    // The window owns the guard as its parent and deletes it, so the reference is good for as long
    // as the window lives.
    return *new RunWindowCloseGuard(window, std::move(question), std::move(running), std::move(stop));
}

}  // namespace run_window_parts
