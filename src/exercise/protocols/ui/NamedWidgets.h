#pragma once
// Labels and buttons created with their component name, which the
// translation looks them up by.
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

inline QLabel* NamedLabel(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Enter in a dialog's fields does not press it.
inline QPushButton* NamedButton(const char* name, const char* text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A caption named `name` in column 0 and `value` in column 1 of `row`; the caption is returned.
inline QLabel* AddNamedRow(QGridLayout* grid, int row, const char* name, const char* text, QWidget* value,
                           QWidget* parent) {
    auto* caption = NamedLabel(name, text, parent);
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    return caption;
}
