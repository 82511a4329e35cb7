#pragma once
// VO2max in l/min of a single-workload test from the nomogram files, corrected
// by the heart-rate factor of the person's maximal heart rate.
#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "exercise/frame/NomogramLayout.h"

class AstrandCalc {
public:
    // The heart-rate factor table: writes the row's maximal heart rate, age and
    // factor (factor -1 when there is no row) and answers true; answers false
    // and writes nothing when the query cannot run.
    using HrFactorLookup = std::function<bool(int& maxHeartRate, int& age, double& factor)>;

    // Reads both nomogram files from dataFolder (by default the program folder);
    // a file that cannot be read is reported to the user.
    explicit AstrandCalc(HrFactorLookup lookup, const std::string& dataFolder = {});

    void SetPerson(int age, const std::string& sex, int maxHeartRate);
    // workload in kpm/min, the accepted heart rate in bpm.
    void SetTestValues(int workload, int heartRate);

    // The maximal heart rates the heart-rate factor table covers; beyond them
    // fixed factors stand in.
    static constexpr int kFactorTableFirst = 141;
    static constexpr int kFactorTableLast = 221;

    // No value when the factor query failed: nothing is known of the factor
    // then, and a 0 would read as a measured result. 0 when the nomogram has no
    // value for the inputs or the factor table lacks the row of a maximal heart
    // rate it covers (told to the user once per heart rate and calculator).
    std::optional<double> CalculateVO2max();
    // The factor of the last calculation; no value when its query failed.
    std::optional<double> GetFactor() const { return factor_; }

private:
    using Table = std::array<float, NomogramLayout::kValueCount>;

    void ComputeFactor();
    void LookupNomogram(const Table& table, bool men);
    bool LoadNomogram(Table& table, const std::string& folder, const std::string& fileName);

    HrFactorLookup lookup_;
    int workload_ = 0;
    int heartRate_ = 0;
    std::optional<double> factor_;
    int maxHeartRate_ = 0;
    int age_ = 0;
    std::string sex_;
    float nomogramValue_ = 0;
    bool tablesLoaded_ = true;
    std::set<int> reportedMissingRows_;
    Table women_{};
    Table men_{};
};
