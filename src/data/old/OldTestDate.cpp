/*
 * Checks a date number against a fixed range whose bounds are computed once.
 */
#include "data/old/OldTestDate.h"

#include "base/DateTime.h"

bool PossibleOldTestDate(double created) {
    static const double kFirst = DateTime::EncodeDate(1900, 1, 1);
    static const double kPastLast = DateTime::EncodeDate(2100, 1, 1);
    // The upper bound is excluded, so 31 December 2099 passes at any hour; NaN fails.
    return created >= kFirst && created < kPastLast;
}
