/*
 * Forwards prompts to the UI services on the GUI thread. The prompts go through OnGuiThread, which
 * returns only after the call has run, so their lambdas may capture the caller's locals by
 * reference and write the answer there. The lock-wait pair does nothing on other threads instead,
 * which confines its counter to the GUI thread.
 */
#include "base/ui/QtUserPrompts.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "base/ui/NormalCursorWhileAsking.h"
#include "base/ui/UiServices.h"

namespace {

// Runs `show` on the GUI thread and returns once it has run.
template <class Show>
void OnGuiThread(Show show) {
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock, so there the function runs
    // directly, as it does without an application object.
    if (!app || QThread::currentThread() == app->thread()) {
        show();
        return;
    }
    QMetaObject::invokeMethod(app, show, Qt::BlockingQueuedConnection);
}

bool OnGuiThreadNow() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}  // namespace

void QtUserPrompts::ShowMessage(const std::string& text) {
    OnGuiThread([&] { ui_.ShowMessage(text); });
}

void QtUserPrompts::ShowMessage(const std::string& text, const std::string& caption) {
    OnGuiThread([&] { ui_.ShowMessage(text, caption); });
}

bool QtUserPrompts::AskOkCancel(const std::string& text, const std::string& caption) {
    bool ok = false;
    OnGuiThread([&] { ok = ui_.AskOkCancel(text, caption); });
    return ok;
}

bool QtUserPrompts::AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) {
    bool yes = false;
    OnGuiThread([&] { yes = ui_.AskYesNo(text, yesIsDefault, icon); });
    return yes;
}

StoreChoice QtUserPrompts::AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                                 const std::string& discardCaption) {
    StoreChoice choice = StoreChoice::Cancel;
    OnGuiThread([&] { choice = ui_.AskStoreDiscardCancel(text, storeCaption, discardCaption); });
    return choice;
}

void QtUserPrompts::ShowInformation(const std::string& text) {
    OnGuiThread([&] { ui_.ShowInformation(text); });
}

void QtUserPrompts::RunCommandModeReset(int portNumber) {
    // Without a reset function nothing is queued and no cursor is touched.
    if (!commandModeReset_) return;
    OnGuiThread([&] {
        // The reset's dialog waits for the user as a box does.
        const NormalCursorWhileAsking asking;
        commandModeReset_(portNumber);
    });
}

void QtUserPrompts::WaitForLockBegan() {
    if (!OnGuiThreadNow()) return;
    ++lockWaitCursors_;
    ui_.BeginWaitCursor();
}

void QtUserPrompts::WaitForLockEnded() {
    // At a count of zero no cursor was begun here, so an unmatched end must not take away a wait
    // cursor that another operation began.
    if (!OnGuiThreadNow() || lockWaitCursors_ == 0) return;
    --lockWaitCursors_;
    ui_.EndWaitCursor();
}
