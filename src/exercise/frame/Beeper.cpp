/*
 * Routes beeps to one program-wide beeper, with a do-nothing object as fallback so callers need no
 * null check.
 */
#include "exercise/frame/Beeper.h"

namespace {

class SilentBeeper : public Beeper {
public:
    void Beep() override {}
};

SilentBeeper silent;
Beeper* installed = nullptr;

}  // namespace

Beeper& Beeper::Instance() { return installed ? *installed : silent; }

void Beeper::Install(Beeper* beeper) { installed = beeper; }
