#pragma once
// The program's drawn picture of an ergometer model, a stand-in for a
// photograph: the ergometer in side view with its model name.
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

inline constexpr QSize kBikePictureSize(193, 217);

QPixmap BikePicture(const QString& model, const QColor& frame);
