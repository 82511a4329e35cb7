// The database at clinic scale, each figure against the same work done by
// hand with the sqlite3 C API in the same run:
//   fill      groups, persons and tests stored through the data manager (in
//             one transaction, as an import does) vs the same rows inserted
//             with prepared statements in one transaction; peak RSS of the fill
//   open      a data manager ready over the filled file vs one plain SELECT
//             of the groups and one of the persons, each value read as what
//             it is stored as
//   list      a person's tests of every kind, read cold, for persons with 7
//             tests and one with 1,000, vs the same SELECTs by hand, each
//             prepared once
//   group     the contents of a group of 1,000 persons (its person rows and
//             the eight test counts), selected first after an open and then
//             again, vs the persons' head columns and each member's eight
//             counts through the PersonID indexes
//   compare   a WHO comparison of that group, first after an open and then
//             again, vs the SELECTs of the values it shows on a connection
//             opened just before
// Peak RSS is printed beside each figure. The RSS after comparisons is
// measured in a process of its own (tesval_bench_compare_memory), as this
// one's heap keeps what the fill and the reads before freed.
// Usage: tesval_bench_database [--size small|clinic|large] [--keep folder] [--cache folder]
//   small: 1,000 persons, 10,000 tests (the default); clinic: 10,000 / 100,000;
//   large: 100,000 / 1,000,000 (about 22 GB of disk). The large file is filled
//   once through the data manager and kept in the --cache folder (in the
//   temporary folder without one) under a name that holds the generator's
//   version, and read from there by later runs; its fill is timed on its first
//   5,000 persons against the same slice by hand, as filling both whole files
//   would take 45 GB and most of an hour. With --keep, the folder gets
//   managed.s3db, the filled file (a link to the cached one at the large size).
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchReport.h"
#include "RawDatabase.h"
#include "base/UserPrompts.h"
#include "browser/ContentsViews.h"
#include "compare/ComparisonLoader.h"
#include "compare/ComparisonModel.h"
#include "data/BlobCodec.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGroups = 50;
constexpr int kHeavyTests = 1000;  // of the first person
constexpr int kLightTests = 7;     // of every other person with an odd index
constexpr int kBouts = 4;
constexpr int kSelectedGroupSize = 1000;
// Part of the cached large file's name: raise it whenever the generated rows
// change, so that no run reads a file of other rows.
constexpr int kGeneratorVersion = 2;
constexpr int kLargeSlicePersons = 5000;

struct Size {
    int persons;
    int tests;
};

// ---- the rows, the same for both fills ----

// Tests per person: the first has 1,000, odd ones 7, even ones share the rest.
std::vector<int> TestsPerPerson(const Size& size) {
    std::vector<int> counts(static_cast<size_t>(size.persons), 0);
    counts[0] = kHeavyTests;
    int left = size.tests - kHeavyTests;
    for (int p = 1; p < size.persons; p += 2) {
        counts[static_cast<size_t>(p)] = kLightTests;
        left -= kLightTests;
    }
    for (int p = 2; left > 0; p = p + 2 < size.persons ? p + 2 : 2, --left) ++counts[static_cast<size_t>(p)];
    return counts;
}

// One sample a second for 7 to 30 minutes (the product in 64 bits: the large
// size numbers its tests past what int holds times 7919).
std::vector<TestParams::TestData> Samples(int test) {
    const int count = 420 + static_cast<int>((test * 7919LL) % 1381);
    std::vector<TestParams::TestData> samples(static_cast<size_t>(count));
    for (int s = 0; s < count; ++s)
        samples[static_cast<size_t>(s)] = {s, 80 + (s + test) % 100, 50 + s % 200, 0, 60 + s % 30};
    return samples;
}

std::vector<int32_t> FlywheelLog(int test) { return std::vector<int32_t>(1500, test % 97); }

bool IsAnaerobic(int test) { return test % 20 == 0; }  // 5 %

// A second apart from 2025-12-09 on: tests recorded one after another, never
// two of one person at the same time, which a synchronisation would take as
// one test.
double CreatedOf(int test) { return 46000 + test / 86400.0; }

std::string NameOf(const char* prefix, int i) { return prefix + std::to_string(i); }

