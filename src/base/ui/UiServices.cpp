/*
 * Turns the program's requests for messages and questions into modal QMessageBox boxes and reduces
 * the user's answer to a bool or a StoreChoice. The boxes with stock button captions go through
 * Box; the two that rename buttons build their own QMessageBox, because the captions have to be
 * set between construction and execution. Both routes end in ExecWithNormalCursor, which blocks
 * the caller until the box is answered. The wait cursor calls work on the application-wide stack
 * of override cursors, so they have to come in pairs.
 */
#include "base/ui/UiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>

#include "base/ui/NormalCursorWhileAsking.h"

namespace {

// The active window becomes the parent; it is null while no window of the program is active, and
// the box then stands alone as a top-level window. The texts are taken as UTF-8.
QMessageBox::StandardButton Box(QMessageBox::Icon icon, const std::string& caption, const std::string& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons,
                    QApplication::activeWindow());
    // Must be one of `buttons`: QMessageBox ignores a default button it does not contain.
    box.setDefaultButton(defaultButton);
    // With the normal cursor, whatever operation is under way.
    return static_cast<QMessageBox::StandardButton>(ExecWithNormalCursor(box));
}

}  // namespace

void QtUiServices::ShowMessage(const std::string& text, const std::string& caption) {
    Box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtUiServices::ShowWarning(const std::string& text) {
    Box(QMessageBox::Warning, kApplicationTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtUiServices::ShowError(const std::string& text) {
    Box(QMessageBox::Critical, kApplicationTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtUiServices::ShowException(const std::string& message) {
    Box(QMessageBox::Critical, kApplicationTitle, message, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUiServices::AskYesNo(const std::string& text, bool yesIsDefault, const std::string& caption) {
    // Esc or closing the box counts as No, since No is the one button with a rejecting role, so
    // the caller gets false whichever button is the default.
    return Box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
               yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

// A PromptIcon as third argument selects this overload, a string the one with a caption. Icons
// other than Question and Information give a box without a picture.
bool QtUiServices::AskYesNo(const std::string& text, bool yesIsDefault, PromptIcon icon) {
    const QMessageBox::Icon picture = icon == PromptIcon::Question      ? QMessageBox::Question
                                      : icon == PromptIcon::Information ? QMessageBox::Information
                                                                        : QMessageBox::NoIcon;
    return Box(picture, kApplicationTitle, text, QMessageBox::Yes | QMessageBox::No,
               yesIsDefault ? QMessageBox::Yes : QMessageBox::No) == QMessageBox::Yes;
}

void QtUiServices::ShowInformation(const std::string& text) {
    Box(QMessageBox::Information, kApplicationTitle, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUiServices::AskOkCancel(const std::string& text, const std::string& caption) {
    return Box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
           QMessageBox::Ok;
}

bool QtUiServices::AskRetryQuit(const std::string& text, const std::string& quitCaption) {
    QMessageBox box(QMessageBox::Warning, kApplicationTitle, QString::fromStdString(text),
                    QMessageBox::Retry | QMessageBox::Abort, QApplication::activeWindow());
    // The button exists because Abort is in the set given above. A new text leaves its code
    // unchanged, so the result can still be compared with the standard buttons.
    box.button(QMessageBox::Abort)->setText(QString::fromStdString(quitCaption));
    box.setDefaultButton(QMessageBox::Retry);
    return ExecWithNormalCursor(box) == QMessageBox::Retry;
}

StoreChoice QtUiServices::AskStoreDiscardCancel(const std::string& text, const std::string& storeCaption,
                                                const std::string& discardCaption) {
    QMessageBox box(QMessageBox::Warning, kApplicationTitle, QString::fromStdString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.button(QMessageBox::Save)->setText(QString::fromStdString(storeCaption));
    box.button(QMessageBox::Discard)->setText(QString::fromStdString(discardCaption));
    // Enter and Esc both lead to Cancel, so a hasty key press neither stores nor discards
    // anything.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (ExecWithNormalCursor(box)) {
        case QMessageBox::Save: return StoreChoice::Store;
        case QMessageBox::Discard: return StoreChoice::Discard;
        default: return StoreChoice::Cancel;
    }
}

// Pushes onto Qt's stack of override cursors: after two calls the wait cursor stays until
// EndWaitCursor has run twice.
void QtUiServices::BeginWaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

void QtUiServices::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

// Only asks the event loop to leave with code 0 and returns at once, so statements after the call
// still run.
void QtUiServices::TerminateApplication() { QCoreApplication::exit(0); }
