#include "base/Beeper.h"

#include <atomic>
#include <cstdio>

namespace {

class BellBeeper : public Beeper {
public:
    void Beep(int, int) override { std::fputc('\a', stderr); }
};

std::atomic<Beeper*> g_installed{nullptr};

}  // namespace

Beeper& Beeper::Instance() {
    static BellBeeper fallback;
    Beeper* b = g_installed.load();
    return b ? *b : fallback;
}

void Beeper::Install(Beeper* beeper) { g_installed.store(beeper); }
