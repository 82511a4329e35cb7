#pragma once
// Widgets created with their component name, which the translation
// (TranslateControl) and the tests look them up by. A window builds its
// labels, boxes, edits and buttons through these instead of helpers of its own.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "base/ui/ValueEdit.h"

// Names `widget` and hands it back, for widgets without a helper of their own.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

inline QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent) {
    return Named(new QLabel(text, parent), name);
}

inline QGroupBox* NamedGroup(const char* name, const QString& title, QWidget* parent) {
    return Named(new QGroupBox(title, parent), name);
}

// A page of a tab widget, or any plain container.
inline QWidget* NamedPage(const char* name, QWidget* parent) { return Named(new QWidget(parent), name); }

inline QLineEdit* NamedEdit(const char* name, QWidget* parent) { return Named(new QLineEdit(parent), name); }

// An edit that shows a value: it takes no typing and no focus, so Tab passes
// it by, and it is as wide as its text needs.
inline QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
    QLineEdit* edit = Named(new ValueEdit(parent), name);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Enter in a window's fields does not press it.
inline QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
    QPushButton* button = Named(new QPushButton(text, parent), name);
    button->setAutoDefault(false);
    return button;
}

// A caption named `name` in column 0 and `value` in column 1 of `row`; the caption is returned.
inline QLabel* AddNamedRow(QGridLayout* grid, int row, const char* name, const QString& text, QWidget* value,
                           QWidget* parent) {
    QLabel* caption = NamedLabel(name, text, parent);
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    return caption;
}
