// Writes the data files that ship beside the program:
//   menAstrand.bin, womenAstrand.bin   nomogram of uncorrected VO2max (l/min)
//   Male_class.num, Female_class.num   fitness norm limits (ml/kg/min)
//   whomenpar.bin, whowomenpar.bin     WHO test power ranges (W), stand-ins
// Usage: tesval_datagen <output folder>
//
// The committed copies in resources/ are this program's output; the build's
// tests run it again and fail when the two differ. Change the values here,
// never in the files.
//
// Nomogram
//   Source: Astrand P-O, Ryhming I. A nomogram for calculation of aerobic
//   capacity (physical fitness) from pulse rate during submaximal work.
//   J Appl Physiol 1954;7:218-221; in the algebraic form of Siconolfi SF,
//   Cullinane EM, Carleton RA, Thompson PD. Assessing VO2max in epidemiologic
//   studies: modification of the Astrand-Rhyming test. Med Sci Sports Exerc
//   1982;14:335-338:
//     men   VO2max = (0.00212 x kpm + 0.299) / (0.769 x HR - 48.5) x 100
//     women VO2max = (0.00193 x kpm + 0.326) / (0.769 x HR - 56.1) x 100
//   (l/min, kpm in kpm/min, HR in bpm). Its workload terms are the nomogram's
//   oxygen scale: about 0.9 l/min at 300 kpm/min, where an uptake of
//   0.014 x W + 0.129 reads 11-14 % low at the lowest workloads.
//   One value per heart rate 118..170 (rows) and workload column (men 300 to
//   1500 kpm/min in steps of 150, women 300 to 900 in steps of 75), computed
//   in double precision, rounded half away from zero to 0.01 l/min and stored
//   as little-endian float32, row after row: 53 x 9 values, 1908 bytes. No age
//   correction: the program multiplies by the heart-rate factor.
//
// Norms
//   Source: Shvartz E, Reibold RC. Aerobic fitness norms for males and females
//   aged 6 to 75 years: a review. Aviat Space Environ Med 1990;61:3-11.
//   Seven classes, "very poor" (1) to "excellent" (7). Of each published row
//   L1 is the lowest value of class 2 and L2..L6 the highest values of classes
//   2..6, so that the program's rule (v < L1: 1, v <= L2: 2, ..., v > L6: 7)
//   reproduces the table.
//   The rows taken here are the review's seven-class rows of ages 20 to 65,
//   which fill the age bands 20-24 to 60-64. Its rows for younger and older
//   ages could not be checked against the published table, and a guessed row
//   would classify as confidently as a published one. STAND-INS, not
//   published values: the bands 12-13, 14-15, 16-17 and 18-19 repeat the
//   20-24 row, and the bands 65-69, 70-74 and 75-79 repeat the 60-65 row.
//   File layout: 96 integers, limit-major (L1 of all 16 bands from the
//   youngest, then L2, ...), one line of 16 blank-separated values per limit.
//
// WHO power limits: whomenpar.bin, whowomenpar.bin
//   STAND-INS, not published values: no table of these ranges is published,
//   so they are computed here and must be replaced when one is.
//   For weight class c take M = the class's upper bound in kg, for age group
//   g the age A = 30, 45, 60 and the target heart rate T = b + 7.5, b, b - 7.5
//   (b = 125, 140, 155 for levels 1 to 3).
//   f = (T - 70) / (220 - A - 70): heart-rate reserve taken as VO2 reserve
//   (Swain DP, Leutholtz BC. Med Sci Sports Exerc 1997;29:410-414), resting
//   heart rate 70 assumed.
//   VO2max = the middle of class 4 of the norms above: men 42.5, 36.5, 30.0,
//   women 35.0, 29.0, 22.5 ml/kg/min for the three groups.
//   VO2 = 3.5 + f x (VO2max - 3.5); work = (VO2 - 7) x M / 1.8 kg.m/min (the
//   ACSM leg-cycling equation); P = work / 6.12 W.
//   Low and high limit = 0.9 P and 1.1 P rounded to the nearest 5 W, written
//   as little-endian signed 32-bit integers, class after class, nine rows
//   (3 x group + level - 1) of (low, high) each: 864 bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "exercise/frame/Float32LittleEndian.h"
#include "exercise/frame/NomogramLayout.h"
#include "exercise/frame/TestClassification.h"
#include "guided/WhoPowerLimits.h"

