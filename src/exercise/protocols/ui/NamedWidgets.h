#pragma once
// Labels and buttons created with their component name, which the
// translation looks them up by.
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
