#pragma once
// Old tests were recorded between 1900 and 2099; a date outside them is a
// damaged field, and the test would be stored a thousand years off.
bool PossibleOldTestDate(double created);