// The first group holds the first 1,000 persons (half of them at the small
// size), the one whose selection is timed; the others share the rest.
int SelectedGroupSize(const Size& size) { return std::min(kSelectedGroupSize, size.persons / 2); }
int GroupOf(const Size& size, int person) {
    return person < SelectedGroupSize(size) ? 0 : 1 + person % (kGroups - 1);
}

// ---- fill through the data manager ----

std::unique_ptr<CIxoBDataManager> OpenManager(const std::string& path, UserPrompts& prompts) {
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(path)) throw std::runtime_error("cannot open " + path);
    return std::make_unique<CIxoBDataManager>(std::move(db));
}

// The first `persons` of the size's persons with their tests; the tests are
// numbered as in the whole fill, so a slice holds the same rows as the whole
// file's first persons.
void FillThroughManager(CIxoBDataManager& m, const Size& size, int persons) {
    m.BeginTransaction();
    std::vector<CIxoGroup*> groups;
    for (int g = 0; g < kGroups; ++g) {
        CIxoGroup group;
        group.SetName(NameOf("Group ", g));
        groups.push_back(m.AddGroup(group));
    }
    const std::vector<int> counts = TestsPerPerson(size);
    int test = 0;
    for (int p = 0; p < persons; ++p) {
        CIxoPerson person(groups[static_cast<size_t>(GroupOf(size, p))]);
        person.SetLastName(NameOf("Last ", p % 700));
        person.SetFirstName(NameOf("First ", p));
        person.SetSex(p % 2 ? "F" : "M");
        CIxoPerson* stored = m.AddPerson(person);
        if (!stored) throw std::runtime_error("a person was not stored");
        for (int t = 0; t < counts[static_cast<size_t>(p)]; ++t, ++test) {
            if (IsAnaerobic(test)) {
                CIxoTesvalZorqTest zorq(stored);
                zorq.SetName(NameOf("Sprint ", test));
                zorq.SetCreated(CreatedOf(test));
                zorq.SetSupervisor("Sue");
                for (int b = 0; b < kBouts; ++b) {
                    CIxoTesvalZorqBout bout;
                    bout.SetExecuteNumber(b);
                    bout.SetBrakeWeight(7.5);
                    bout.SetDuration(30);
                    bout.FlyWheelLog = FlywheelLog(test);
                    bout.HeartRateLog = std::vector<int32_t>(30, 150);
                    zorq.AddBout(bout);
                }
                if (!m.AddZorqTest(&zorq)) throw std::runtime_error("an anaerobic test was not stored");
            } else {
                CIxoWHO who(stored);
                who.SetName(NameOf("Test ", test));
                who.SetCreated(CreatedOf(test));
                who.SetSupervisor("Sue");
                // Recorded from the ergometer, with levels a comparison gives a value for.
                who.SetRecorded(1);
                who.SetPersonWeight(75);
                who.SetMaxHeartRate(190);
                who.SetPower1(50);
                who.SetPower2(100);
                who.SetPower3(150);
                who.SetRate1(110);
                who.SetRate2(125);
                who.SetRate3(150);
                who.SetData(Samples(test));
                if (!m.AddWHOTest(&who, false)) throw std::runtime_error("a test was not stored");
            }
        }
    }
    m.EndTransaction();
}

int TestsOfFirst(const Size& size, int persons) {
    const std::vector<int> counts = TestsPerPerson(size);
    int tests = 0;
    for (int p = 0; p < persons; ++p) tests += counts[static_cast<size_t>(p)];
    return tests;
}

// ---- the floor: the same rows by hand ----

