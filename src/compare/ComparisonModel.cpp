/*
 * Holds a comparison as parallel columns, one vector per field, where the same index means the
 * same row. AddRow appends to them, and sorting, removing and thinning go through ForEachVector,
 * which keeps them in step. Tests without a value are only counted, by reason. Classes and limits
 * are worked out on demand from a row's columns and a copy of the norm tables, which is read when
 * first needed and kept until ReadNormTables runs again.
 */
#include "compare/ComparisonModel.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>

ComparisonModel::ComparisonModel(CompareTestType type, std::string normFolder)
    : type_(type),
      normFolder_(std::move(normFolder)),
      readNorms_([](const std::string& folder) { TTestClassification::LoadNormTables(folder); }) {}

// A per-row column left out here would keep its old order and length after a sort or a removal, so
// its entries would describe other rows. The columns differ in element type, so f must be generic.
template <class F>
void ComparisonModel::ForEachVector(F&& f) {
    f(Names);
    f(Dates);
    f(Results);
    f(RelativeResults);
    f(Sexes);
    f(Ages);
    f(PersonIds);
    f(Classified);
    if (!Workloads.empty()) f(Workloads);
}

void ComparisonModel::AddRow(const ComparisonRow& row) {
    Names.push_back(row.name);
    Dates.push_back(row.date);
    Results.push_back(row.result);
    RelativeResults.push_back(row.relativeResult);
    Sexes.push_back(row.sex);
    Ages.push_back(row.age);
    PersonIds.push_back(row.personId);
    // Stored as char: in a vector of bool the element SortByDate carries would be a proxy to the
    // bit, not a copy, and be overwritten along the cycle.
    Classified.push_back(row.classified ? 1 : 0);
    if (IsAstrand()) Workloads.push_back(row.workload);
}

void ComparisonModel::LeaveOut(const std::string& reason) {
    const auto same = std::find_if(leftOut_.begin(), leftOut_.end(),
                                   [&](const LeftOutTests& tests) { return tests.reason == reason; });
    if (same != leftOut_.end())
        ++same->count;
    else
        leftOut_.push_back({reason, 1});
}

// Throws std::out_of_range for a bad index, also for a negative one, which the cast turns into a
// huge number.
ComparisonRow ComparisonModel::Row(int i) const {
    const size_t at = static_cast<size_t>(i);
    return {Names.at(at),
            Dates.at(at),
            Results.at(at),
            RelativeResults.at(at),
            Sexes.at(at),
            Ages.at(at),
            Workloads.empty() ? 0 : Workloads.at(at),
            PersonIds.at(at),
            Classified.at(at) != 0};
}

void ComparisonModel::SortByDate() {
    // The row order is sorted once and every column follows it: a group's
    // thousands of tests must not cost a pass over all the others per row.
    const size_t n = Dates.size();
    std::vector<int> order(n);  // the loaded index of the row each place takes
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return Dates[static_cast<size_t>(a)] < Dates[static_cast<size_t>(b)];
    });
    if (std::is_sorted(order.begin(), order.end())) return;
    // In place, cycle by cycle: a sorted copy of every column would take
    // fresh memory, dear to touch, on every refresh of a large group.
    std::vector<bool> placed(n);
    ForEachVector([&order, &placed, n](auto& column) {
        placed.assign(n, false);
        for (size_t start = 0; start < n; ++start) {
            if (placed[start]) continue;
            // Dates 30, 10, 20 give the order 1, 2, 0: entry 0 is carried, place 0 takes entry 1,
            // place 1 takes entry 2, and the cycle closes at place 2, which gets the carried
            // entry. A row already in its place closes at once and gets its own value back.
            auto carried = std::move(column[start]);
            size_t at = start;
            for (;;) {
                placed[at] = true;
                const size_t from = static_cast<size_t>(order[at]);
                if (from == start) break;
                column[at] = std::move(column[from]);
                at = from;
            }
            column[at] = std::move(carried);
        }
    });
}

// Infinity fails as well as NaN: 3.0 l/min over a weight of 0 gives infinity, not NaN.
bool ComparisonModel::HasValue(double value) { return std::isfinite(value); }

ComparisonStatistics ComparisonModel::Statistics() const {
    ComparisonStatistics s;
    s.count = RowCount();
    double sum = 0;
    int counted = 0;
    for (int i = 0; i < s.count; ++i) {
        if (i == 0 || Dates[i] < s.earliest) s.earliest = Dates[i];
        if (i == 0 || Dates[i] > s.latest) s.latest = Dates[i];
        const double v = RelativeResults[i];
        if (!HasValue(v)) continue;
        if (!s.best || v > RelativeResults[*s.best]) s.best = i;
        if (!s.worst || v < RelativeResults[*s.worst]) s.worst = i;
        sum += v;
        ++counted;
    }
    if (counted > 0) s.average = sum / counted;
    return s;
}

