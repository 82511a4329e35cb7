#pragma once
// A database file a benchmark fills through the data manager in a temporary
// folder: a group of the persons measured beside a group of 1,000 others,
// each person's tests stored as the benchmark's filler says, with their head
// columns and no samples. Removed with the object.
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "base/UserPrompts.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/IxoGroup.h"

namespace bench {

inline std::unique_ptr<CIxoBDataManager> OpenManager(const std::string& path, UserPrompts& prompts) {
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(path)) throw std::runtime_error("cannot open " + path);
    return std::make_unique<CIxoBDataManager>(std::move(db));
}

// Stores `n` tests a second apart, counting on in `test`.
template <class R>
void AddTests(CIxoBDataManager& data, bool (CIxoBDataManager::*store)(R*, bool), CIxoPerson* person, int n,
              int& test) {
    for (int i = 0; i < n; ++i, ++test) {
        R record(person);
        record.SetName("Test " + std::to_string(test % 7));
        record.SetCreated(46000 + test / 86400.0);
        record.SetSupervisor("Sue");
        if (!(data.*store)(&record, false)) throw std::runtime_error("a test was not stored");
    }
}

class TwoGroupFile {
public:
    // Stores the tests of the `index`th person, in the measured group or not;
    // `test` counts the tests stored.
    using Filler =
        std::function<void(CIxoBDataManager& data, CIxoPerson* person, int index, bool measured, int& test)>;

    TwoGroupFile(const std::string& tag, const std::string& groupName, int persons, const Filler& fill)
        : folder_(std::filesystem::temp_directory_path() /
                  ("tesval-bench-" + tag + "-" + std::to_string(getpid()))),
          persons_(persons) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        StderrPrompts prompts;
        auto data = OpenManager(Path(), prompts);
        data->BeginTransaction();
        CIxoGroup measured, other;
        measured.SetName(groupName);
        other.SetName("Other group");
        CIxoGroup* members = data->AddGroup(measured);
        CIxoGroup* others = data->AddGroup(other);
        if (!members || !others) throw std::runtime_error("a group was not stored");
        groupId_ = members->ID;
        groupName_ = members->Name;
        int test = 0;
        for (int p = 0; p < persons + 1000; ++p) {
            const bool inGroup = p < persons;
            CIxoPerson person(inGroup ? members : others);
            person.SetLastName("Last " + std::to_string(p % 700));
            person.SetFirstName("First " + std::to_string(p));
            person.SetSex(p % 2 ? "F" : "M");
            CIxoPerson* stored = data->AddPerson(person);
            if (!stored) throw std::runtime_error("a person was not stored");
            fill(*data, stored, p, inGroup, test);
        }
        if (data->EndTransaction() != SQLITE_OK) throw std::runtime_error("the file was not stored");
    }
    ~TwoGroupFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TwoGroupFile(const TwoGroupFile&) = delete;
    TwoGroupFile& operator=(const TwoGroupFile&) = delete;

    std::string Path() const { return (folder_ / (folder_.filename().string() + ".s3db")).string(); }
    int GroupId() const { return groupId_; }
    const std::string& GroupName() const { return groupName_; }
    int Persons() const { return persons_; }

private:
    std::filesystem::path folder_;
    int persons_;
    int groupId_ = 0;
    std::string groupName_;
};

}  // namespace bench
