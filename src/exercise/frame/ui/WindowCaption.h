#pragma once
// A window caption from the language file; an empty text keeps the design-time caption.
#include <QString>
#include <QWidget>
#include <string>

inline void SetWindowCaption(QWidget* window, const std::string& text) {
    if (!text.empty()) window->setWindowTitle(QString::fromStdString(text));
}
