/*
 * Joins a text field with two step buttons and keeps a position inside a range. Typing changes
 * only the text, while SetPosition clamps the position and rewrites the text from it. A caller
 * sets the range first, because SetPosition and Step both clamp to it.
 */
#include "guided/ui/GuidedEntryEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FormatSettings.h"
#include "guided/GuidedScript.h"

TGuidedEntryEdit::TGuidedEntryEdit(QWidget* parent) : QWidget(parent) {
    Edit = new QLineEdit("0", this);
    Edit->setObjectName("Edit");
    Edit->setMinimumWidth(Edit->fontMetrics().horizontalAdvance("0000") + 12);
    // Key presses go to the inner field and not to this widget, so they have to be filtered there.
    Edit->installEventFilter(this);
    UpButton = new QToolButton(this);
    UpButton->setArrowType(Qt::UpArrow);
    DownButton = new QToolButton(this);
    DownButton->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {UpButton, DownButton}) {
        button->setAutoRepeat(true);
        // A click on a button leaves the keyboard focus where it was, so typing can go on.
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(UpButton);
    buttons->addWidget(DownButton);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(Edit, 1);
    layout->addLayout(buttons);
    connect(UpButton, &QToolButton::clicked, this, [this] { Step(1); });
    connect(DownButton, &QToolButton::clicked, this, [this] { Step(-1); });
}

void TGuidedEntryEdit::SetRange(int low, int high) {
    low_ = low;
    // A high limit below the low one becomes the low one, since std::clamp needs ordered limits.
    // The position is not clamped again here.
    high_ = std::max(low, high);
}

void TGuidedEntryEdit::SetPosition(int position) {
    position_ = std::clamp(position, low_, high_);
    Edit->setText(QString::number(position_));
}

void TGuidedEntryEdit::Step(int steps) {
    const std::optional<long long> typed = Format::ParseInt(Edit->text().toStdString());
    // Clamping comes before the cast, so a huge number cannot be cut to a wrong int. With the
    // range 0 to 250, a typed 300 and one step down give 249.
    const int from = typed ? static_cast<int>(std::clamp<long long>(*typed, low_, high_)) : position_;
    SetPosition(from + steps);
}

bool TGuidedEntryEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without a character (arrows, Tab, Delete) are not typing.
        if (!text.isEmpty())
            for (QChar c : text)
                if (c.unicode() > 127 || !GuidedScript::IsEntryKey(static_cast<char>(c.unicode())))
                    return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TGuidedEntryEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        Edit->setMinimumWidth(Edit->fontMetrics().horizontalAdvance("0000") + 12);
    QWidget::changeEvent(event);
}
