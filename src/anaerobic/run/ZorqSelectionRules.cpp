/*
 * Converts between stored weights and the selection window's fields and texts, keeping no state.
 * SettingsWeight runs WeightFields again to tell edited fields from untouched ones.
 */
#include "anaerobic/run/ZorqSelectionRules.h"

#include "base/FormatSettings.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"

namespace zorq_selection {

namespace {
constexpr int kDefaultSampling = 2692;
}

bout_weight::KgAndGrams WeightFields(double settingsKg, int personGrams) {
    if (settingsKg == 0) return {personGrams / 1000, 0};
    const int kg = static_cast<int>(settingsKg);
    int grams = static_cast<int>((settingsKg - kg) * 1000);
    if (grams % 100 != 0) grams += 1;
    return {kg, grams};
}

bool PersonWeightChanges(int personGrams, double newKg) {
    const int stored = personGrams / 1000;
    // With 72 kg stored, 71.5 and 72.5 still count as unchanged, while 71.4 and 72.6 do not.
    return stored + 1 < newKg + 0.5 || stored - 1 > newKg - 0.5;
}

double SettingsWeight(bout_weight::KgAndGrams fields, double settingsKg, int personGrams) {
    // With no settings weight the untouched fields show the person's kilograms, so those are
    // returned instead of 0.
    if (fields == WeightFields(settingsKg, personGrams) && settingsKg != 0) return settingsKg;
    return bout_weight::Kilograms(fields);
}

std::string BrakesText(const CIxoTesvalZorqProtocol& protocol, double personKg) {
    std::string text;
    for (std::size_t i = 0; i < protocol.BrakeWeights.size(); ++i) {
        const double weight = protocol.BrakeWeights[i];
        if (i > 0) text += " / ";
        text += Format::Fixed(weight, 1);
        if (protocol.BrakeType != 0)
            text += " % (" + Format::Fixed(weight * 0.01 * personKg, 1) + " kg) ";
        else
            text += " kg";
    }
    return text;
}

std::string SamplingText(int samplingVariable) {
    if (samplingVariable == kDefaultSampling) return "Default";
    // Scaled back from ten-thousandths: 1346 is shown as the number 0.1346.
    return Format::Grouped(samplingVariable * 0.0001, 4);
}

}  // namespace zorq_selection
