/*
 * Each button's id in the group is its index in items, so looking up, choosing and reading an item
 * all go through QButtonGroup by that one number.
 */
#include "service/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>
#include <QGridLayout>

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, const QStringList& items, QWidget* parent,
                       int columns)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)) {
    setObjectName(objectName);
    auto* layout = new QGridLayout(this);
    // Rounds up, so the last column may be shorter: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3
    // per column, and item 3 lands in row 0 of column 1. The outer max keeps the divisor below at
    // least 1.
    const int perColumn = std::max(1, static_cast<int>((items.size() + std::max(columns, 1) - 1) / std::max(columns, 1)));
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName + QString::number(i));
        buttons_->addButton(button, i);
        layout->addWidget(button, i % perColumn, i / perColumn);
    }
}

// checkedId() is -1 when no button is checked.
int RadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons()) button->setChecked(false);
    // Without this, several items could be checked at once afterwards.
    buttons_->setExclusive(true);
}

QString RadioGroup::ItemText(int index) const {
    const QAbstractButton* button = buttons_->button(index);
    return button ? button->text() : QString();
}
