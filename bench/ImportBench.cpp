// The import of an old Paradox database: groups, persons and two Åstrand
// tests of 10 minutes per person, through the data manager with the reader
// process the program uses, against the same rows read with pxlib alone and
// inserted with prepared statements in one transaction. Peak RSS beside it:
// the program's, the largest of its reader processes' own (each reads one
// table while the program takes in its rows) and the two together.
// A reader's own peak is read from /proc when it ends, in a second import
// that is not timed: the kernel's figure for a child (getrusage, wait4)
// starts from the parent's peak when the child is started with posix_spawn,
// whose child runs in the parent's memory until its exec, so it would count
// the program twice. The benchmark stands between the program and each
// reader there: it starts the reader traced, stops it at its exit, reads its
// VmHWM and lets it end.
// Usage: tesval_bench_import [--persons n]   (10,000 by default)
extern "C" {
#include <paradox.h>
}
#include <signal.h>
#include <sqlite3.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "base/Paths.h"
#include "base/UserPrompts.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "data/old/ChildOldTableReader.h"
#include "support/ParadoxWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOldGroups = 50;
constexpr int kOldTestsPerPerson = 2;
constexpr int kOldSamples = 600;

std::string OldSamples(int test) {
    std::string bytes;
    bytes.reserve(kOldSamples * 20);
    auto put = [&](int32_t v) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(static_cast<uint32_t>(v) >> shift));
    };
    // Newest first, as the old program stored them.
    for (int s = kOldSamples; s >= 1; --s)
        for (int32_t v : {s, 90 + (s + test) % 90, 50 + s % 200, 0, 60}) put(v);
    return bytes;
}

void WriteOldDatabase(const std::string& folder, int persons) {
    using paradox::Cell;
    using paradox::Type;
    std::vector<std::vector<Cell>> groups;
    for (int g = 0; g < kOldGroups; ++g)
        groups.push_back({std::to_string(g + 1), "Group " + std::to_string(g), std::string("Ann"),
                          std::string("Berg"), std::string(""), std::string(""), std::string(""),
                          paradox::Timestamp{2001, 5, 2, 8, 0, 0}});
    paradox::WriteTable(folder, "GROUPS",
                        {{"ID", Type::Alpha, 10},
                         {"Name", Type::Alpha},
                         {"ContactFirstName", Type::Alpha},
                         {"ContactLastName", Type::Alpha},
                         {"ContactPhone", Type::Alpha},
                         {"AdditionalInfo", Type::Alpha},
                         {"ContactEmail", Type::Alpha},
                         {"Created", Type::Timestamp}},
                        groups);

    std::vector<std::vector<Cell>> rows;
    for (int p = 0; p < persons; ++p)
        rows.push_back({std::to_string(100 + p), std::to_string(1 + p % kOldGroups),
                        "First " + std::to_string(p), "Last " + std::to_string(p % 700),
                        std::string("Main St 1"), std::string("123"), std::string("Town"),
                        std::string("Sweden"), std::string("999"), std::string(""),
                        std::string(p % 2 ? "F" : "M"), paradox::Date{1950 + p % 50, 1 + p % 12, 1 + p % 28},
                        paradox::Number{70000}, int32_t{175}, std::string(""),
                        paradox::Timestamp{2003, 3, 14, 10, 25, 0}});
    paradox::WriteTable(folder, "PERSONS",
                        {{"ID", Type::Alpha, 10},
                         {"GroupID", Type::Alpha, 10},
                         {"FirstName", Type::Alpha},
                         {"LastName", Type::Alpha},
                         {"StreetAddress", Type::Alpha},
                         {"PostCode", Type::Alpha},
                         {"Town", Type::Alpha},
                         {"Country", Type::Alpha},
                         {"Phone", Type::Alpha},
                         {"Email", Type::Alpha},
                         {"Sex", Type::Alpha, 1},
                         {"DateOfBirth", Type::Date},
                         {"Weight", Type::Number},
                         {"Height", Type::Long},
                         {"AdditionalInfo", Type::Alpha},
                         {"Created", Type::Timestamp}},
                        rows);

    rows.clear();
    for (int p = 0; p < persons; ++p)
        for (int t = 0; t < kOldTestsPerPerson; ++t)
            rows.push_back(
                {std::to_string(100 + p), paradox::Timestamp{2004 + t, 1 + p % 12, 1 + p % 28, 10, 0, 0},
                 std::string("Sue"), std::string(""), int32_t{72}, int32_t{190}, int32_t{600}, int32_t{140},
                 int32_t{1}, paradox::Blob{OldSamples(p + t)}, paradox::Blob{std::string(1, '\0')}});
    paradox::WriteTable(folder, "AstraR30",
                        {{"ID", Type::Alpha, 10},
                         {"Created", Type::Timestamp},
                         {"Supervisor", Type::Alpha},
                         {"AdditionalInfo", Type::Alpha},
                         {"PersonWeight", Type::Long},
                         {"MaxHeartRate", Type::Long},
                         {"WorkLoad", Type::Long},
                         {"Rate", Type::Long},
                         {"Misc", Type::Long},
                         {"DataFile", Type::Blob},
                         {"BorgScale", Type::Blob}},
                        rows);
}

