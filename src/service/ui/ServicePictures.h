#pragma once
#include <QPixmap>
#include <QString>

// The tool's own pictures, drawn at run time so the program carries no image files.
// Names: "IDI_COLOR_XP" (the transfer picture of the main window, 40 x 39),
// "Image1" (a flywheel beside it), "TesvalImage" (the maker's picture, the link to its web page), "About" (145 x 145),
// "SplashLeft" and "SplashRight" (the connection splash). An unknown name gives a null pixmap.
QPixmap ServicePicture(const QString& name);
