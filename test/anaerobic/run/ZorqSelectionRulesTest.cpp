/*
 * Checks how a body weight passes between the stored settings, the person's record and the entry
 * fields, and how brake weights and sampling are worded. Settings hold kilograms and the person's
 * record grams; a settings weight of 0 means that none is stored.
 */
#include "anaerobic/run/ZorqSelectionRules.h"

#include <gtest/gtest.h>

#include "base/FormatSettings.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"

using bout_weight::KgAndGrams;
using namespace zorq_selection;

TEST(ZorqSelectionRules, WeightFieldsFromTheSettingsOrThePerson) {
    EXPECT_EQ(WeightFields(72.3, 70000), (KgAndGrams{72, 300})) << "72.2999... rounds up to its 100 g";
    EXPECT_EQ(WeightFields(80.0, 70000), (KgAndGrams{80, 0}));
    EXPECT_EQ(WeightFields(0, 72850), (KgAndGrams{72, 0})) << "no settings: the person's whole kilograms";
}

TEST(ZorqSelectionRules, PersonWeightFollowsOnlyAChangeOfMoreThanHalfAKilogram) {
    // 70000 g against 70.4 kg differ by 0.4 kg, which is too little; 0.6 kg is enough in either
    // direction.
    EXPECT_FALSE(PersonWeightChanges(70000, 70.4));
    EXPECT_TRUE(PersonWeightChanges(70000, 70.6));
    EXPECT_FALSE(PersonWeightChanges(70000, 69.6));
    EXPECT_TRUE(PersonWeightChanges(70000, 69.4));
}

TEST(ZorqSelectionRules, UneditedFieldsKeepTheStoredWeight) {
    EXPECT_DOUBLE_EQ(SettingsWeight({72, 300}, 72.3, 70000), 72.3);
    EXPECT_DOUBLE_EQ(SettingsWeight({72, 350 - 50}, 72.35, 70000), 72.3) << "an edit takes the fields";
    EXPECT_DOUBLE_EQ(SettingsWeight({70, 0}, 0, 70000), 70.0) << "no settings row yet";
}

TEST(ZorqSelectionRules, BrakesTextInKilogramsOrPercentWithTheirKilograms) {
    // The format settings belong to the whole process. The checks here go on after a failure, so
    // the last line restores them.
    const FormatSettings saved = FormatSettings::Process();
    FormatSettings::Process().DecimalSeparator = ',';
    CIxoTesvalZorqProtocol protocol;
    protocol.BrakeWeights = {7.5, 8};
    EXPECT_EQ(BrakesText(protocol, 80.0), "7,5 kg / 8,0 kg");
    protocol.SetBrakeType(1);
    // Each percent entry ends in a space of its own, which gives two before the slash and one at
    // the end. The kilograms are 7.5 and 8 percent of 80.
    EXPECT_EQ(BrakesText(protocol, 80.0), "7,5 % (6,0 kg)  / 8,0 % (6,4 kg) ");
    EXPECT_EQ(SamplingText(2692), "Default");
    EXPECT_EQ(SamplingText(449), "0,0449");
    FormatSettings::Process() = saved;
}
