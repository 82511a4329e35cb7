#pragma once
#include <QPixmap>

// The About box's picture: an ergometer's flywheel under a heart-rate trace, 145 x 145.
QPixmap AboutPicture();
