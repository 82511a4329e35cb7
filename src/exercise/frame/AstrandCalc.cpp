/*
 * Estimates VO2max by multiplying a value from a sex-specific nomogram table by a heart-rate
 * correction factor. The constructor loads both tables; SetPerson and SetTestValues then only
 * store inputs, and CalculateVO2max works from whatever was set last. It settles the factor first
 * and stops without a result when that query fails. Then it looks up the nomogram value, where 0
 * stands for no value and makes the product 0.
 */
#include "exercise/frame/AstrandCalc.h"

#include <fstream>

#include "base/Paths.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "config/TextCtrl.h"
#include "exercise/frame/Float32LittleEndian.h"

AstrandCalc::AstrandCalc(HrFactorLookup lookup, const std::string& dataFolder) : lookup_(std::move(lookup)) {
    const std::string folder = dataFolder.empty() ? Paths::ProgramFolder() : dataFolder;
    // Both files are tried, so that each missing one is reported.
    const bool women = LoadNomogram(women_, folder, NomogramLayout::kWomenFile);
    const bool men = LoadNomogram(men_, folder, NomogramLayout::kMenFile);
    // One unreadable file turns off the lookup for both sexes, since LookupNomogram checks this
    // single flag.
    tablesLoaded_ = women && men;
}

void AstrandCalc::SetPerson(int age, const std::string& sex, int maxHeartRate) {
    age_ = age;
    sex_ = sex;
    maxHeartRate_ = maxHeartRate;
}

void AstrandCalc::SetTestValues(int workload, int heartRate) {
    workload_ = workload;
    heartRate_ = heartRate;
}

std::optional<double> AstrandCalc::CalculateVO2max() {
    ComputeFactor();
    if (!factor_) return std::nullopt;
    // Any sex other than exactly "M" reads the women's table.
    const bool men = sex_ == "M";
    LookupNomogram(men ? men_ : women_, men);
    return *factor_ * static_cast<double>(nomogramValue_);
}

void AstrandCalc::ComputeFactor() {
    factor_.reset();
    double factor = 0;
    int maxHeartRate = maxHeartRate_;
    int age = 0;
    if (!lookup_ || !lookup_(maxHeartRate, age, factor)) return;
    factor_ = factor;
    // -1 means the query ran but found no row; the limits below then decide: 222 and up gives
    // 1.13, 140 and down 0.58.
    if (factor != -1.0) return;
    if (maxHeartRate_ >= kFactorTableLast + 1) {
        factor_ = 1.13;
    } else if (maxHeartRate_ <= kFactorTableFirst - 1) {
        factor_ = 0.58;
    } else {
        // Inside the table's range a missing row is a damaged table: a factor of
        // 1 would read up to half again too high for an older person.
        factor_ = 0;
        if (reportedMissingRows_.insert(maxHeartRate_).second) {
            UserPrompts::Instance().ShowMessage(
                FormatText(TextCtrl::Instance().GetText("AstrandCalc", "_NoHrFactor"), {maxHeartRate_}));
        }
    }
}

void AstrandCalc::LookupNomogram(const Table& table, bool men) {
    using namespace NomogramLayout;
    nomogramValue_ = 0;
    if (!tablesLoaded_) return;
    if (heartRate_ < kFirstHeartRate || heartRate_ > kLastHeartRate) return;
    for (int column = 0; column < kColumns; ++column) {
        // The first column that reaches the workload is taken, without interpolation; when none
        // does, the 0 set above stays.
        if (ColumnWorkload(men, column) >= workload_) {
            nomogramValue_ = table[Index(heartRate_, column)];
            return;
        }
    }
}

bool AstrandCalc::LoadNomogram(Table& table, const std::string& folder, const std::string& fileName) {
    const std::string path = Paths::Join(folder, fileName);
    std::ifstream in;
    if (Paths::FileExists(path)) in.open(path, std::ios::binary);
    unsigned char bytes[NomogramLayout::kFileBytes] = {};
    if (in) in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    // A short read sets the end and fail bits but not the bad bit, so a truncated file still
    // loads: 10 bytes give 2 values and the last 2 bytes are dropped.
    if (!in.is_open() || in.bad()) {
        UserPrompts::Instance().ShowMessage("'" + fileName + "'-file doesn't exists!\nCannot calculate VO2 values!");
        return false;
    }
    // A short file leaves the values it does not reach at 0.
    const auto valuesRead = static_cast<std::size_t>(in.gcount()) / 4;
    for (std::size_t i = 0; i < valuesRead; ++i) table[i] = ReadFloat32LE(bytes + 4 * i);
    return true;
}
