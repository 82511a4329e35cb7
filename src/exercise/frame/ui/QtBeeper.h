#pragma once
// The program's beeper: the platform's simple beep.
#include <QApplication>

#include "exercise/frame/Beeper.h"

class QtBeeper : public Beeper {
public:
    void Beep() override { QApplication::beep(); }
};
