/*
 * Beeps go to the installed beeper, or to a built-in one while the pointer is null.
 */
#include "service/ui/ServiceBeeper.h"

#include <QApplication>

namespace {
// Returns a reference so that Install can assign through it.
ServiceBeeper*& Installed() {
    static ServiceBeeper* beeper = nullptr;
    return beeper;
}
}  // namespace

void ServiceBeeper::Beep(int, int) { QApplication::beep(); }

ServiceBeeper& ServiceBeeper::Current() {
    static ServiceBeeper standard;
    return Installed() ? *Installed() : standard;
}

void ServiceBeeper::Install(ServiceBeeper* beeper) { Installed() = beeper; }
