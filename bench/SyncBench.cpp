// A synchronisation of a filled database (the one tesval_bench_database
// --keep leaves), each figure against the same rows moved by SQLite alone
// in the same run (ATTACH and INSERT … SELECT of what the destination lacks,
// matched by the identities the program matches by and stored under the
// destination's IDs), program and floor in turns:
//   nothing to transfer  into a byte copy of the file, so every record is
//                        found present and neither side writes a row
//   new file             into a file with nothing but its schema, so every
//                        group, person, test and bout moves; both sides must
//                        leave the same rows
// Peak RSS is printed beside each figure.
// Usage: tesval_bench_sync --database file [--runs n]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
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
    // The rows of every table a synchronisation writes, in a fixed order.
    std::vector<long long> RowsOfEveryTable() {
        std::vector<long long> counts;
        for (const char* table : {"Groups", "Persons", "TesvalR60TestSettings", "TesvalZorqTestSettings",
                                  "TesvalZorqBouts", "TesvalR60TestTags", "TesvalR60TestSignals"})
            counts.push_back(Count(table));
        for (const char* table : kSyncTestTables) counts.push_back(Count(table));
        return counts;
    }
};

// The columns of the source's `table` but those named in `except`, each
// prefixed by `prefix`, joined by ", ".
std::string ColumnsOf(sqlite3* db, const std::string& table, const std::vector<std::string>& except,
                      const std::string& prefix) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA src.table_info(" + table + ")").c_str(), -1, &st, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::string columns;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (std::find(except.begin(), except.end(), name) != except.end()) continue;
        columns += (columns.empty() ? "" : ", ") + prefix + name;
    }
    sqlite3_finalize(st);
    return columns;
}

// A person's identity across files, as the program's key holds it: the
// trimmed names, the sex and the birth day without its time.
std::string PersonKeyOf(const std::string& p) {
    return "IFNULL(trim(" + p + ".LastName), ''), IFNULL(trim(" + p + ".FirstName), ''), IFNULL(" + p +
           ".Sex, ''), CAST(IFNULL(" + p + ".DateOfBirth, 0) AS INTEGER)";
}

// Gives the rows of `map` (source, destination, ...) that have no destination
// yet the IDs after the highest of `table`, in the order of their source IDs.
void NumberNew(bench::RawDatabase& raw, const std::string& map, const std::string& table) {
    raw.Exec("UPDATE " + map +
             " SET destination = n.id FROM (SELECT source, row_number() OVER (ORDER BY source) + " +
             "(SELECT IFNULL(MAX(ID), 0) FROM main." + table + ") AS id FROM " + map +
             " WHERE destination IS NULL) n WHERE " + map + ".source = n.source");
}

