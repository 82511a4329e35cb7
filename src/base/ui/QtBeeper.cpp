/*
 * Passes a beep on to Qt's application-wide alert sound.
 */
#include "base/ui/QtBeeper.h"

#include <QApplication>

void QtBeeper::Beep() { QApplication::beep(); }
