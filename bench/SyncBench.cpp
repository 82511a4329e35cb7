// A synchronisation of a filled database (the one tesval_bench_database
// --keep leaves), each figure against the same rows moved by SQLite alone
// in the same run:
//   nothing to transfer  into a byte copy of the file, so every record is
//                        found present, vs ATTACH and INSERT … SELECT of
//                        the rows the destination lacks (none), matched by
//                        the same identity columns
//   new file             into a file with nothing but its schema, vs ATTACH
//                        and INSERT … SELECT of every row
// Peak RSS is printed beside each figure.
// Usage: tesval_bench_sync --database file [--runs n]
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "RawDatabase.h"
#include "base/UserPrompts.h"
#include "browser/SyncEngine.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSyncTestTables[] = {
    "TesvalR60AstrandTests", "TesvalR60CustomTests", "TesvalR60ManualTests", "TesvalR60PWCTests",
    "TesvalR60WHOTests",     "TesvalR60YMCATests",   "TesvalR60RampTests",   "TesvalZorqTests"};

std::unique_ptr<CIxoBDataManager> OpenSyncManager(const std::string& path, UserPrompts& prompts) {
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(path)) throw std::runtime_error("cannot open " + path);
    return std::make_unique<CIxoBDataManager>(std::move(db));
}

// With the counts the benchmark checks its results by.
class SyncRawDb : public bench::RawDatabase {
public:
    using RawDatabase::RawDatabase;

    long long Count(const std::string& table) {
        sqlite3_stmt* st = nullptr;
        long long n = -1;
        if (sqlite3_prepare_v2(Handle(), ("SELECT COUNT(*) FROM " + table).c_str(), -1, &st, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
    long long TestRows() {
        long long n = Count("TesvalZorqBouts");
        for (const char* table : kSyncTestTables) n += Count(table);
        return n;
    }
    int Changes() const { return sqlite3_total_changes(Handle()); }
};

// The groups, persons and tests the destination lacks, by the columns that
// make two of them the same; with an equal file nothing is inserted.
void TransferMissingByHand(const std::string& source, const std::string& destination) {
    SyncRawDb raw(destination);
    raw.Exec("ATTACH DATABASE '" + source + "' AS src");
    raw.Exec("BEGIN IMMEDIATE");
    raw.Exec(
        "INSERT INTO main.Groups SELECT * FROM src.Groups s WHERE NOT EXISTS (SELECT 1 FROM main.Groups d "
        "WHERE "
        "d.Name IS s.Name AND d.ContactLastName IS s.ContactLastName AND d.ContactFirstName IS "
        "s.ContactFirstName "
        "AND d.ContactPhone IS s.ContactPhone AND d.ContactEmail IS s.ContactEmail AND d.AdditionalInfo IS "
        "s.AdditionalInfo)");
    raw.Exec(
        "INSERT INTO main.Persons SELECT * FROM src.Persons s WHERE NOT EXISTS (SELECT 1 FROM main.Persons d "
        "WHERE "
        "d.GroupID = s.GroupID AND trim(d.LastName) IS trim(s.LastName) AND trim(d.FirstName) IS "
        "trim(s.FirstName) "
        "AND d.Sex IS s.Sex AND d.DateOfBirth IS s.DateOfBirth)");
    for (const char* table : kSyncTestTables)
        raw.Exec(
            std::string("INSERT INTO main.") + table + " SELECT * FROM src." + table +
            " s WHERE NOT EXISTS (SELECT 1 FROM main." + table +
            " d WHERE d.PersonID = s.PersonID AND d.Created = s.Created AND d.Supervisor IS s.Supervisor AND "
            "d.AdditionalInfo IS s.AdditionalInfo)");
    const int changes = raw.Changes();
    raw.Exec("COMMIT");
    if (changes != 0) throw std::runtime_error("the floor found rows to transfer into an equal file");
}

// Every row of the groups, persons, tests and bouts.
void CopyAllByHand(const std::string& source, const std::string& destination) {
    SyncRawDb raw(destination);
    raw.Exec("ATTACH DATABASE '" + source + "' AS src");
    raw.Exec("BEGIN IMMEDIATE");
    std::vector<std::string> tables = {"Groups", "Persons", "TesvalZorqBouts"};
    tables.insert(tables.end(), std::begin(kSyncTestTables), std::end(kSyncTestTables));
    // The new file's own recycle bin keeps its row.
    for (const std::string& table : tables)
        raw.Exec("INSERT OR IGNORE INTO main." + table + " SELECT * FROM src." + table);
    raw.Exec("COMMIT");
}

double SyncSeconds(const std::string& source, const std::string& destination, UserPrompts& prompts) {
    auto from = OpenSyncManager(source, prompts);
    auto into = OpenSyncManager(destination, prompts);
    return bench::TimeSeconds([&] { SyncEngine(*from, *into).Run(); });
}

void EmptyFile(const std::string& path, UserPrompts& prompts) {
    fs::remove(path);
    OpenSyncManager(path, prompts).reset();
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string source;
    const int runs = bench::RunsArgument(argc, argv, 3);
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--database") source = argv[i + 1];
    if (source.empty() || runs <= 0) {
        std::fprintf(stderr, "usage: %s --database file [--runs n]\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("tesval-bench-sync-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string copy = (folder / "copy.s3db").string();
    const std::string fresh = (folder / "new.s3db").string();
    StderrPrompts prompts;
    int status = 0;
    try {
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        const long long rows = SyncRawDb(source).TestRows();
        std::printf("synchronisation of %s: %lld test and bout rows\n", source.c_str(), rows);
        bench::PrintHeader();

        // Program and floor in turns, so a change in the machine's load
        // falls on both.
        std::vector<double> same, sameFloor;
        bench::ResetPeakRss();
        for (int run = 0; run < runs; ++run) {
            same.push_back(SyncSeconds(source, copy, prompts));
            sameFloor.push_back(bench::TimeSeconds([&] { TransferMissingByHand(source, copy); }));
        }
        const double sameRss = bench::StatusMb("VmHWM");
        if (SyncRawDb(copy).TestRows() != rows)
            throw std::runtime_error("a synchronisation into an equal file added rows");
        bench::Print("synchronisation, nothing to transfer", bench::Median(same), bench::Median(sameFloor),
                     "s");
        bench::PrintValue("  peak RSS", sameRss, "MB");

        // One run each: the new file receives every sample.
        EmptyFile(fresh, prompts);
        bench::ResetPeakRss();
        const double intoNew = SyncSeconds(source, fresh, prompts);
        const double newRss = bench::StatusMb("VmHWM");
        // Tests stored within one clock tick of each other by the same supervisor
        // are one test to a synchronisation, so a few may stay behind.
        const long long transferred = SyncRawDb(fresh).TestRows();
        if (transferred <= 0) throw std::runtime_error("a synchronisation into a new file transferred nothing");
        EmptyFile(fresh, prompts);
        const double intoNewFloor = bench::TimeSeconds([&] { CopyAllByHand(source, fresh); });
        bench::Print("synchronisation into a new file", intoNew, intoNewFloor, "s");
        bench::PrintValue("  test and bout rows transferred", static_cast<double>(transferred), "");
        bench::PrintValue("  peak RSS", newRss, "MB");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(folder);
    return status;
}
