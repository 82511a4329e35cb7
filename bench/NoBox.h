#pragma once
// Fails a benchmark that starts the program when the program shows a message
// box or another modal dialog: such a box runs its own event loop, which never
// returns to the benchmark's, so the benchmark would wait behind it forever.
// The check sits in an event filter of the application, so it runs inside the
// box's loop, when the box is shown. A dialog shown without a loop of its own
// (the welcome screen) is no box.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <functional>
#include <string>
#include <utility>

namespace bench {

class NoBox : public QObject {
public:
    // `fail` gets the box's caption and text and must not return.
    explicit NoBox(std::function<void(const std::string&)> fail) : fail_(std::move(fail)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~NoBox() override {
        if (QApplication::instance()) QApplication::instance()->removeEventFilter(this);
    }
    NoBox(const NoBox&) = delete;
    NoBox& operator=(const NoBox&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (const auto* dialog = qobject_cast<QDialog*>(watched);
                dialog && dialog->isWindow() &&
                (qobject_cast<const QMessageBox*>(dialog) || dialog->windowModality() != Qt::NonModal))
                fail_(Describe(*dialog));
        return false;
    }

    static std::string Describe(const QDialog& dialog) {
        QString text = dialog.windowTitle();
        if (const auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
            text += ": " + box->text();
            if (!box->informativeText().isEmpty()) text += " " + box->informativeText();
        } else {
            text += QString(" (") + dialog.metaObject()->className() + ")";
        }
        return text.toStdString();
    }

private:
    std::function<void(const std::string&)> fail_;
};

}  // namespace bench