using Raw = bench::RawDatabase;

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Int(int col, long long v) { return Check(sqlite3_bind_int64(st_, col, v)); }
    Statement& Real(int col, double v) { return Check(sqlite3_bind_double(st_, col, v)); }
    Statement& Text(int col, const std::string& v) {
        return Check(sqlite3_bind_text(st_, col, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    Statement& Bytes(int col, const Blob& v) {
        if (v.bytes.empty()) return Check(sqlite3_bind_null(st_, col));
        return Check(sqlite3_bind_blob(st_, col, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT));
    }
    sqlite3_stmt* Handle() const { return st_; }
    void Run() {
        if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(st_);
    }
    // Steps through every row, touching each column as a reader would.
    size_t ReadAll() {
        size_t bytes = 0;
        while (sqlite3_step(st_) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st_); ++c) {
                sqlite3_column_text(st_, c);
                bytes += static_cast<size_t>(sqlite3_column_bytes(st_, c));
            }
        sqlite3_reset(st_);
        return bytes;
    }
    // Steps through every row, reading each value as what it is stored as.
    size_t ReadTyped() {
        size_t bytes = 0;
        while (sqlite3_step(st_) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st_); ++c) switch (sqlite3_column_type(st_, c)) {
                    case SQLITE_INTEGER: bytes += sqlite3_column_int64(st_, c) != 0; break;
                    case SQLITE_FLOAT: bytes += sqlite3_column_double(st_, c) != 0; break;
                    case SQLITE_TEXT:
                        sqlite3_column_text(st_, c);
                        bytes += static_cast<size_t>(sqlite3_column_bytes(st_, c));
                        break;
                    case SQLITE_BLOB:
                        sqlite3_column_blob(st_, c);
                        bytes += static_cast<size_t>(sqlite3_column_bytes(st_, c));
                        break;
                    default: break;
                }
        sqlite3_reset(st_);
        return bytes;
    }

private:
    Statement& Check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        return *this;
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void FillByHand(const std::string& path, const Size& size, int persons) {
    Raw raw(path);
    raw.Exec("BEGIN TRANSACTION");
    Statement group(raw.Handle(), "INSERT INTO Groups (ID, Name, Created) VALUES (?, ?, ?)");
    Statement person(raw.Handle(),
                     "INSERT INTO Persons (ID, LastName, FirstName, GroupID, Sex, Created) VALUES (?, ?, ?, ?, ?, ?)");
    Statement who(
        raw.Handle(),
        "INSERT INTO TesvalR60WHOTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, "
        "PersonWeight, MaxHeartRate, Power1, Power2, Power3, Rate1, Rate2, Rate3, Misc, BorgOn, BorgScale, "
        "Data) VALUES (?, ?, ?, ?, ?, '', 75, 190, 50, 100, 150, 110, 125, 150, 1, 0, NULL, ?)");
    Statement zorq(raw.Handle(),
                   "INSERT INTO TesvalZorqTests (ID, PersonID, Created, Name, Supervisor, AdditionalInfo, "
                   "PersonWeight, BrakeWeight, TestDuration, FlyWheelLog, HeartRateLog, Inertia, ProtocolID, "
                   "SamplingMagnets) VALUES (?, ?, ?, ?, ?, '', 0, 0, 0, NULL, NULL, 0, 0, 2692)");
    Statement bout(raw.Handle(),
                   "INSERT INTO TesvalZorqBouts (ExecuteNumber, BrakeWeight, Duration, FlyWheelLog, HeartRateLog, "
                   "TestID, Created) VALUES (?, 7.5, 30, ?, ?, ?, ?)");
    const int firstGroup = 1000;  // above the recycle bin the schema's creation stored
    for (int g = 0; g < kGroups; ++g) group.Int(1, firstGroup + g).Text(2, NameOf("Group ", g)).Real(3, 46000).Run();
    const std::vector<int> counts = TestsPerPerson(size);
    int test = 0;
    for (int p = 0; p < persons; ++p) {
        person.Int(1, p + 1)
            .Text(2, NameOf("Last ", p % 700))
            .Text(3, NameOf("First ", p))
            .Int(4, firstGroup + GroupOf(size, p))
            .Text(5, p % 2 ? "F" : "M")
            .Real(6, 46000)
            .Run();
        for (int t = 0; t < counts[static_cast<size_t>(p)]; ++t, ++test) {
            if (IsAnaerobic(test)) {
                zorq.Int(1, test + 1)
                    .Int(2, p + 1)
                    .Real(3, CreatedOf(test))
                    .Text(4, NameOf("Sprint ", test))
                    .Text(5, "Sue")
                    .Run();
                const Blob flywheel = BlobCodec::Encode(FlywheelLog(test));
                const Blob heart = BlobCodec::Encode(std::vector<int32_t>(30, 150));
                for (int b = 0; b < kBouts; ++b) bout.Int(1, b).Bytes(2, flywheel).Bytes(3, heart).Int(4, test + 1).Real(5, 46000).Run();
            } else {
                who.Int(1, test + 1)
                    .Int(2, p + 1)
                    .Real(3, CreatedOf(test))
                    .Text(4, NameOf("Test ", test))
                    .Text(5, "Sue")
                    .Bytes(6, BlobCodec::Encode(Samples(test)))
                    .Run();
            }
        }
    }
    raw.Exec("COMMIT");
}

// The records the reading figures use, found by the names the fill gave them,
// in a file filled now or by an earlier run.
struct FilledIds {
    int selectedGroup = 0;
    int heavyPerson = 0;
    std::vector<int> lightPersons;  // the first 200 persons with 7 tests
};

FilledIds IdsOf(sqlite3* db, const Size& size) {
    std::unordered_map<std::string, int> idByName;
    Statement groups(db, "SELECT ID, Name FROM Groups");
    Statement persons(db, "SELECT ID, FirstName FROM Persons");
    for (Statement* st : {&groups, &persons})
        while (sqlite3_step(st->Handle()) == SQLITE_ROW)
            if (const unsigned char* name = sqlite3_column_text(st->Handle(), 1))
                idByName[reinterpret_cast<const char*>(name)] =
                    static_cast<int>(sqlite3_column_int64(st->Handle(), 0));
    auto idOf = [&](const std::string& name) {
        const auto found = idByName.find(name);
        if (found == idByName.end()) throw std::runtime_error("the file lacks " + name);
        return found->second;
    };
    FilledIds ids;
    ids.selectedGroup = idOf(NameOf("Group ", 0));
    ids.heavyPerson = idOf(NameOf("First ", 0));
    const std::vector<int> counts = TestsPerPerson(size);
    for (int p = 1; p < size.persons && ids.lightPersons.size() < 200; ++p)
        if (counts[static_cast<size_t>(p)] == kLightTests)
            ids.lightPersons.push_back(idOf(NameOf("First ", p)));
    return ids;
}

// ---- reading ----

constexpr const char* kTestTables[] = {"TesvalR60AstrandTests", "TesvalR60CustomTests", "TesvalR60ManualTests",
                                       "TesvalR60PWCTests",     "TesvalR60WHOTests",    "TesvalR60YMCATests",
                                       "TesvalR60RampTests",    "TesvalZorqTests"};

// The same SELECTs a person's test list makes, prepared once for every person read.
class TestListByHand {
public:
    explicit TestListByHand(sqlite3* db) {
        for (const char* table : kTestTables) {
            // The head columns the lists show; the anaerobic table has no MaxHeartRate.
            const bool anaerobic = std::string(table) == "TesvalZorqTests";
            const std::string sql = std::string(
                                        "SELECT ID, PersonID, Created, Name, Supervisor, AdditionalInfo, "
                                        "PersonWeight") +
                                    (anaerobic ? "" : ", MaxHeartRate") + " FROM " + table +
                                    " WHERE PersonID = ? ORDER BY Name ASC";
            statements_.push_back(std::make_unique<Statement>(db, sql.c_str()));
        }
    }
    size_t Read(int personId) {
        size_t bytes = 0;
        for (auto& st : statements_) bytes += st->Int(1, personId).ReadAll();
        return bytes;
    }

private:
    std::vector<std::unique_ptr<Statement>> statements_;
};

size_t ReadTestsThroughManager(CIxoBDataManager& m, int personId) {
    CIxoPerson* person = m.FindPersonById(personId);
    if (!person) throw std::runtime_error("a stored person is not loaded");
    return m.GetAstrandTests(person).size() + m.GetCustomTests(person).size() + m.GetManualTests(person).size() +
           m.GetPWCTests(person).size() + m.GetWHOTests(person).size() + m.GetYMCATests(person).size() +
           m.GetRampTests(person).size() + m.GetZorqTests(person).size();
}

// Seconds per person: the median of several cold reads of all of them.
double ListSeconds(CIxoBDataManager& m, const std::vector<int>& persons) {
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        m.Init();  // empties the caches
        runs.push_back(bench::TimeSeconds([&] {
            for (int id : persons) ReadTestsThroughManager(m, id);
        }));
    }
    return bench::Median(runs) / static_cast<double>(persons.size());
}

