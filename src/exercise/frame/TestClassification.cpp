/*
 * Fills two process-wide norm tables from number files and ranks a VO2max against one row of them.
 * SetPerson only stores the age and sex; Classify and GetLimit each look up the row again, so a
 * changed person counts from the next call. Until a file is read the entries are 0, and a positive
 * value then falls in class 7.
 */
#include "exercise/frame/TestClassification.h"

#include <cmath>
#include <fstream>

#include "base/Paths.h"

TTestClassification::NormTable TTestClassification::MaleNormTable{};
TTestClassification::NormTable TTestClassification::FemaleNormTable{};

namespace {

// Reads the next integer into `entry`; a failed read leaves it and, since the
// stream stays failed, every later entry of the same file.
void ReadInto(std::ifstream& in, int& entry) {
    int value = 0;
    if (in >> value) entry = value;
}

}  // namespace

bool TTestClassification::LoadNormTables(const std::string& dataFolder) {
    const std::string folder = dataFolder.empty() ? Paths::ProgramFolder() : dataFolder;
    std::ifstream male(Paths::Join(folder, kMaleFile));
    std::ifstream female(Paths::Join(folder, kFemaleFile));
    if (!male.is_open() || !female.is_open()) return false;
    // Limit-major: limit 1 of every band from the youngest, then limit 2, ...
    for (int limit = 0; limit < kLimits; ++limit) {
        for (int band = 0; band < kBands; ++band) {
            ReadInto(male, MaleNormTable[band][limit]);
            ReadInto(female, FemaleNormTable[band][limit]);
        }
    }
    return true;
}

void TTestClassification::SetPerson(int age, const std::string& sex) {
    age_ = age;
    sex_ = sex;
}

bool TTestClassification::SelectRow() {
    // Ages above 79 use the last band. Below 12 there is no row, and that check also guarantees
    // that the search stops at band 0 at the latest. Age 27 stops at band 5, which starts at 25.
    if (age_ > kLastAge) age_ = kLastAge;
    if (age_ < kBandFirstAges[0]) return false;
    int band = kBands - 1;
    while (age_ < kBandFirstAges[band]) --band;
    // A sex other than "M" takes the female table.
    row_ = &(sex_ == "M" ? *male_ : *female_)[band];
    return true;
}

int TTestClassification::Classify(double vo2max) {
    if (!SelectRow() || vo2max == 0 || std::isnan(vo2max)) return 0;
    const auto& limits = *row_;
    // Limit 1 itself belongs to class 2, but each later limit belongs to the class below it: with
    // limits 30, 35, 40, a value of 30 or 35 gives 2 and 35.1 gives 3.
    if (vo2max < limits[0]) return 1;
    for (int i = 1; i < kLimits; ++i) {
        if (vo2max <= limits[i]) return i + 1;
    }
    return 7;
}

double TTestClassification::GetLimit(int index) {
    if (!SelectRow() || index < 0 || index >= kLimits) return 0;
    return (*row_)[index];
}
