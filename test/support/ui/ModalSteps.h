#pragma once
// Acts in windows that run their own exec() loops, as a user does once each
// shows: every step waits until the active modal window is of its type, then
// acts on it. The steps run on a timer of the GUI thread, so they reach the
// innermost loop, whichever window's exec() it is.
//
// A flow that goes astray still ends: a modal window that no step takes
// within the wait limit, or a step that failed fatally, fails the test, and
// every modal window is then rejected as it comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "support/WaitLimit.h"

class ModalSteps {
public:
    ModalSteps() {
        waited_.start();
        PollSoon();
    }
    ModalSteps(const ModalSteps&) = delete;
    ModalSteps& operator=(const ModalSteps&) = delete;

    template <class W>
    void Then(std::function<void(W&)> act) {
        steps_.push_back({[](QWidget& modal) { return dynamic_cast<W*>(&modal) != nullptr; },
                          [act = std::move(act)](QWidget& modal) { act(dynamic_cast<W&>(modal)); }});
    }
    // Steps that no window came for; 0 when the flow went as scripted.
    size_t Left() const { return steps_.size(); }
    // How many steps have acted.
    int Taken() const { return taken_; }

private:
    struct Step {
        std::function<bool(QWidget&)> matches;
        std::function<void(QWidget&)> act;
    };

    // A new single-shot timer each time: Qt does not fire a timer again while
    // its own slot runs, and a step's click may start a window's exec() that
    // the next step has to act in.
    void PollSoon() {
        QTimer::singleShot(5, &context_, [this] { Poll(); });
    }

    void Poll() {
        PollSoon();
        QWidget* modal = QApplication::activeModalWidget();
        // A step still acting on this window waits for it itself.
        if (!modal || std::find(actingOn_.begin(), actingOn_.end(), modal) != actingOn_.end()) {
            waited_.restart();
            return;
        }
        if (!giveUp_ && !steps_.empty() && steps_.front().matches(*modal)) {
            const Step step = std::move(steps_.front());
            steps_.pop_front();
            ++taken_;
            actingOn_.push_back(modal);
            step.act(*modal);
            actingOn_.pop_back();
            waited_.restart();
            if (::testing::Test::HasFatalFailure()) giveUp_ = true;
            return;
        }
        if (!giveUp_ && waited_.elapsed() < kWaitLimitMs) return;
        if (!giveUp_) ADD_FAILURE() << "no step for the modal " << modal->metaObject()->className();
        giveUp_ = true;
        steps_.clear();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }

    QObject context_;
    QElapsedTimer waited_;
    std::deque<Step> steps_;
    std::vector<QWidget*> actingOn_;
    int taken_ = 0;
    bool giveUp_ = false;
};
