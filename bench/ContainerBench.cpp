// "Add group's tests to container" on a group of 10,000 persons holding about
// 95,000 tests of every kind, in a file the benchmark fills in a temporary
// folder beside a group of 1,000 persons whose tests the add must not read:
// `AddGroupTests` on a data manager opened just before (no list read yet),
// as the tree's and the contents list's menus run it. The floor gives the
// same rows the plainest way: on a connection opened just before, one
// SELECT per kind of the columns a person's list reads, of the rows whose
// PersonID belongs to the group (`IN (SELECT ID FROM Persons WHERE GroupID =
// ?)`), each value read as what it is stored as. Add and floor in turns,
// after one of each unmeasured; fails when the container gets another number
// of tests of a kind than the floor reads. Beside them, once, the same tests
// gathered member by member with each member's lists read on their own, as
// the add read them before.
// Usage: tesval_bench_container [--runs n] [--persons n]
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "RawDatabase.h"
#include "base/UserPrompts.h"
#include "browser/ContainerCommands.h"
#include "browser/DataReference.h"
#include "browser/TreeEditing.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/IxoGroup.h"
#include "data/TestKindRecords.h"

namespace {

using KindCounts = std::array<long long, 8>;  // by TestKind

// What a person's list reads of each table, in TestKind order.
constexpr std::array<const char*, 8> kFloorQueries{
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Workload, "
    "AcceptedHr, Misc, BorgOn FROM TesvalR60AstrandTests",
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Power1, "
    "Power2, "
    "Power3, Rate1, Rate2, Rate3, Misc, BorgOn FROM TesvalR60WHOTests",
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Passed3, "
    "Workload2, Workload3, Rate1, Rate2, Rate3, Misc, BorgOn FROM TesvalR60YMCATests",
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, ProtocolID, "
    "KCal, "
    "Misc, BorgOn FROM TesvalR60CustomTests",
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Distance, "
    "KCal, "
    "Mode, Misc, BorgOn FROM TesvalR60ManualTests",
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, HRLimit, "
    "StartWatt, IncreaseWatt, TimePeriod, Misc, BorgOn FROM TesvalR60PWCTests",
    "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, PersonWeight, MaxHeartRate, Power1, "
    "Power2, "
    "Power3, Rate1, Rate2, Rate3, ProtocolID, Misc, IsManual, BorgOn FROM TesvalR60RampTests",
    "SELECT * FROM TesvalZorqTests",
};

// Every value of the row read as what it is stored as; a checksum keeps the reads.
long long ReadRow(sqlite3_stmt* row) {
    long long sum = 0;
    for (int c = 0; c < sqlite3_column_count(row); ++c) {
        switch (sqlite3_column_type(row, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(row, c); break;
            case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(row, c)); break;
            case SQLITE_TEXT:
                sqlite3_column_text(row, c);
                sum += sqlite3_column_bytes(row, c);
                break;
            case SQLITE_BLOB:
                sqlite3_column_blob(row, c);
                sum += sqlite3_column_bytes(row, c);
                break;
            default: break;
        }
    }
    return sum;
}

double FloorSeconds(const std::string& path, int groupId, KindCounts& counts) {
    bench::RawDatabase raw(path);
    long long sum = 0;
    const double seconds = bench::TimeSeconds([&] {
        for (size_t k = 0; k < kFloorQueries.size(); ++k) {
            const std::string sql = std::string(kFloorQueries[k]) +
                                    " WHERE PersonID IN (SELECT ID FROM Persons WHERE GroupID = ?)";
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(raw.Handle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(raw.Handle()));
            sqlite3_bind_int(st, 1, groupId);
            counts[k] = 0;
            while (sqlite3_step(st) == SQLITE_ROW) {
                sum += ReadRow(st);
                ++counts[k];
            }
            sqlite3_finalize(st);
        }
    });
    if (sum == 0) throw std::runtime_error("the floor read nothing");
    return seconds;
}

std::unique_ptr<CIxoBDataManager> OpenManager(const std::string& path, UserPrompts& prompts) {
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(path)) throw std::runtime_error("cannot open " + path);
    return std::make_unique<CIxoBDataManager>(std::move(db));
}

KindCounts CountsOf(const TestContainer& container) {
    KindCounts counts{};
    for (const TestContainer::Entry& e : container.Entries()) ++counts[static_cast<size_t>(e->Kind)];
    return counts;
}

double AddSeconds(const std::string& path, int groupId, KindCounts& counts) {
    StderrPrompts prompts;
    auto data = OpenManager(path, prompts);
    CIxoGroup* group = data->FindGroupById(groupId);
    if (!group) throw std::runtime_error("the group is not loaded");
    TestContainer container;
    const double seconds = bench::TimeSeconds([&] { AddGroupTests(container, *data, *group); });
    counts = CountsOf(container);
    return seconds;
}