namespace {

// One sex's equation: VO2max = (perKpm x kpm + atZero) / (perBeat x HR - beatOffset) x 100.
struct NomogramReference {
    bool men;
    const char* file;
    double perKpm;
    double atZero;
    double perBeat;
    double beatOffset;
};

double VO2max(const NomogramReference& ref, int workloadKpm, int heartRate) {
    return (ref.perKpm * workloadKpm + ref.atZero) / (ref.perBeat * heartRate - ref.beatOffset) * 100;
}

bool WriteNomogram(const std::string& folder, const NomogramReference& ref) {
    using namespace NomogramLayout;
    std::string bytes;
    for (int heartRate = kFirstHeartRate; heartRate <= kLastHeartRate; ++heartRate) {
        for (int column = 0; column < kColumns; ++column) {
            const double rounded = std::round(VO2max(ref, ColumnWorkload(ref.men, column), heartRate) * 100) / 100;
            AppendFloat32LE(bytes, static_cast<float>(rounded));
        }
    }
    std::ofstream out(folder + "/" + ref.file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

using NormRow = int[TTestClassification::kLimits];

// Published rows L1..L6 for the ages 20-24, 25-29, ..., 55-59, 60-65.
constexpr NormRow kMen[] = {
    {32, 37, 43, 50, 56, 62}, {31, 35, 42, 48, 53, 59}, {29, 34, 40, 45, 51, 56},
    {28, 32, 38, 43, 48, 54}, {26, 31, 35, 41, 46, 51}, {25, 29, 34, 39, 43, 48},
    {24, 27, 32, 36, 41, 46}, {22, 26, 30, 34, 39, 43}, {21, 24, 28, 32, 36, 40},
};
constexpr NormRow kWomen[] = {
    {27, 31, 36, 41, 46, 51}, {26, 30, 35, 40, 44, 49}, {25, 29, 33, 37, 42, 46},
    {24, 27, 31, 35, 40, 44}, {22, 25, 29, 33, 37, 41}, {21, 23, 27, 31, 35, 38},
    {19, 22, 25, 29, 32, 36}, {18, 20, 23, 27, 30, 33}, {16, 18, 21, 24, 27, 30},
};
constexpr int kPublishedRows = 9;
constexpr int kFirstPublishedBand = 4;  // 20-24
static_assert(kFirstPublishedBand + kPublishedRows + 3 == TTestClassification::kBands);
// The analysis notes a class of ages outside the published rows as resting on
// no published norm; 65, the first age of the band 65-69, is the published 60-65 row's last.
static_assert(TTestClassification::kBandFirstAges[kFirstPublishedBand] ==
              TTestClassification::kFirstPublishedAge);
static_assert(TTestClassification::kBandFirstAges[kFirstPublishedBand + kPublishedRows] ==
              TTestClassification::kLastPublishedAge);

const int* RowOfBand(const NormRow* published, int band) {
    int row = band - kFirstPublishedBand;
    if (row < 0) row = 0;                                  // stand-in: 12-19 take 20-24
    if (row >= kPublishedRows) row = kPublishedRows - 1;  // stand-in: 65-79 take 60-65
    return published[row];
}

bool WriteNorms(const std::string& folder, const char* file, const NormRow* published) {
    std::string text;
    for (int limit = 0; limit < TTestClassification::kLimits; ++limit) {
        for (int band = 0; band < TTestClassification::kBands; ++band) {
            if (band > 0) text += ' ';
            text += std::to_string(RowOfBand(published, band)[limit]);
        }
        text += '\n';
    }
    std::ofstream out(folder + "/" + file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

void AppendInt32LE(std::string& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((bits >> shift) & 0xFF);
}

int RoundToFiveWatts(double watts) { return static_cast<int>(std::lround(watts / 5) * 5); }

bool WriteWhoLimits(const std::string& folder, bool men) {
    constexpr double kAges[] = {30, 45, 60};
    constexpr double kMenVO2max[] = {42.5, 36.5, 30.0};
    constexpr double kWomenVO2max[] = {35.0, 29.0, 22.5};
    const auto& bounds = men ? WhoPowerLimits::kMenBoundsKg : WhoPowerLimits::kWomenBoundsKg;
    std::string bytes;
    for (int bound : bounds) {
        for (int group = 0; group < 3; ++group) {
            for (int level = 1; level <= 3; ++level) {
                const double target = 110 + 15 * level + 7.5 * (1 - group);
                const double reserve = (target - 70) / (220 - kAges[group] - 70);
                const double vo2max = (men ? kMenVO2max : kWomenVO2max)[group];
                const double vo2 = 3.5 + reserve * (vo2max - 3.5);
                const double watts = (vo2 - 7) * bound / 1.8 / 6.12;
                AppendInt32LE(bytes, RoundToFiveWatts(0.9 * watts));
                AppendInt32LE(bytes, RoundToFiveWatts(1.1 * watts));
            }
        }
    }
    std::ofstream out(folder + "/" + WhoPowerLimits::FileName(men), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out) && bytes.size() == WhoPowerLimits::kFileSize;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = WriteNomogram(folder, {true, NomogramLayout::kMenFile, 0.00212, 0.299, 0.769, 48.5}) &&
                    WriteNomogram(folder, {false, NomogramLayout::kWomenFile, 0.00193, 0.326, 0.769, 56.1}) &&
                    WriteNorms(folder, TTestClassification::kMaleFile, kMen) &&
                    WriteNorms(folder, TTestClassification::kFemaleFile, kWomen) &&
                    WriteWhoLimits(folder, true) && WriteWhoLimits(folder, false);
    if (!ok) {
        std::fprintf(stderr, "cannot write the data files into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