// ---- the floor: pxlib reading, prepared statements writing ----

void IgnoreImportPxMessage(pxdoc_t*, int, const char*, void*) {}

// Every field of every record as bytes (a number's as its text).
template <class Record>
void ForEachOldRecord(const std::string& folder, const std::string& name, Record&& record) {
    pxdoc_t* doc = PX_new2(IgnoreImportPxMessage, nullptr, nullptr, nullptr);
    if (!doc || PX_open_file(doc, (folder + name + ".DB").c_str()) < 0)
        throw std::runtime_error("pxlib: " + name);
    // pxlib overruns a buffer on a blob file of whole 4 kB blocks: one byte more avoids that path.
    std::string blobs;
    FILE* blobFile = nullptr;
    if (fs::exists(folder + name + ".MB")) {
        blobs.reserve(fs::file_size(folder + name + ".MB") + 1);
        if (!Paths::ReadFile(folder + name + ".MB", blobs)) throw std::runtime_error("cannot read " + name);
        if (blobs.size() % 4096 == 0) blobs.push_back('\0');
        blobFile = fmemopen(blobs.data(), blobs.size(), "rb");
        PX_set_blob_fp(doc, blobFile);
    }
    const int fieldCount = PX_get_num_fields(doc);
    pxfield_t* fields = PX_get_fields(doc);
    std::vector<char> data(static_cast<size_t>(PX_get_recordsize(doc)));
    std::vector<std::string> values(static_cast<size_t>(fieldCount));
    for (int r = 0; r < PX_get_num_records(doc); ++r) {
        int deleted = 0;
        pxdatablockinfo_t info;
        if (!PX_get_record2(doc, r, data.data(), &deleted, &info) || deleted) continue;
        char* at = data.data();
        for (int f = 0; f < fieldCount; ++f) {
            std::string& value = values[static_cast<size_t>(f)];
            value.clear();
            char* text = nullptr;
            long whole = 0;
            double real = 0;
            int mod = 0, size = 0;
            switch (fields[f].px_ftype) {
                case pxfAlpha:
                    if (PX_get_data_alpha(doc, at, fields[f].px_flen, &text) > 0 && text) {
                        value = text;
                        doc->free(doc, text);
                    }
                    break;
                case pxfLong:
                case pxfDate:
                    if (PX_get_data_long(doc, at, fields[f].px_flen, &whole) > 0)
                        value = std::to_string(whole);
                    break;
                case pxfNumber:
                case pxfTimestamp:
                    if (PX_get_data_double(doc, at, fields[f].px_flen, &real) > 0)
                        value = std::to_string(real);
                    break;
                case pxfBLOb:
                    if (PX_get_data_blob(doc, at, fields[f].px_flen, &mod, &size, &text) > 0 && text) {
                        value.assign(text, static_cast<size_t>(size));
                        doc->free(doc, text);
                    }
                    break;
                default: break;
            }
            at += fields[f].px_flen;
        }
        record(values);
    }
    // pxlib leaves the stream and header of a blob file given by handle to the caller.
    if (pxblob_t* blob = doc->px_blob) {
        if (blob->mb_stream) doc->free(doc, blob->mb_stream);
        blob->mb_stream = nullptr;
        if (blob->mb_head) doc->free(doc, blob->mb_head);
        blob->mb_head = nullptr;
    }
    PX_close(doc);
    PX_delete(doc);
    if (blobFile) std::fclose(blobFile);
}

