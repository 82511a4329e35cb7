#include "exercise/frame/PredictedMaxHr.h"

#include "config/Settings.h"
#include "exercise/frame/MaxHrCalculator.h"

namespace {

void SwitchOffUnsetPair(int& low, int& high) {
    if (low == 0 && high == 0) low = high = -1;
}

}  // namespace

int PredictedMaxHr(int age, MaxHrRanges r) {
    if (r.f1l == 0 && r.f1h >= 0) {
        SwitchOffUnsetPair(r.f2l, r.f2h);
        SwitchOffUnsetPair(r.f3l, r.f3h);
    }
    try {
        return MaxHrCalculator(r.f1l, r.f1h, r.f2l, r.f2h, r.f3l, r.f3h).GetMaxHr(age);
    } catch (const MaxHrCalculator::EAgesOverlap&) {
    } catch (const MaxHrCalculator::ENotAllAgesCovered&) {
    }
    return 220 - age;
}

int PredictedMaxHr(int age) {
    MaxHrRanges r{};
    Settings::Instance().GetMaxHrFormulaRanges(r.f1l, r.f1h, r.f2l, r.f2h, r.f3l, r.f3h);
    return PredictedMaxHr(age, r);
}
