#pragma once
// What the protocol selection window shows and stores for a person's
// anaerobic settings, without the window.
#include <string>

#include "anaerobic/run/BoutWeightRules.h"

class CIxoTesvalZorqProtocol;

namespace zorq_selection {

// The kg and g fields for the settings' weight; without one (0 kg), the
// person's whole kilograms and 0 g. Grams are rounded up to the field's
// 100-g steps, so 72.3 kg (72.2999... in binary) shows 72 kg 300 g.
bout_weight::KgAndGrams WeightFields(double settingsKg, int personGrams);

// True when `newKg` lies more than half a kilogram from the person's stored
// whole kilograms, so the person's own weight follows it.
bool PersonWeightChanges(int personGrams, double newKg);

// The settings' weight from the fields; unedited fields give back
// `settingsKg` itself, so a weight the fields cannot show is not rounded away.
double SettingsWeight(bout_weight::KgAndGrams fields, double settingsKg, int personGrams);

// The protocol's brake weights, each in its unit, percentages followed by
// their kilograms at `personKg`; joined by " / ".
std::string BrakesText(const CIxoTesvalZorqProtocol& protocol, double personKg);

// The settings' sampling variable as shown: "Default" for one magnet's 2692.
std::string SamplingText(int samplingVariable);

}  // namespace zorq_selection