double ListSecondsByHand(sqlite3* db, const std::vector<int>& persons) {
    TestListByHand list(db);
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run)
        runs.push_back(bench::TimeSeconds([&] {
            for (int id : persons) list.Read(id);
        }));
    return bench::Median(runs) / static_cast<double>(persons.size());
}

struct GroupSeconds {
    double first = 0;
    double again = 0;
    double floor = 0;
};

// The persons' head columns and every kind's count for each member (the
// group's panel shows the seven listed kinds and the anaerobic tests), each
// count a seek of the table's PersonID index, on a connection opened just
// before, as the program's first selection follows an open.
double GroupSelectionSecondsByHand(const std::string& path, int groupId, long long& tests) {
    Raw raw(path);
    sqlite3* db = raw.Handle();
    return bench::TimeSeconds([&] {
        raw.Exec("BEGIN");
        Statement persons(db, "SELECT ID, LastName, FirstName, Sex, Created FROM Persons WHERE GroupID = ?");
        persons.Int(1, groupId);
        std::vector<long long> members;
        sqlite3_stmt* st = persons.Handle();
        while (sqlite3_step(st) == SQLITE_ROW) {
            members.push_back(sqlite3_column_int64(st, 0));
            for (int c = 1; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        }
        for (const char* table : kTestTables) {
            Statement count(db,
                            (std::string("SELECT COUNT(*) FROM ") + table + " WHERE PersonID = ?").c_str());
            sqlite3_stmt* c = count.Handle();
            for (long long member : members) {
                count.Int(1, member);
                if (sqlite3_step(c) == SQLITE_ROW) tests += sqlite3_column_int64(c, 0);
                sqlite3_reset(c);
            }
        }
        raw.Exec("COMMIT");
    });
}

// The group's contents right after an open (no test list read yet), then
// again, in turns with the floor; the medians of several opens.
GroupSeconds GroupSelectionSeconds(const std::string& path, UserPrompts& prompts, int groupId, size_t& rows,
                                   long long& tests) {
    std::vector<double> first, again, floor;
    for (int run = 0; run < 7; ++run) {
        auto m = OpenManager(path, prompts);
        CIxoGroup* group = m->FindGroupById(groupId);
        if (!group) throw std::runtime_error("the selected group is not loaded");
        first.push_back(bench::TimeSeconds([&] { rows += GroupView(*m, *group).rows.size(); }));
        again.push_back(bench::TimeSeconds([&] { rows += GroupView(*m, *group).rows.size(); }));
        m.reset();
        floor.push_back(GroupSelectionSecondsByHand(path, groupId, tests));
    }
    return {bench::Median(first), bench::Median(again), bench::Median(floor)};
}

struct ComparisonSeconds {
    double first = 0;
    double again = 0;
    int rows = 0;
};

int CompareGroup(CIxoBDataManager& m, CIxoGroup& group) {
    ComparisonModel model(CompareTestType::WHO);
    LoadGroupComparison(model, m, group);
    return model.RowCount();
}

// A WHO comparison of the group right after an open (no test list read yet),
// then again; the medians of several opens.
ComparisonSeconds GroupComparisonSeconds(const std::string& path, UserPrompts& prompts, int groupId) {
    std::vector<double> first, again;
    int rows = 0;
    for (int run = 0; run < 5; ++run) {
        auto m = OpenManager(path, prompts);
        CIxoGroup* group = m->FindGroupById(groupId);
        if (!group) throw std::runtime_error("the compared group is not loaded");
        first.push_back(bench::TimeSeconds([&] { rows = CompareGroup(*m, *group); }));
        again.push_back(bench::TimeSeconds([&] { rows = CompareGroup(*m, *group); }));
    }
    return {bench::Median(first), bench::Median(again), rows};
}

// The members' names, sex and birth day, and each member's WHO tests' columns
// that the comparison's values come from, each run on a connection opened just
// before it, as the comparison's first run follows an open.
double GroupComparisonSecondsByHand(const std::string& path, int groupId, long long& tests) {
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        Raw raw(path);
        sqlite3* db = raw.Handle();
        runs.push_back(bench::TimeSeconds([&] {
            Statement persons(
                db, "SELECT ID, FirstName, LastName, Sex, DateOfBirth FROM Persons WHERE GroupID = ?");
            Statement values(
                db,
                "SELECT Created, PersonWeight, MaxHeartRate, Power1, Power2, Power3, Rate1, Rate2, "
                "Rate3 FROM TesvalR60WHOTests WHERE PersonID = ?");
            persons.Int(1, groupId);
            sqlite3_stmt* st = persons.Handle();
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 1; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
                values.Int(1, sqlite3_column_int64(st, 0));
                sqlite3_stmt* v = values.Handle();
                while (sqlite3_step(v) == SQLITE_ROW) {
                    for (int c = 0; c < sqlite3_column_count(v); ++c) sqlite3_column_double(v, c);
                    ++tests;
                }
                sqlite3_reset(v);
            }
        }));
    }
    return bench::Median(runs);
}

