// What the Wingate window shows, apart from its widgets: weights and units,
// the index and 5-s texts, the curves with the fastest pulse and the axes.
#include "anaerobic/analysis/WingateDisplay.h"

#include <gtest/gtest.h>

#include "base/FormatSettings.h"

using namespace wingate_display;

// The two weights take different paths from the same grams. The person's 80'900 g are cut to whole
// kilograms and show as 80, while the test's weight keeps its fraction as the divisor 80.9 and is
// rounded to 81 only when written.
TEST(WingateDisplayTest, WeightsAreWholeKilogramsOfThePersonAndTheTestsWeightInEitherUnits) {
    struct Case {
        int32_t personGrams;
        double testGrams;
        bool metric;
        const char* weight;        // Num(4, 0)
        const char* weightInTest;  // TestWeightText(6)
        float divisor;
        bool testKnown;
    };
    // In pounds the substitute person's weight of 1 kg is converted too: 1 / 0.454 = 2.2, shown as
    // 2. An unknown test weight leaves the divisor at 1 in both units, so testKnown is what tells
    // it from a real weight of 1.
    const Case cases[] = {
        {80'900, 80'900, true, "80", "81", 80.9f, true},
        // A person's weight of 0 shows as 1; a test without a weight shows none,
        // has no per-kg values and divides its curves by nothing, in either units.
        {0, 0, true, "1", "\u2013", 1, false},
        {0, 0, false, "2", "\u2013", 1, false},
        // Pounds as the program has always converted them: kilograms / 0.454.
        {80'000, 80'000, false, "176", "176", static_cast<float>(80 * 2.2026431718061673), true},
    };
    for (const Case& c : cases) {
        const Weights w = DisplayWeights(c.personGrams, c.testGrams, c.metric);
        EXPECT_EQ(Format::PrecisionNumber(w.profile, 4, 0), c.weight) << c.personGrams;
        EXPECT_EQ(TestWeightText(w, 6), c.weightInTest) << c.testGrams;
        EXPECT_FLOAT_EQ(w.test, c.divisor) << c.testGrams;
        EXPECT_EQ(w.testKnown, c.testKnown) << c.testGrams;
    }
    // 5'000 g are 5 kg, and 5 / 0.454 = 11.01, written with a decimal comma and one decimal.
    EXPECT_EQ(Format::PrecisionNumber(DisplayBrakeWeight(5'000, false), 4, 1), "11,0");
    EXPECT_EQ(Format::PrecisionNumber(DisplayBrakeWeight(5'000, true), 4, 1), "5,0");
    // 180 cm / 2.54 = 70.87 inches, which is 5 feet and 10.87 inches, rounded to 11.
    EXPECT_EQ(HeightText(180, false, 4), "5' 11\"");
    EXPECT_EQ(HeightText(180, true, 4), "180");
    // Each %s takes one number with one decimal, so 24.96 is rounded up to 25,0.
    EXPECT_EQ(StretchText("Indices, %s to %s s", {5, 24.96}), "Indices, 5,0 to 25,0 s");
}

TEST(WingateDisplayTest, IndicesAreWrittenInTheirFormatsWithPerKilogramValuesOverTheTestWeight) {
    Indices i;
    i.peak = 1000;
    i.mean = 750.5f;
    i.minimum = 500;
    i.drop = 500;
    i.dropRate = 17.25f;
    i.dropPercent = 45.678f;
    i.timeAtPeak = 2.345f;
    i.decline = 480.13f;
    // The profile weight 80 and the test weight 80.9 differ on purpose: 1000 / 80.9 = 12.36,
    // whereas dividing by the profile weight would give 12.50.
    const IndexTexts t = FormatIndices(i, {80, 80.9f, true});
    EXPECT_EQ(t.peak, "1 000,00");
    EXPECT_EQ(t.peakPerKg, "12,36");
    EXPECT_EQ(t.mean, "750,50");
    EXPECT_EQ(t.meanPerKg, "9,28");
    EXPECT_EQ(t.minimumPerKg, "6,18");
    EXPECT_EQ(t.dropPerKg, "6,18");
    EXPECT_EQ(t.dropRate, "17,25");
    // The drop rate per kilogram has three decimals where the other values have two: 17.25 / 80.9
    // = 0.2132.
    EXPECT_EQ(t.dropRatePerKg, "0,213");
    EXPECT_EQ(t.dropPercent, "45,68");
    // The time is held in seconds and written in whole milliseconds with grouped thousands, so
    // 2.345 becomes 2 345.
    EXPECT_EQ(t.timeAtPeakMs, "2 345");
    EXPECT_EQ(t.decline, "480,13");

    // Without a weight in the test only the per-kg values are missing.
    const IndexTexts none = FormatIndices(i, DisplayWeights(80'000, 0, true));
    for (const std::string* perKg :
         {&none.peakPerKg, &none.meanPerKg, &none.minimumPerKg, &none.dropPerKg, &none.dropRatePerKg})
        EXPECT_EQ(*perKg, "\u2013");
    // The divisor is 1 without a test weight, so a per-kg text that skipped testKnown would repeat
    // the absolute value instead of showing the dash.
    EXPECT_EQ(none.peak, t.peak);
    EXPECT_EQ(none.dropRate, t.dropRate);
}

TEST(WingateDisplayTest, FiveSecondRowsNameTheirSecondsAndShowADashWithoutPower) {
    // Each entry maps the second that ends a stretch to its cadence and power, in that order. The
    // key 10 therefore becomes the row 5...10.
    const SecondTable table = {{5, {100.4, 500}}, {10, {90, 0}}, {15, {0, 0}}};
    const std::vector<FiveSecondRow> rows = FiveSecondRows(table, {80, 80.9f, true});
    // The rows are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(rows.size(), 3u);
    const auto cells = [](const FiveSecondRow& r) {
        return std::vector<std::string>{r.time, r.power, r.powerPerKg, r.cadence};
    };
    EXPECT_EQ(cells(rows[0]), (std::vector<std::string>{"0...5", "500,00", "6,18", "100"}));
    // A power of 0 gives a hyphen in both power columns, but the cadence is still written, even
    // when it is 0 as in the next row.
    EXPECT_EQ(cells(rows[1]), (std::vector<std::string>{"5...10", "-", "-", "90"}));
    EXPECT_EQ(cells(rows[2]), (std::vector<std::string>{"10...15", "-", "-", "0"}));

    const std::vector<FiveSecondRow> unweighed = FiveSecondRows(table, DisplayWeights(80'000, 0, true));
    EXPECT_EQ(cells(unweighed[0]), (std::vector<std::string>{"0...5", "500,00", "\u2013", "100"}));
    // Missing power wins over a missing weight: this row keeps its hyphen per kilogram, while the
    // row with power above shows the longer dash of an unknown weight.
    EXPECT_EQ(cells(unweighed[1]), cells(rows[1]));
}

TEST(WingateDisplayTest, TheFastestPulseIsTheLaterOfEqualCadencesAfterTheStart) {
    // A point holds time, cadence and power. The 150s up to second 0 would win if they counted; of
    // the two 130s after it, the one at 4.0 s is expected over the one at 2.5 s.
    const std::vector<SeriesPoint> pulses = {
        {-0.5, 150, 900}, {0, 150, 950},  // before and at the start: never the fastest
        {1.0, 120, 700},  {2.5, 130, 800}, {4.0, 130, 820}, {6.0, 110, 600}};
    const std::vector<SeriesPoint> averages = {{1.0, 0, 700}, {3.0, 0, -10}, {5.5, 0, 640}};
    // The last argument is the weight that the powers are divided by.
    const Curves curves = BuildCurves(pulses, averages, 2);
    EXPECT_EQ(curves.fastest.time, 4.0);
    // The fastest pulse keeps its absolute power, 820 and not 410, although the curves are per
    // kilogram.
    EXPECT_EQ(curves.fastest.power, 820);
    const FastestTexts texts = FormatFastest(curves.fastest);
    EXPECT_EQ(texts.cadence, "130,00");
    EXPECT_EQ(texts.timeMs, "4 000");
    EXPECT_EQ(texts.power, "820,00");
    // Every pulse is drawn, per kg; averages below 0 are not.
    ASSERT_EQ(curves.power.size(), pulses.size());
    // 700 / 2 = 350; the cadence below is not divided.
    EXPECT_EQ(curves.power[2].y, 350);
    EXPECT_EQ(curves.cadence[3].y, 130);
    ASSERT_EQ(curves.powerAverage.size(), 2u);
    // The average of -10 at 3.0 s is dropped, so the point at 5.5 s moves up to index 1.
    EXPECT_EQ(curves.powerAverage[1].x, 5.5);
    EXPECT_EQ(curves.powerAverage[1].y, 320);
}

TEST(WingateDisplayTest, AxesRunFromTheCurvesToTheLastAverageTime) {
    const std::vector<SeriesPoint> pulses = {{-0.5, 60.2, 100}, {1.0, 121.7, 700}, {6.0, 110, 600}};
    const Curves curves = BuildCurves(pulses, {{1.0, 0, 700}, {5.5, 0, 640}}, 2);
    // A range can be missing, so all four are checked before they are dereferenced.
    ASSERT_TRUE(curves.powerTime && curves.powerValue && curves.cadenceTime && curves.cadenceValue);
    // The power chart's time axis has a margin of 1 s: -0.5 - 1 from the first pulse, and 5.5 + 1
    // from the last average rather than from the last pulse at 6.0.
    EXPECT_DOUBLE_EQ(curves.powerTime->min, -1.5);
    EXPECT_DOUBLE_EQ(curves.powerTime->max, 6.5);
    // The power range comes from the averages per kilogram with a margin of 1: 640 / 2 - 1 and 700
    // / 2 + 1. The pulse of 100, which is 50 per kilogram, does not widen it.
    EXPECT_DOUBLE_EQ(curves.powerValue->min, 319);
    EXPECT_DOUBLE_EQ(curves.powerValue->max, 351);
    // The cadence chart's margin is 0.2 s, so its axis ends at 5.7, before the last pulse.
    EXPECT_DOUBLE_EQ(curves.cadenceTime->min, -0.7);
    EXPECT_DOUBLE_EQ(curves.cadenceTime->max, 5.7);
    // The cadence margin is 10. The lower end keeps its fraction, 60.2 - 10 = 50.2, but the upper
    // end loses it: 121.7 + 10 gives 131.
    EXPECT_DOUBLE_EQ(curves.cadenceValue->min, 50.2);
    EXPECT_DOUBLE_EQ(curves.cadenceValue->max, 131);

    // Without averages the pulses' last time ends the axes; without pulses there are none.
    const Curves pulsesOnly = BuildCurves(pulses, {}, 2);
    // The last pulse at 6.0 plus the margin of 1 s.
    EXPECT_DOUBLE_EQ(pulsesOnly.powerTime->max, 7);
    EXPECT_FALSE(pulsesOnly.powerValue);
    const Curves none = BuildCurves({}, {}, 2);
    EXPECT_FALSE(none.powerTime || none.powerValue || none.cadenceTime || none.cadenceValue);
}