RemoveAnswer ComparisonModel::Remove(int index) {
    // These answers come before the range check, so with one row or none a bad index gets an
    // answer and no exception.
    if (RowCount() == 0) return RemoveAnswer::NothingToRemove;
    if (RowCount() == 1) return RemoveAnswer::CantRemoveAll;
    if (index < 0 || index >= RowCount()) throw std::out_of_range("no such comparison row");
    ForEachVector([&](auto& v) { v.erase(v.begin() + index); });
    return RemoveAnswer::Removed;
}

bool ComparisonModel::KeepBestPerPerson() { return KeepOnePerPerson(true); }
bool ComparisonModel::KeepWorstPerPerson() { return KeepOnePerPerson(false); }

bool ComparisonModel::KeepOnePerPerson(bool best) {
    if (Results.empty()) return false;
    // Rows of one person need not be adjacent: the date order interleaves persons.
    std::map<std::pair<int, std::string>, int> chosenOf;
    for (int i = 0; i < RowCount(); ++i) {
        const auto [at, isNew] = chosenOf.try_emplace({PersonIds[i], Names[i]}, i);
        const double r = Results[i];
        // The strict comparison keeps the earlier row of equals: of 2.0, 3.1 and 3.1 the best is
        // index 1 and the worst index 0.
        if (!isNew && (best ? r > Results[at->second] : r < Results[at->second])) at->second = i;
    }
    std::vector<bool> keep(Results.size(), false);
    for (const auto& entry : chosenOf) keep[static_cast<size_t>(entry.second)] = true;
    ForEachVector([&](auto& v) {
        size_t kept = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            if (!keep[i]) continue;
            // Kept entries close up towards the front; the test avoids moving a string onto
            // itself, which may lose its text.
            if (kept != i) v[kept] = std::move(v[i]);
            ++kept;
        }
        v.resize(kept);
    });
    return true;
}

void ComparisonModel::ReadNormTables() const {
    // The reader fills tables shared by the whole process; the copy below keeps this model's
    // classes unchanged when another model reads a different folder.
    readNorms_(normFolder_);
    // A file that could not be read leaves the limits held before, as an analysis keeps them.
    norms_ = NormTables{TTestClassification::MaleNormTable, TTestClassification::FemaleNormTable};
}

const ComparisonModel::NormTables& ComparisonModel::NormsRead() const {
    if (!norms_) ReadNormTables();
    return *norms_;
}

TTestClassification ComparisonModel::ClassifierFor(int index) const {
    const size_t i = static_cast<size_t>(index);
    const std::string& sex = Sexes.at(i);
    const int age = Ages.at(i);
    const NormTables& norms = NormsRead();
    TTestClassification classifier(norms.male, norms.female);
    classifier.SetPerson(age, sex);
    return classifier;
}

int ComparisonModel::GetResultClass(int index) const {
    TTestClassification classifier = ClassifierFor(index);
    const size_t i = static_cast<size_t>(index);
    const double value = RelativeResults.at(i);
    if (!HasValue(value) || !Classified.at(i)) return 0;
    return classifier.Classify(value);
}

double ComparisonModel::GetClassLimit(int index, int limit) const { return ClassifierFor(index).GetLimit(limit); }

bool ComparisonModel::AnyClassFromStandInRow() const {
    for (int i = 0; i < RowCount(); ++i) {
        // The age is tested first: GetResultClass may read the norm files, which is spared when
        // every age has a published row.
        if (TTestClassification::HasPublishedRow(Ages[static_cast<size_t>(i)])) continue;
        const int rowClass = GetResultClass(i);
        if (rowClass >= 1 && rowClass <= 7) return true;
    }
    return false;
}

int ComparisonModel::ChartClass(int index) const {
    const int resultClass = GetResultClass(index);
    if (!IsAstrand() || Workloads.empty()) return resultClass;
    const std::string& sex = Sexes.at(static_cast<size_t>(index));
    const int workload = Workloads.at(static_cast<size_t>(index));
    // The limit itself is no overload: a man at 1500 keeps his class and at 1501 gets 8. This also
    // replaces class 0.
    if ((sex == "M" && workload > kMenMaxWorkload) || (sex == "F" && workload > kWomenMaxWorkload))
        return kOverloadClass;
    return resultClass;
}
