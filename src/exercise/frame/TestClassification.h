#pragma once
// Puts a VO2max in ml/kg/min into fitness class 1 (lowest) to 7 (highest)
// against six limits of a norm row chosen by sex and age band; class 0 means no
// class. The norm tables are process-wide and used on the main thread only.
#include <array>
#include <string>

class TTestClassification {
public:
    static constexpr int kBands = 16;
    static constexpr int kLimits = 6;
    static constexpr char kMaleFile[] = "Male_class.num";
    static constexpr char kFemaleFile[] = "Female_class.num";
    using NormTable = std::array<std::array<int, kLimits>, kBands>;

    // First age of each band; the last band ends at 79.
    static constexpr std::array<int, kBands> kBandFirstAges = {12, 14, 16, 18, 20, 25, 30, 35,
                                                               40, 45, 50, 55, 60, 65, 70, 75};
    static constexpr int kLastAge = 79;
    // The ages the published norm rows cover (20-24 to 60-65). The shipped
    // rows of the younger and older bands repeat the nearest published row
    // (tools/datagen): a class from them rests on no published norm.
    static constexpr int kFirstPublishedAge = 20;
    static constexpr int kLastPublishedAge = 65;
    static bool HasPublishedRow(int age) { return age >= kFirstPublishedAge && age <= kLastPublishedAge; }

    static NormTable MaleNormTable;
    static NormTable FemaleNormTable;

    // Reads both norm files from dataFolder (by default the program folder).
    // False, with the tables unchanged, when either file cannot be opened. A
    // value that cannot be read leaves its entry and the rest of that file's
    // entries as they were.
    static bool LoadNormTables(const std::string& dataFolder = {});

    // Classifies against the process-wide tables.
    TTestClassification() = default;
    // Classifies against a copy of the tables its owner keeps (they outlive it).
    TTestClassification(const NormTable& male, const NormTable& female) : male_(&male), female_(&female) {}

    void SetPerson(int age, const std::string& sex);
    // 0 without a norm row, for 0 and for a value that is not a number.
    int Classify(double vo2max);
    // Limit 0..5 of the person's row; 0 without a row.
    double GetLimit(int index);

private:
    bool SelectRow();

    const NormTable* male_ = &MaleNormTable;
    const NormTable* female_ = &FemaleNormTable;
    int age_ = 0;
    std::string sex_;
    const std::array<int, kLimits>* row_ = nullptr;
};
