/*
 * Holds the installed beeper in an atomic, unowned pointer; while it is null, Instance hands out a
 * static beeper that does nothing.
 */
#include "base/Beeper.h"

#include <atomic>

namespace {

class SilentBeeper : public Beeper {
public:
    void Beep() override {}
    void Tone(unsigned, unsigned) override {}
};

std::atomic<Beeper*> g_installed{nullptr};

}  // namespace

Beeper& Beeper::Instance() {
    static SilentBeeper silent;
    Beeper* b = g_installed.load();
    return b ? *b : silent;
}

void Beeper::Install(Beeper* beeper) { g_installed.store(beeper); }
