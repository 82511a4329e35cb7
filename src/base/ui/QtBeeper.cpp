#include "base/ui/QtBeeper.h"

#include <QApplication>

void QtBeeper::Beep(int, int) { QApplication::beep(); }
