#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "base/Paths.h"
#include "support/TempDir.h"
#include "exercise/frame/Float32LittleEndian.h"
#include "exercise/frame/NomogramLayout.h"
#include "exercise/frame/TestClassification.h"

using namespace NomogramLayout;

namespace {

std::vector<float> ReadNomogram(const std::string& name) {
    const std::string bytes = ReadFileBytes(Paths::Join(Paths::ProgramFolder(), name));
    EXPECT_EQ(bytes.size(), kFileBytes) << name;
    std::vector<float> values;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        values.push_back(ReadFloat32LE(reinterpret_cast<const unsigned char*>(bytes.data() + i)));
    }
    return values;
}

}  // namespace

TEST(ShippedDataFiles, NomogramsFallWithHeartRateAndRiseWithWorkload) {
    for (const char* name : {kMenFile, kWomenFile}) {
        const auto v = ReadNomogram(name);
        ASSERT_EQ(v.size(), std::size_t(kValueCount)) << name;
        for (int hr = kFirstHeartRate; hr <= kLastHeartRate; ++hr) {
            for (int c = 0; c < kColumns; ++c) {
                const float value = v[Index(hr, c)];
                if (hr > kFirstHeartRate) {
                    EXPECT_LT(value, v[Index(hr - 1, c)]) << name << " " << hr << "/" << c;
                }
                if (c > 0) {
                    EXPECT_GT(value, v[Index(hr, c - 1)]) << name << " " << hr << "/" << c;
                }
            }
        }
    }
    // The classic nomogram reads about 3.6 l/min for a man at 166 bpm on 1200 kpm/min.
    const auto men = ReadNomogram(kMenFile);
    ASSERT_EQ(Index(166, 6), 438);
    EXPECT_GE(men[438], 3.45f);
    EXPECT_LE(men[438], 3.75f);
}

TEST(ShippedDataFiles, NormsHoldNinetySixLimitsAndClassifyAsPublished) {
    for (const char* name : {TTestClassification::kMaleFile, TTestClassification::kFemaleFile}) {
        std::istringstream in(ReadFileBytes(Paths::Join(Paths::ProgramFolder(), name)));
        int count = 0;
        for (int value; in >> value;) ++count;
        EXPECT_TRUE(in.eof()) << name << " holds something that is not an integer";
        EXPECT_EQ(count, 96) << name;
    }

    const auto savedMale = TTestClassification::MaleNormTable;
    const auto savedFemale = TTestClassification::FemaleNormTable;
    ASSERT_TRUE(TTestClassification::LoadNormTables());
    struct Case { int age; const char* sex; double vo2; int cls; };
    const Case cases[] = {
        {22, "M", 44.0, 4}, {22, "M", 31.9, 1}, {22, "M", 62.5, 7},
        {62, "F", 31.0, 7}, {62, "F", 16.0, 2}, {45, "F", 27.0, 3},
    };
    for (const auto& c : cases) {
        TTestClassification classification;
        classification.SetPerson(c.age, c.sex);
        EXPECT_EQ(classification.Classify(c.vo2), c.cls) << c.age << c.sex << " " << c.vo2;
    }
    TTestClassification::MaleNormTable = savedMale;
    TTestClassification::FemaleNormTable = savedFemale;
}
