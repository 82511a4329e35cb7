/*
 * Watches a word-wrapped label through an event filter and sets its minimum height to what its
 * text needs at its current width.
 */
#include "base/ui/WrappedLabelHeight.h"

#include <QEvent>
#include <QLabel>

namespace {

class WrappedHeightFollower : public QObject {
public:
    explicit WrappedHeightFollower(QLabel* label) : QObject(label), label_(label) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
                                  event->type() == QEvent::Show))
            Follow();
        return QObject::eventFilter(watched, event);
    }

    void Follow() {
        // The height depends on the width alone, so setting it again changes nothing: no loop.
        const int need = label_->heightForWidth(label_->width());
        // Labels without a height for their width report -1, which is skipped. The minimum also
        // falls again when the label gets wider.
        if (need > 0 && need != label_->minimumHeight()) label_->setMinimumHeight(need);
    }

private:
    QLabel* label_;
};

}  // namespace

void KeepWrappedTextWhole(QLabel* label) {
    label->setWordWrap(true);
    auto* follower = new WrappedHeightFollower(label);
    label->installEventFilter(follower);
    // Sets the height for the present width at once, without waiting for an event; word wrap must
    // already be on for the measure to be right.
    follower->Follow();
}
