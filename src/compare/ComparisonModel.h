#pragma once
// The rows of a comparison and everything done to them that needs no window:
// the date sort, the statistics, removal, keeping one row per person, the
// fitness class of a row and the chart it gives. Entry i of every per-row
// vector describes grid row i + 1.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/TestKind.h"
#include "exercise/frame/TestClassification.h"

// One compared test as the loader hands it over.
struct ComparisonRow {
    std::string name;  // first name, a blank, last name
    double date = 0;   // the test's Created
    double result = 0;          // l/min, for PWC W
    double relativeResult = 0;  // ml/kg/min, for PWC W/kg
    std::string sex;
    int age = 0;
    int workload = 0;  // kpm/min, kept for Åstrand comparisons only
    int personId = -1;  // tells apart persons of the same name; -1 when unknown
    // False for a value its analysis gives no class (an incremental test of two stages).
    bool classified = true;
};

struct ComparisonStatistics {
    int count = 0;
    // Only rows whose relative result is a number count for these; empty when none does.
    std::optional<int> best;   // index of the first largest relative result
    std::optional<int> worst;  // index of the first smallest
    std::optional<double> average;
    double earliest = 0;
    double latest = 0;
};

enum class RemoveAnswer { Removed, NothingToRemove, CantRemoveAll };

// Tests of the selection that got no row, for one reason (as their analysis gives it).
struct LeftOutTests {
    std::string reason;
    int count = 0;
};

class ComparisonModel {
public:
    // Class of an Åstrand row whose workload lies beyond the nomogram.
    static constexpr int kOverloadClass = 8;
    static constexpr int kMenMaxWorkload = 1500;   // kpm/min
    static constexpr int kWomenMaxWorkload = 900;  // kpm/min

    // normFolder holds the norm files (by default the program folder).
    explicit ComparisonModel(CompareTestType type, std::string normFolder = {});

    CompareTestType Type() const { return type_; }
    bool IsAstrand() const { return type_ == CompareTestType::Astrand; }
    bool IsPwc() const { return type_ == CompareTestType::PWC; }

    std::vector<std::string> Names;
    std::vector<double> Dates;
    std::vector<double> Results;
    std::vector<double> RelativeResults;
    std::vector<std::string> Sexes;
    std::vector<int> Ages;
    std::vector<int> Workloads;  // empty unless Åstrand
    std::vector<int> PersonIds;
    std::vector<char> Classified;  // 0: the row's class is 0 whatever its value

    int RowCount() const { return static_cast<int>(Results.size()); }
    void AddRow(const ComparisonRow& row);
    // A test of the selection without a value gets no row; the comparison says how many and why.
    void LeaveOut(const std::string& reason);
    // In the order the reasons were first met; removing rows leaves it as loaded.
    const std::vector<LeftOutTests>& LeftOut() const { return leftOut_; }
    ComparisonRow Row(int index) const;

    // Ascending by date; rows of equal dates keep the order they had.
    void SortByDate();
    ComparisonStatistics Statistics() const;
    // Takes row index out of the comparison unless it is the only one.
    RemoveAnswer Remove(int index);
    // Thin the rows of every person (same ID and name), wherever they stand, to
    // the person's first row of the largest (smallest) absolute result; the
    // kept rows keep their order. False, changing nothing, without rows.
    bool KeepBestPerPerson();
    bool KeepWorstPerPerson();

    // Reads the norm files that the classes and limits below come from. A
    // window reads them once as it refreshes, so a changed file shows at the
    // next refresh; a model that never read them reads them for its first class.
    void ReadNormTables() const;
    // How the norm files are read into the process-wide tables
    // (TTestClassification::LoadNormTables by default); a test counts the reads.
    using NormReader = std::function<void(const std::string& folder)>;
    void SetNormReader(NormReader reader) { readNorms_ = std::move(reader); }

    // The fitness class 0 to 7 of a row's relative result (0 for a row not
    // classified). Throws std::out_of_range for a row that does not exist.
    int GetResultClass(int index) const;
    // Limit k (0 to 5) of the norm row of the row's age and sex; 0 without one.
    double GetClassLimit(int index, int limit) const;
    // The class that colours the row's chart point: 8 for an overloaded Åstrand test.
    int ChartClass(int index) const;
    // Some row's class 1 to 7 comes from a stand-in norm row, for an age
    // without a published one (TTestClassification::HasPublishedRow).
    bool AnyClassFromStandInRow() const;

    // A relative result that is not a number (a test of weight 0) is shown as
    // "–", has no class and no chart point, and counts for no statistic.
    static bool HasValue(double value);

private:
    template <class F>
    void ForEachVector(F&& f);
    bool KeepOnePerPerson(bool best);

    struct NormTables {
        TTestClassification::NormTable male{};
        TTestClassification::NormTable female{};
    };
    const NormTables& NormsRead() const;
    TTestClassification ClassifierFor(int index) const;

    CompareTestType type_;
    std::string normFolder_;
    std::vector<LeftOutTests> leftOut_;
    NormReader readNorms_;
    // The tables as last read: the classes of one refresh all come from one reading.
    mutable std::optional<NormTables> norms_;
};
