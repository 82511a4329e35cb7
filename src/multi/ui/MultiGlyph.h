#pragma once
// A picture of the multi-ergometer test's buttons, drawn by tools/icongen at
// 24 px with a "@2x" file for scaled screens and a disabled variant.
#include <QIcon>
#include <QString>

inline QIcon MultiGlyph(const char* name) {
    const QString stem = QString(":/icons/multi_%1").arg(name);
    QIcon icon(stem + ".png");
    icon.addFile(stem + "_disabled.png", {}, QIcon::Disabled);
    icon.addFile(stem + "_disabled@2x.png", {}, QIcon::Disabled);
    return icon;
}