// The add as it was: each member's lists read on their own.
double MemberByMemberSeconds(const std::string& path, int groupId) {
    StderrPrompts prompts;
    auto data = OpenManager(path, prompts);
    CIxoGroup* group = data->FindGroupById(groupId);
    if (!group) throw std::runtime_error("the group is not loaded");
    TestContainer container;
    return bench::TimeSeconds([&] {
        for (CIxoPerson& member : group->Members) AddPersonTests(container, *data, member);
    });
}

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

// A group of `persons` with 9.5 tests each on average, of every kind, beside
// a group of 1,000 holding WHO tests; tests with their head columns, no samples.
class ContainerFile {
public:
    explicit ContainerFile(int persons)
        : folder_(std::filesystem::temp_directory_path() /
                  ("tesval-bench-container-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        StderrPrompts prompts;
        auto data = OpenManager(Path(), prompts);
        data->BeginTransaction();
        CIxoGroup large, other;
        large.SetName("Container group");
        other.SetName("Other group");
        CIxoGroup* members = data->AddGroup(large);
        CIxoGroup* others = data->AddGroup(other);
        if (!members || !others) throw std::runtime_error("a group was not stored");
        groupId_ = members->ID;
        int test = 0;
        for (int p = 0; p < persons + 1000; ++p) {
            const bool inGroup = p < persons;
            CIxoPerson person(inGroup ? members : others);
            person.SetLastName("Last " + std::to_string(p % 700));
            person.SetFirstName("First " + std::to_string(p));
            person.SetSex(p % 2 ? "F" : "M");
            CIxoPerson* stored = data->AddPerson(person);
            if (!stored) throw std::runtime_error("a person was not stored");
            if (!inGroup) {
                AddTests(*data, &CIxoBDataManager::AddWHOTest, stored, 5, test);
                continue;
            }
            AddTests(*data, &CIxoBDataManager::AddAstrandTest, stored, 2, test);
            AddTests(*data, &CIxoBDataManager::AddWHOTest, stored, 2, test);
            AddTests(*data, &CIxoBDataManager::AddYMCATest, stored, 1, test);
            AddTests(*data, &CIxoBDataManager::AddCustomTest, stored, 1, test);
            AddTests(*data, &CIxoBDataManager::AddManualTest, stored, 1, test);
            AddTests(*data, &CIxoBDataManager::AddPWCTest, stored, 1, test);
            AddTests(*data, &CIxoBDataManager::AddRampTest, stored, 1, test);
            if (p % 2 == 0) {
                CIxoTesvalZorqTest zorq(stored);
                zorq.SetName("Sprint");
                zorq.SetCreated(46000 + test++ / 86400.0);
                if (!data->AddZorqTest(&zorq)) throw std::runtime_error("a test was not stored");
            }
        }
        if (data->EndTransaction() != SQLITE_OK) throw std::runtime_error("the file was not stored");
    }
    ~ContainerFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ContainerFile(const ContainerFile&) = delete;
    ContainerFile& operator=(const ContainerFile&) = delete;

    std::string Path() const { return (folder_ / "container.s3db").string(); }
    int GroupId() const { return groupId_; }

private:
    std::filesystem::path folder_;
    int groupId_ = 0;
};

long long Sum(const KindCounts& counts) {
    long long n = 0;
    for (long long c : counts) n += c;
    return n;
}

}  // namespace

int main(int argc, char* argv[]) {
    int persons = 10000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--persons") persons = std::atoi(argv[i + 1]);
    const int runs = bench::RunsArgument(argc, argv, 5);
    if (runs <= 0 || persons <= 0) {
        std::fprintf(stderr, "usage: %s [--runs n] [--persons n]\n", argv[0]);
        return 2;
    }
    try {
        const ContainerFile file(persons);
        std::vector<double> add, floor;
        KindCounts added{}, read{};
        for (int run = -1; run < runs; ++run) {
            const double program = AddSeconds(file.Path(), file.GroupId(), added);
            const double plain = FloorSeconds(file.Path(), file.GroupId(), read);
            if (added != read) throw std::runtime_error("the container got other tests than the floor read");
            if (run < 0) continue;
            add.push_back(program);
            floor.push_back(plain);
        }
        const double before = MemberByMemberSeconds(file.Path(), file.GroupId());
        std::printf(
            "\"Add group's tests to container\" on a group of %d persons (%lld tests of eight kinds), "
            "in turns with the floor, median of %d\n",
            persons, Sum(added), runs);
        bench::PrintHeader();
        bench::Print("the group's tests added to the container", bench::Median(add) * 1e3,
                     bench::Median(floor) * 1e3, "ms");
        bench::PrintValue("  member by member, as the add read before", before * 1e3, "ms");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
