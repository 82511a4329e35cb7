#pragma once
// A window's design size as a minimum that its texts may exceed: the layout
// returned fills `window`, is at least `minimum` (client area), and grows
// with whatever its contents need at a larger font.
#include <QBoxLayout>
#include <QSize>

inline QVBoxLayout* LayoutWithMinimumClientSize(QWidget* window, QSize minimum) {
    auto* outer = new QHBoxLayout(window);
    const QMargins margins = outer->contentsMargins();
    outer->addStrut(minimum.height() - margins.top() - margins.bottom());
    auto* inner = new QVBoxLayout;
    inner->addStrut(minimum.width() - margins.left() - margins.right());
    outer->addLayout(inner);
    return inner;
}
