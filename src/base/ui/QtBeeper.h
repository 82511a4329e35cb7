#pragma once
#include "base/Beeper.h"

// The platform's alert sound; it has one pitch and length, so the frequency
// and duration of a tone are not heard apart.
class QtBeeper : public Beeper {
public:
    void Beep() override;
};