struct OpenFigures {
    double program = 0;
    double floor = 0;
};

// A data manager ready over the file, in turns with the floor: the file opened
// and its groups and persons read by one plain SELECT each, every value read
// as what it is stored as; the medians of several runs.
OpenFigures OpenSeconds(const std::string& path, UserPrompts& prompts) {
    std::vector<double> program, floor;
    for (int run = 0; run < 7; ++run) {
        {
            std::unique_ptr<CIxoBDataManager> m;
            program.push_back(bench::TimeSeconds([&] { m = OpenManager(path, prompts); }));
        }
        std::unique_ptr<Raw> raw;
        floor.push_back(bench::TimeSeconds([&] {
            raw = std::make_unique<Raw>(path);
            Statement(raw->Handle(), "SELECT * FROM Groups").ReadTyped();
            Statement(raw->Handle(), "SELECT * FROM Persons").ReadTyped();
        }));
    }
    return {bench::Median(program), bench::Median(floor)};
}

}  // namespace

int main(int argc, char* argv[]) {
    Size size{1000, 10000};
    std::string label = "small";
    std::string keep, cache;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            label = argv[++i];
            if (label == "clinic") size = {10000, 100000};
            else if (label == "large")
                size = {100000, 1000000};
            else if (label != "small") return std::fprintf(stderr, "unknown size %s\n", label.c_str()), 2;
        } else if (arg == "--keep" && i + 1 < argc) {
            keep = argv[++i];
        } else if (arg == "--cache" && i + 1 < argc) {
            cache = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--size small|clinic|large] [--keep folder] [--cache folder]\n",
                         argv[0]);
            return 2;
        }
    }
    const fs::path folder = keep.empty() ? fs::temp_directory_path() / ("tesval-bench-" + std::to_string(getpid()))
                                         : fs::path(keep);
    fs::create_directories(folder);
    const bool sliced = label == "large";
    const int filledPersons = sliced ? kLargeSlicePersons : size.persons;
    // At the large size the timed fill goes into a slice file, deleted after.
    const std::string filled = (folder / (sliced ? "slice.s3db" : "managed.s3db")).string();
    const std::string byHand = (folder / "byhand.s3db").string();
    fs::remove(folder / "managed.s3db");
    fs::remove(filled);
    fs::remove(byHand);
    StderrPrompts prompts;

    try {
        std::printf("database, %s: %d persons in %d groups, %d tests\n", label.c_str(), size.persons, kGroups,
                    size.tests);
        if (sliced)
            std::printf(
                "the fill is timed on the first %d persons (%d tests); the whole file is filled once and "
                "reused\n",
                filledPersons, TestsOfFirst(size, filledPersons));
        bench::PrintHeader();
        {
            // The same schema for both files, built before any clock runs.
            OpenManager(byHand, prompts).reset();
            auto m = OpenManager(filled, prompts);

            const double rssBefore = bench::StatusMb("VmRSS");
            const double fill = bench::TimeSeconds([&] { FillThroughManager(*m, size, filledPersons); });
            const double peakRss = bench::StatusMb("VmHWM");
            const double fillFloor = bench::TimeSeconds([&] { FillByHand(byHand, size, filledPersons); });
            bench::Print(sliced ? "fill, first " + std::to_string(filledPersons) + " persons" : "fill", fill,
                         fillFloor, "s");
            bench::PrintLimit("peak RSS of the fill (limit at clinic size)", peakRss, 150, "MB");
            bench::PrintLimit("RSS added by the fill", peakRss - rssBefore, 150, "MB");
        }
        fs::remove(byHand);

        std::string managed = filled;
        if (sliced) {
            fs::remove(filled);
            const fs::path store = cache.empty() ? folder : fs::path(cache);
            fs::create_directories(store);
            managed = (store / ("large-" + std::to_string(kGeneratorVersion) + ".s3db")).string();
            if (fs::exists(managed)) {
                std::printf("large file reused: %s\n", managed.c_str());
            } else {
                // Filled under another name and renamed when whole, so an
                // interrupted fill is never taken for a finished file; in a
                // child process, so that the heap it leaves does not count in
                // the peak RSS beside the figures that follow.
                const std::string part = managed + ".part";
                fs::remove(part);
                const double seconds = bench::TimeSeconds([&] {
                    std::fflush(stdout);
                    const pid_t child = fork();
                    if (child < 0) throw std::runtime_error("cannot start the large file's fill");
                    if (child == 0) {
                        try {
                            auto m = OpenManager(part, prompts);
                            FillThroughManager(*m, size, size.persons);
                        } catch (const std::exception& e) {
                            std::fprintf(stderr, "the large file's fill failed: %s\n", e.what());
                            _exit(1);
                        }
                        _exit(0);
                    }
                    int status = 0;
                    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                        throw std::runtime_error("the large file was not filled");
                });
                fs::rename(part, managed);
                std::printf("large file filled once in %.1f s: %s\n", seconds, managed.c_str());
            }
            // A file filled by an older program gets what this one adds on
            // open (its indexes) before any clock runs.
            OpenManager(managed, prompts).reset();
            if (!keep.empty() && managed != (folder / "managed.s3db").string())
                fs::create_symlink(fs::absolute(managed), folder / "managed.s3db");
        }
        FilledIds ids;
        {
            Raw raw(managed);
            ids = IdsOf(raw.Handle(), size);
        }

        bench::ResetPeakRss();
        const OpenFigures open = OpenSeconds(managed, prompts);
        const double openRss = bench::StatusMb("VmHWM");
        bench::Print("open to ready", open.program * 1e3, open.floor * 1e3, "ms");
        bench::PrintLimit("  peak RSS (limit with the large file)", openRss, 300, "MB");

        {
            const std::string group =
                "group of " + std::to_string(SelectedGroupSize(size)) + " persons selected";
            size_t rows = 0;
            long long tests = 0;
            bench::ResetPeakRss();
            const GroupSeconds selection =
                GroupSelectionSeconds(managed, prompts, ids.selectedGroup, rows, tests);
            const double selectionRss = bench::StatusMb("VmHWM");
            bench::Print(group + ", first", selection.first * 1e3, selection.floor * 1e3, "ms");
            bench::Print(group + ", again", selection.again * 1e3, selection.floor * 1e3, "ms");
            bench::PrintValue("  peak RSS", selectionRss, "MB");
            if (rows == 0 || tests == 0) throw std::runtime_error("the selected group showed nothing");
        }

        {
            bench::ResetPeakRss();
            const ComparisonSeconds comparison = GroupComparisonSeconds(managed, prompts, ids.selectedGroup);
            const double comparisonRss = bench::StatusMb("VmHWM");
            long long tests = 0;
            const double floor = GroupComparisonSecondsByHand(managed, ids.selectedGroup, tests) * 1e3;
            const std::string name =
                "WHO comparison of the group, " + std::to_string(comparison.rows) + " tests";
            bench::Print(name + ", first", comparison.first * 1e3, floor, "ms");
            bench::Print(name + ", again", comparison.again * 1e3, floor, "ms");
            bench::PrintValue("  peak RSS", comparisonRss, "MB");
            if (comparison.rows == 0 || tests == 0) throw std::runtime_error("the comparison showed nothing");
        }

        auto m = OpenManager(managed, prompts);
        Raw raw(managed);
        bench::ResetPeakRss();
        const double light = ListSeconds(*m, ids.lightPersons) * 1e3;
        bench::Print("a person's test list, 7 tests", light,
                     ListSecondsByHand(raw.Handle(), ids.lightPersons) * 1e3, "ms");
        const double heavy = ListSeconds(*m, {ids.heavyPerson}) * 1e3;
        bench::Print("a person's test list, 1,000 tests", heavy,
                     ListSecondsByHand(raw.Handle(), {ids.heavyPerson}) * 1e3, "ms");
        bench::PrintValue("  peak RSS", bench::StatusMb("VmHWM"), "MB");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    if (keep.empty()) fs::remove_all(folder);
    return 0;
}