class ImportStatement {
public:
    ImportStatement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~ImportStatement() { sqlite3_finalize(st_); }
    ImportStatement(const ImportStatement&) = delete;
    ImportStatement& operator=(const ImportStatement&) = delete;
    // Binds `count` values from `first` on, the last `blobs` of them as blobs, and runs the statement.
    void Run(const std::vector<std::string>& values, size_t first, size_t count, size_t blobs = 0) {
        for (size_t i = 0; i < count; ++i) {
            const std::string& v = values[first + i];
            const int column = static_cast<int>(i) + 1;
            if (i + blobs >= count)
                sqlite3_bind_blob(st_, column, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
            else
                sqlite3_bind_text(st_, column, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(st_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(st_);
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

void ImportByHand(const std::string& folder, const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    {
        ImportStatement group(db,
                              "INSERT INTO Groups (Name, ContactFirstName, ContactLastName, ContactPhone, "
                              "AdditionalInfo, ContactEmail, Created) VALUES (?, ?, ?, ?, ?, ?, ?)");
        ForEachOldRecord(folder, "GROUPS", [&](const std::vector<std::string>& v) {
            group.Run(v, 1, 7);  // after the old ID
        });
        ImportStatement person(
            db,
            "INSERT INTO Persons (GroupID, FirstName, LastName, StreetAddress, PostCode, "
            "Town, Country, Phone, EMail, Sex, DateOfBirth, Weight, Height, AdditionalInfo, "
            "Created) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ForEachOldRecord(folder, "PERSONS", [&](const std::vector<std::string>& v) {
            person.Run(v, 1, 15);
        });
        ImportStatement test(db,
                             "INSERT INTO TesvalR60AstrandTests (PersonID, Created, Supervisor, "
                             "AdditionalInfo, PersonWeight, MaxHeartRate, Workload, AcceptedHr, Misc, Data, "
                             "BorgScale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        ForEachOldRecord(folder, "AstraR30", [&](const std::vector<std::string>& v) { test.Run(v, 0, 11, 2); });
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

std::unique_ptr<CIxoBDataManager> OpenImportManager(const std::string& path, UserPrompts& prompts) {
    auto db = std::make_unique<CIxoDatabase_BDE>("bench", prompts);
    if (!db->Open(path)) throw std::runtime_error("cannot open " + path);
    return std::make_unique<CIxoBDataManager>(std::move(db));
}

// ---- the readers' own peaks ----

// Set for the benchmark's own processes that stand between the program and a reader.
constexpr const char* kReaderVariable = "TESVAL_BENCH_READER";
constexpr const char* kPeaksVariable = "TESVAL_BENCH_READER_PEAKS";

// Runs the reader with the arguments the program gave, traced so that it
// stops at its exit while its memory is still there; appends its VmHWM in MB
// to the file `peaks` and ends as the reader ended.
int RunReaderNotingPeak(const char* reader, char* argv[], const char* peaks) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        argv[0] = const_cast<char*>(reader);
        execv(reader, argv);
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 127;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    double peakMb = 0;
    while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        const int event = status >> 16;
        if (event == PTRACE_EVENT_EXIT) peakMb = bench::StatusMb("VmHWM", std::to_string(child));
        // An event's stop passes nothing on; a signal's stop hands the signal over.
        ptrace(PTRACE_CONT, child, nullptr, event != 0 ? 0 : WSTOPSIG(status));
    }
    std::ofstream(peaks, std::ios::app) << peakMb << "\n";
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}

// The largest peak the file lists; 0 for none.
double LargestPeak(const std::string& peaks) {
    std::ifstream file(peaks);
    double largest = 0;
    for (double mb; file >> mb;) largest = std::max(largest, mb);
    return largest;
}

long long CountImported(const std::string& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, (std::string("SELECT COUNT(*) FROM ") + table).c_str(), -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return n;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Started by the program in the reader's place: the folder and the table follow.
    if (const char* peaks = std::getenv(kPeaksVariable); peaks && argc == 3)
        return RunReaderNotingPeak(std::getenv(kReaderVariable), argv, peaks);
    int persons = 10000;
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--persons") persons = std::atoi(argv[i + 1]);
    if (persons <= 0 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: %s [--persons n]\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::temp_directory_path() / ("tesval-bench-import-" + std::to_string(getpid()));
    const std::string old = (folder / "old").string() + "/";
    const std::string managed = (folder / "managed.s3db").string();
    const std::string byHand = (folder / "byhand.s3db").string();
    const std::string again = (folder / "again.s3db").string();
    const std::string peaks = (folder / "reader-peaks").string();
    StderrPrompts prompts;
    int status = 0;
    try {
        fs::create_directories(old);
        WriteOldDatabase(old, persons);
        OpenImportManager(byHand, prompts).reset();
        auto m = OpenImportManager(managed, prompts);
        std::printf("old-database import: %d persons in %d groups, %d tests\n", persons, kOldGroups,
                    persons * kOldTestsPerPerson);
        bench::PrintHeader();

        ChildOldTableReader reader;
        bool imported = false;
        bench::ResetPeakRss();
        const double seconds = bench::TimeSeconds([&] {
            imported = m->ImportGroupsAndPersons(reader, old, CBaseIxoDataManager::ImportHooks{}, true);
        });
        const double rss = bench::StatusMb("VmHWM");
        m.reset();
        // The same import again, each reader's own peak noted.
        setenv(kReaderVariable, ChildOldTableReader::DefaultProgram().c_str(), 1);
        setenv(kPeaksVariable, peaks.c_str(), 1);
        ChildOldTableReader noting({}, {}, ChildOldTableReader::TimeCap::Current(),
                                   fs::canonical("/proc/self/exe").string());
        const bool importedAgain =
            OpenImportManager(again, prompts)->ImportGroupsAndPersons(noting, old, {}, true);
        unsetenv(kPeaksVariable);
        const double readerRss = LargestPeak(peaks);
        for (const std::string& file : {managed, again})
            if (!imported || !importedAgain || CountImported(file, "Persons") != persons ||
                CountImported(file, "TesvalR60AstrandTests") != persons * kOldTestsPerPerson)
                throw std::runtime_error("the import did not store every person and test");
        if (readerRss <= 0) throw std::runtime_error("no reader's peak was noted");
        const double floor = bench::TimeSeconds([&] { ImportByHand(old, byHand); });
        bench::Print("old-database import", seconds, floor, "s");
        bench::PrintLimit("  peak RSS, program and reader", rss + readerRss, 200, "MB");
        bench::PrintValue("  of it the program", rss, "MB");
        bench::PrintLimit("  of it the reader process", readerRss, 64, "MB");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        status = 1;
    }
    fs::remove_all(folder);
    return status;
}
