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

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "RawDatabase.h"
#include "TwoGroupFile.h"
#include "browser/ContainerCommands.h"
#include "browser/DataReference.h"
#include "browser/TreeEditing.h"
#include "data/IxoBDataManager.h"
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

KindCounts CountsOf(const TestContainer& container) {
    KindCounts counts{};
    for (const TestContainer::Entry& e : container.Entries()) ++counts[static_cast<size_t>(e->Kind)];
    return counts;
}

double AddSeconds(const std::string& path, int groupId, KindCounts& counts) {
    StderrPrompts prompts;
    auto data = bench::OpenManager(path, prompts);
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
    auto data = bench::OpenManager(path, prompts);
    CIxoGroup* group = data->FindGroupById(groupId);
    if (!group) throw std::runtime_error("the group is not loaded");
    TestContainer container;
    return bench::TimeSeconds([&] {
        for (CIxoPerson& member : group->Members) AddPersonTests(container, *data, member);
    });
}

// A group of 9.5 tests a person on average, of every kind, beside a group
// whose WHO tests the add must not read.
void FillContainerGroups(CIxoBDataManager& data, CIxoPerson* person, int p, bool inGroup, int& test) {
    if (!inGroup) {
        bench::AddTests(data, &CIxoBDataManager::AddWHOTest, person, 5, test);
        return;
    }
    bench::AddTests(data, &CIxoBDataManager::AddAstrandTest, person, 2, test);
    bench::AddTests(data, &CIxoBDataManager::AddWHOTest, person, 2, test);
    bench::AddTests(data, &CIxoBDataManager::AddYMCATest, person, 1, test);
    bench::AddTests(data, &CIxoBDataManager::AddCustomTest, person, 1, test);
    bench::AddTests(data, &CIxoBDataManager::AddManualTest, person, 1, test);
    bench::AddTests(data, &CIxoBDataManager::AddPWCTest, person, 1, test);
    bench::AddTests(data, &CIxoBDataManager::AddRampTest, person, 1, test);
    if (p % 2 == 0) {
        CIxoTesvalZorqTest zorq(person);
        zorq.SetName("Sprint");
        zorq.SetCreated(46000 + test++ / 86400.0);
        if (!data.AddZorqTest(&zorq)) throw std::runtime_error("a test was not stored");
    }
}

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
        const bench::TwoGroupFile file("container", "Container group", persons, FillContainerGroups);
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
