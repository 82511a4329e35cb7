#pragma once
// An edit that shows a value the window computed ("Very poor", "42,7"): read
// only and never narrower than its text, so the layout gives a longer value
// or a larger font the room it needs instead of cutting it.
#include <QLineEdit>
#include <algorithm>

class ValueEdit : public QLineEdit {
public:
    explicit ValueEdit(QWidget* parent) : QLineEdit(parent) {
        setReadOnly(true);
        connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
    }

    QSize minimumSizeHint() const override { return WithTextWidth(QLineEdit::minimumSizeHint()); }
    QSize sizeHint() const override { return WithTextWidth(QLineEdit::sizeHint()); }

private:
    // The edit lays its text out 2 px in from its contents on each side, and
    // its cursor takes one more.
    static constexpr int kTextSideMargins = 2 * 2 + 1;

    QSize WithTextWidth(QSize size) const {
        // The smallest hint holds one widest character besides the frame and margins.
        const int frame = QLineEdit::minimumSizeHint().width() - fontMetrics().maxWidth();
        const int needed = frame + kTextSideMargins + fontMetrics().horizontalAdvance(displayText());
        size.setWidth(std::max(size.width(), needed));
        return size;
    }
};
