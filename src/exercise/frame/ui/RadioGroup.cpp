/*
 * Keeps the radio buttons in a vertical layout and in a QButtonGroup, with the item index as
 * button id, so clicks, lookups and the selection all go by index.
 */
#include "exercise/frame/ui/RadioGroup.h"

RadioGroup::RadioGroup(const QString& objectName, const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), layout_(new QVBoxLayout(this)) {
    setObjectName(objectName);
    buttons_.setExclusive(true);
    // idClicked comes from the user's clicks only: SetItemIndex changes the selection without
    // emitting ItemIndexChanged.
    connect(&buttons_, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT ItemIndexChanged(id); });
    SetItems(items);
}

void RadioGroup::SetItems(const QStringList& items) {
    const auto old = buttons_.buttons();
    for (QAbstractButton* button : old) {
        buttons_.removeButton(button);
        delete button;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(objectName() + QString::number(i));
        buttons_.addButton(button, i);
        // Inserted at its index rather than appended, so rebuilt items stay above anything a
        // window has added through ItemLayout.
        layout_->insertWidget(i, button);
    }
}

int RadioGroup::ItemIndex() const { return buttons_.checkedId(); }

void RadioGroup::SetItemIndex(int index) {
    if (QAbstractButton* button = buttons_.button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    buttons_.setExclusive(false);
    for (QAbstractButton* button : buttons_.buttons()) button->setChecked(false);
    buttons_.setExclusive(true);
}

QRadioButton* RadioGroup::Item(int index) const { return qobject_cast<QRadioButton*>(buttons_.button(index)); }
