/*
 * Raises too-small power requests for a version-3 link and decides when the user hears of it.
 */
#include "exercise/frame/LeastPowerRule.h"

#include "base/Beeper.h"

LeastPowerRule::Outcome LeastPowerRule::Apply(int requested, int least, bool version3) {
    Outcome outcome{requested, false};
    if (version3 && requested < least) {
        outcome.sent = least;
        // With a least of 15, requests 10, 12, 20, 8 tell at 10 and 8 only.
        outcome.tell = pending_ || lastRequest_ >= least;
        if (outcome.tell) pending_ = false;
    }
    // Stores the request, not the raised value, which would make the next small request speak
    // again.
    lastRequest_ = requested;
    return outcome;
}

void BeepPowerRaised() { Beeper::Instance().Tone(1000, 200); }