// What the destination lacks of the source, by SQLite alone, found by the
// identities the program matches by and stored under the destination's IDs:
// groups by their six texts; persons by the mapped group and their key,
// through an indexed table of the destination's keys (the program keeps them
// in a hash); each person's settings where the destination has none; tests by
// the mapped person, Created, Supervisor and AdditionalInfo; the bouts of the
// anaerobic tests stored now; tags and signals by their columns. The
// benchmark's file holds no protocols, so no protocol ID is mapped. Returns
// the rows inserted into the destination's tables.
long long TransferByHand(const std::string& source, const std::string& destination) {
    SyncRawDb raw(destination);
    long long inserted = 0;
    auto insert = [&](const std::string& sql) {
        raw.Exec(sql);
        inserted += sqlite3_changes(raw.Handle());
    };
    raw.Exec("ATTACH DATABASE '" + source + "' AS src");
    raw.Exec("BEGIN IMMEDIATE");
    const std::string now = "julianday('now') - 2415018.5";
    const std::string sameGroup =
        "IFNULL(d.Name, '') = IFNULL(s.Name, '') AND IFNULL(d.ContactLastName, '') = "
        "IFNULL(s.ContactLastName, '') "
        "AND IFNULL(d.ContactFirstName, '') = IFNULL(s.ContactFirstName, '') AND IFNULL(d.ContactPhone, '') "
        "= "
        "IFNULL(s.ContactPhone, '') AND IFNULL(d.ContactEmail, '') = IFNULL(s.ContactEmail, '') AND "
        "IFNULL(d.AdditionalInfo, '') = IFNULL(s.AdditionalInfo, '')";
    insert(
        "INSERT INTO main.Groups (Name, ContactLastName, ContactFirstName, ContactPhone, ContactEmail, "
        "AdditionalInfo, Created) SELECT Name, ContactLastName, ContactFirstName, ContactPhone, "
        "ContactEmail, "
        "AdditionalInfo, " +
        now + " FROM src.Groups s WHERE NOT EXISTS (SELECT 1 FROM main.Groups d WHERE " + sameGroup +
        ") ORDER BY s.ID");
    raw.Exec("CREATE TEMP TABLE groupMap (source INTEGER PRIMARY KEY, destination INTEGER)");
    raw.Exec("INSERT INTO groupMap SELECT s.ID, (SELECT MIN(d.ID) FROM main.Groups d WHERE " + sameGroup +
             ") FROM src.Groups s");

    raw.Exec(
        "CREATE TEMP TABLE personKeys (GroupID INTEGER, LastName TEXT, FirstName TEXT, Sex TEXT, Birth "
        "INTEGER, ID INTEGER)");
    raw.Exec("INSERT INTO personKeys SELECT d.GroupID, " + PersonKeyOf("d") + ", d.ID FROM main.Persons d");
    raw.Exec(
        "CREATE INDEX temp.personKeysByKey ON personKeys (GroupID, LastName, FirstName, Sex, Birth, ID)");
    raw.Exec("CREATE TEMP TABLE personMap (source INTEGER PRIMARY KEY, destination INTEGER, added INTEGER)");
    raw.Exec(
        "INSERT INTO personMap SELECT s.ID, (SELECT MIN(k.ID) FROM personKeys k WHERE k.GroupID = "
        "g.destination "
        "AND (k.LastName, k.FirstName, k.Sex, k.Birth) = (" +
        PersonKeyOf("s") + ")), 0 FROM src.Persons s JOIN groupMap g ON g.source = s.GroupID");
    raw.Exec("UPDATE personMap SET added = 1 WHERE destination IS NULL");
    NumberNew(raw, "personMap", "Persons");
    insert("INSERT INTO main.Persons (ID, GroupID, Created, " +
           ColumnsOf(raw.Handle(), "Persons", {"ID", "GroupID", "Created"}, "") + ") SELECT m.destination, " +
           "g.destination, " + now + ", " +
           ColumnsOf(raw.Handle(), "Persons", {"ID", "GroupID", "Created"}, "s.") +
           " FROM personMap m JOIN src.Persons s ON s.ID = m.source JOIN groupMap g ON g.source = s.GroupID "
           "WHERE "
           "m.added");

    for (const char* table : {"TesvalR60TestSettings", "TesvalZorqTestSettings"})
        insert(std::string("INSERT INTO main.") + table + " SELECT m.destination, " +
               ColumnsOf(raw.Handle(), table, {"PersonID"}, "s.") + " FROM src." + table +
               " s JOIN personMap m ON m.source = s.PersonID WHERE NOT EXISTS (SELECT 1 FROM main." + table +
               " d WHERE d.PersonID = m.destination)");

    const std::string sameTest =
        "d.PersonID = m.destination AND d.Created = s.Created AND d.Supervisor = s.Supervisor AND "
        "d.AdditionalInfo = s.AdditionalInfo";
    for (const char* table : kSyncTestTables) {
        if (std::string(table) == "TesvalZorqTests") continue;
        insert(std::string("INSERT INTO main.") + table + " (PersonID, " +
               ColumnsOf(raw.Handle(), table, {"ID", "PersonID"}, "") + ") SELECT m.destination, " +
               ColumnsOf(raw.Handle(), table, {"ID", "PersonID"}, "s.") + " FROM src." + table +
               " s JOIN personMap m ON m.source = s.PersonID WHERE NOT EXISTS (SELECT 1 FROM main." + table +
               " d WHERE " + sameTest + ") ORDER BY s.ID");
    }
    // Anaerobic tests through a map of their IDs, which their bouts refer to.
    raw.Exec("CREATE TEMP TABLE zorqMap (source INTEGER PRIMARY KEY, destination INTEGER, person INTEGER)");
    raw.Exec(
        "INSERT INTO zorqMap SELECT s.ID, NULL, m.destination FROM src.TesvalZorqTests s JOIN personMap m ON "
        "m.source = s.PersonID WHERE NOT EXISTS (SELECT 1 FROM main.TesvalZorqTests d WHERE " +
        sameTest + ")");
    NumberNew(raw, "zorqMap", "TesvalZorqTests");
    insert("INSERT INTO main.TesvalZorqTests (ID, PersonID, " +
           ColumnsOf(raw.Handle(), "TesvalZorqTests", {"ID", "PersonID"}, "") +
           ") SELECT z.destination, z.person, " +
           ColumnsOf(raw.Handle(), "TesvalZorqTests", {"ID", "PersonID"}, "s.") +
           " FROM zorqMap z CROSS JOIN src.TesvalZorqTests s ON s.ID = z.source");
    insert(
        "INSERT INTO main.TesvalZorqBouts (TestID, " +
        ColumnsOf(raw.Handle(), "TesvalZorqBouts", {"TestID"}, "") + ") SELECT z.destination, " +
        ColumnsOf(raw.Handle(), "TesvalZorqBouts", {"TestID"}, "b.") +
        " FROM zorqMap z CROSS JOIN src.TesvalZorqBouts b ON b.TestID = z.source ORDER BY z.source, b.rowid");

    insert(
        "INSERT INTO main.TesvalR60TestTags (TestCreated, TableName, Seconds, Info) SELECT TestCreated, "
        "TableName, Seconds, Info FROM src.TesvalR60TestTags s WHERE NOT EXISTS (SELECT 1 FROM "
        "main.TesvalR60TestTags d WHERE d.TestCreated = s.TestCreated AND d.TableName = s.TableName AND "
        "d.Seconds = s.Seconds AND d.Info = s.Info)");
    insert(
        "INSERT INTO main.TesvalR60TestSignals (TestCreated, TableName, SignalName, Data) SELECT "
        "TestCreated, "
        "TableName, SignalName, Data FROM src.TesvalR60TestSignals s WHERE NOT EXISTS (SELECT 1 FROM "
        "main.TesvalR60TestSignals d WHERE d.TestCreated = s.TestCreated AND d.TableName = s.TableName AND "
        "d.SignalName = s.SignalName)");
    raw.Exec("COMMIT");
    return inserted;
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
            long long inserted = 0;
            sameFloor.push_back(bench::TimeSeconds([&] { inserted = TransferByHand(source, copy); }));
            if (inserted != 0)
                throw std::runtime_error("the floor found rows to transfer into an equal file");
        }
        const double sameRss = bench::StatusMb("VmHWM");
        if (SyncRawDb(copy).TestRows() != rows)
            throw std::runtime_error("a synchronisation into an equal file added rows");
        bench::Print("synchronisation, nothing to transfer", bench::Median(same), bench::Median(sameFloor),
                     "s");
        bench::PrintValue("  peak RSS", sameRss, "MB");
        fs::remove(copy);

        // Into a file with nothing but its schema, program and floor in turns;
        // both must leave the same rows.
        std::vector<double> intoNew, intoNewFloor;
        double newRss = 0;
        std::vector<long long> programRows, floorRows;
        for (int run = 0; run < runs; ++run) {
            EmptyFile(fresh, prompts);
            bench::ResetPeakRss();
            intoNew.push_back(SyncSeconds(source, fresh, prompts));
            newRss = std::max(newRss, bench::StatusMb("VmHWM"));
            programRows = SyncRawDb(fresh).RowsOfEveryTable();
            EmptyFile(fresh, prompts);
            intoNewFloor.push_back(bench::TimeSeconds([&] { TransferByHand(source, fresh); }));
            floorRows = SyncRawDb(fresh).RowsOfEveryTable();
            if (programRows != floorRows)
                throw std::runtime_error("the program and the floor left different rows in a new file");
        }
        if (programRows != SyncRawDb(source).RowsOfEveryTable())
            throw std::runtime_error("a synchronisation into a new file did not transfer every row");
        bench::Print("synchronisation into a new file", bench::Median(intoNew), bench::Median(intoNewFloor),
                     "s");
        bench::PrintValue("  test and bout rows transferred",
                          static_cast<double>(SyncRawDb(fresh).TestRows()), "");
        bench::PrintValue("  peak RSS", newRss, "MB");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(folder);
    return status;
}
