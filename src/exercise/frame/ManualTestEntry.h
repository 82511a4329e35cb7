#pragma once
// A test done without the program, entered by hand: the results shown while
// the operator types, with the calculators the analysis windows use, and the
// stored record of the test's kind. Such a record has no samples, no Borg
// ratings and the recorded flag 0.
#include <array>
#include <string>
#include <vector>

#include "data/IxoBDataManager.h"
#include "data/IxoPerson.h"
#include "exercise/frame/AstrandCalc.h"
#include "exercise/frame/TestClassification.h"

// The dialog's pages, numbered as the test kinds they enter.
enum class ManualTestKind { Astrand = 1, WHO = 2, YMCA = 3, Incremental = 4 };

struct ThreeLevels {
    std::array<int, 3> power{};  // W
    std::array<int, 3> rate{};   // bpm
};

struct YmcaLevels {
    std::array<int, 3> rate{};  // bpm
    int workload2 = 0;          // kpm/min
    int workload3 = 0;
    bool passed3 = true;
};

// What the operator entered.
struct ManualTestValues {
    double created = 0;  // date and time of the test
    int maxHeartRate = 0;
    double weightKg = 0;
    int astrandWorkload = 0;  // kpm/min
    int acceptedHeartRate = 0;
    ThreeLevels who;
    YmcaLevels ymca;
    ThreeLevels incremental;
    int protocolId = -1;  // the incremental protocol; -1 for none
    std::string supervisor;
    std::string additionalInfo;
};

// As the dialog shows them: two decimals, a dash where there is no value.
struct ManualTestResults {
    std::string vo2lmin;
    std::string vo2mlkgmin;
    int classNumber = 0;
};

class ManualTestEntry {
public:
    static constexpr char kNoValue[] = "\xE2\x80\x93";  // en dash
    static constexpr double kKgPerPound = 0.454;

    enum class SaveResult { Stored, NoProtocol, Failed };

    // Keeps a copy of the person's fields; loads the nomograms and norm tables
    // from dataFolder (by default the program folder).
    explicit ManualTestEntry(const CIxoPerson& person, CIxoBDataManager& data = *GetDataManager(),
                             const std::string& dataFolder = {});

    const CIxoPerson& Person() const { return person_; }
    int AgeAt(double date) const;
    // The configured prediction for the age on that date.
    int PredictedMaxHeartRate(double date) const;

    // kpm/min, by the person's sex.
    static std::vector<int> AstrandWorkloads(const std::string& sex);
    // The weight box: whole kilograms, or pounds rounded to the nearest.
    static int WeightBoxValue(int grams, bool metric);
    // The test's weight in kilograms from the box; an untouched box gives the
    // registered weight in whole kilograms.
    double WeightKg(int boxValue, bool metric) const;

    // Its reads are a view's (CaIxoDatabase::ViewRead); a value that could
    // not be read is shown as kNoValue.
    ManualTestResults Calculate(ManualTestKind kind, const ManualTestValues& values);
    // Builds the record of the kind and stores it. Failed when the store
    // refused or anything went wrong on the way.
    SaveResult Save(ManualTestKind kind, const ManualTestValues& values);

    // A protocol's line in the protocol menu: its name, a tab and its steps.
    static std::string ProtocolMenuText(const CIxoRampProtocol& protocol);

private:
    bool Store(ManualTestKind kind, const ManualTestValues& values);
    template <class R>
    R NewRecord(const ManualTestValues& values);

    CIxoPerson person_;
    CIxoBDataManager& data_;
    AstrandCalc astrand_;
    TTestClassification classification_;
};
