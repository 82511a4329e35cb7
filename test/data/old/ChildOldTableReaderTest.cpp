#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <variant>

#include "data/old/ChildOldTableReader.h"
#include "data/old/OldTableStream.h"
#include "data/old/PxOldTableReader.h"
#include "support/ParadoxWriter.h"
#include "support/SteppedClock.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

namespace {

using paradox::Type;
using namespace std::chrono_literals;

using paradox::PatternBytes;

class ChildReaderTest : public ::testing::Test {
protected:
    void WriteTests(const std::string& name) {
        paradox::WriteTable(
            dir.path(), name,
            {{"ID", Type::Alpha, 10},
             {"MaxHeartRate", Type::Long},
             {"Weight", Type::Number},
             {"Passed3", Type::Logical},
             {"Created", Type::Timestamp},
             {"DataFile", Type::Blob}},
            {{std::string("07"), int32_t{185}, paradox::Number{70500.9}, paradox::Logical{true},
              paradox::Timestamp{2003, 3, 14, 10, 25, 0}, paradox::Blob{PatternBytes(5000)}},
             {std::string("8"), std::monostate{}, paradox::Number{-1.5}, paradox::Logical{false},
              paradox::Timestamp{1999, 12, 31, 23, 59, 59}, paradox::Blob{""}}});
    }
    // The kind of the reader's error, or "read" when the table was read.
    static std::string Outcome(OldTableReader& reader, const std::string& folder, const std::string& name) {
        try {
            reader.Open(folder, name);
            return "read";
        } catch (const OldTableError& e) {
            switch (e.kind()) {
                case OldTableError::Kind::Missing: return "missing";
                case OldTableError::Kind::Damaged: return "damaged";
                case OldTableError::Kind::TimedOut: return "timed out";
                case OldTableError::Kind::Crashed: return "crashed";
                case OldTableError::Kind::BadHeader: return "bad header";
                case OldTableError::Kind::NotAFile: return "not a file";
            }
        }
        return "?";
    }
    // A reader program around the real one that writes its process ID to `pid`,
    // closes its output after the table, then marks `sent` and lingers until
    // `go` is there. The files are removed, so a new read starts afresh.
    std::string LingeringReader() {
        for (const std::string& file : {pid, sent, go}) std::filesystem::remove(file);
        const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
        const std::string program = dir.File("lingering-reader");
        WriteFileBytes(program, "#!/bin/sh\necho $$ > " + quoted(pid) + "\n" +
                                    quoted(ChildOldTableReader::DefaultProgram()) + " \"$1\" \"$2\"\n" +
                                    "exec >&-\n: > " + quoted(sent) + "\nwhile [ ! -e " + quoted(go) +
                                    " ]; do sleep 0.01; done\n");
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        return program;
    }
    // Whether the lingering reader has ended; it is left for the reader to reap.
    bool LingeringReaderEnded() const {
        pid_t id = 0;
        std::ifstream(pid) >> id;
        siginfo_t info{};
        return id > 0 && ::waitid(P_PID, static_cast<id_t>(id), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == id;
    }
    // The table WriteTests wrote comes whole through `reader`: its rows, and its blob from the temporary file.
    void ExpectTheWrittenTestsThrough(ChildOldTableReader& reader) {
        std::unique_ptr<OldTable> table;
        try {
            table = reader.Open(folder, "AstraR30");
        } catch (const OldTableError& e) {
            FAIL() << e.what();
        }
        ASSERT_EQ(table->RowCount(), 2);
        EXPECT_EQ(table->AsInteger(0, "MaxHeartRate"), 185);
        EXPECT_EQ(table->AsBlob(0, "DataFile").size(), 5000u);
        EXPECT_DOUBLE_EQ(table->AsFloat(1, "Weight"), -1.5);
    }

    TempDir dir;
    const std::string folder = dir.path() + "/";
    const std::string pid = dir.File("pid"), sent = dir.File("sent"), go = dir.File("go");
};

TEST_F(ChildReaderTest, GivesTheTableAsTheLibraryReadsIt) {
    WriteTests("AstraR30");
    const auto direct = PxOldTableReader().Open(folder, "ASTRAR30");
    const auto child = ChildOldTableReader().Open(folder, "ASTRAR30");
    ASSERT_EQ(child->FieldNames(), direct->FieldNames());
    ASSERT_EQ(child->RowCount(), 2);
    EXPECT_EQ(child->Counts(), (OldTable::RecordCounts{2, 2}));
    for (int r = 0; r < 2; ++r)
        for (const std::string& field : direct->FieldNames())
            EXPECT_EQ(child->AsString(r, field), direct->AsString(r, field)) << r << " " << field;
    EXPECT_EQ(child->AsBlob(0, "DataFile").size(), 5000u);
    EXPECT_DOUBLE_EQ(child->AsFloat(1, "Weight"), -1.5);
    EXPECT_FALSE(child->IsLostBlob(0, "DataFile"));
}

// pxlib never returns on this damaged table; its neighbours are sound.
TEST_F(ChildReaderTest, ATableThatHangsTheLibraryTimesOutAtItsCapWhileTheCallerGoesOn) {
    for (const auto& file : std::filesystem::directory_iterator(SourceDir() + "/test/fixtures/paradox-hang"))
        std::filesystem::copy_file(file.path(), dir.File(file.path().filename().string()));
    int yields = 0;
    ChildOldTableReader reader({}, [&] { ++yields; }, {1s, 0ms});
    EXPECT_EQ(Outcome(reader, folder, "AstraR30"), "timed out");
    EXPECT_GT(yields, 1);  // the caller was asked in between, again and again
    // The other tables still read afterwards; under the import's own cap, since
    // the one second above is no promise on a loaded machine.
    ChildOldTableReader next;
    EXPECT_EQ(next.Open(folder, "GROUPS")->FieldNames().empty(), false);
    EXPECT_GT(next.Open(folder, "PERSONS")->RowCount(), 0);
}

// The import's yield may open a file dialog, which the user holds open for as
// long as they like: that pause is no time of the reader's. The lingering reader
// makes the wait for its end yield too. On a clock that moves only when the test
// moves it, one pause far past the cap, wherever it falls, leaves the table whole.
TEST_F(ChildReaderTest, APauseInTheYieldPastTheCapLeavesTheTableWhole) {
    WriteTests("AstraR30");
    enum class PauseAt { FirstYield, WholeTableSent, ReadersEndAwaited };
    struct Case {
        const char* what;
        PauseAt at;
    };
    const Case cases[] = {
        {"at the first yield, the whole table still to come", PauseAt::FirstYield},
        {"from the first yield until the reader has sent the whole table", PauseAt::WholeTableSent},
        {"while the reader's end is awaited", PauseAt::ReadersEndAwaited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = LingeringReader();
        SteppedClock clock;
        bool paused = false;
        int yieldsSinceSent = 0;
        const auto hangGuard = std::chrono::steady_clock::now() + kWaitLimit;
        const auto yield = [&] {
            const bool tableSent = std::filesystem::exists(sent);
            yieldsSinceSent += tableSent ? 1 : 0;
            // The first yield that finds the table sent is followed by the read
            // of the pipe's end, so the second is one of the wait for the reader's end.
            const bool pauseNow = c.at != PauseAt::ReadersEndAwaited || yieldsSinceSent == 2;
            if (!paused && pauseNow) {
                if (c.at == PauseAt::WholeTableSent) {
                    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(sent); }));
                }
                clock.Advance(1h);
                paused = true;
            } else if ((paused && tableSent) || std::chrono::steady_clock::now() > hangGuard) {
                WriteFileBytes(go, "");
            }
        };
        ChildOldTableReader reader({}, yield, {1s, 0ms}, program, clock.Get());
        ExpectTheWrittenTestsThrough(reader);
        EXPECT_TRUE(paused);
    }
}

// A reader that has ended before the import looks at the clock is in time,
// however late the import looks (a loaded machine may hold it back): what waits
// in the pipe and the reader's end are taken before the cap is judged. No yield
// here, so nothing moves the cap's end on. At one reading the clock lets the
// reader end, waits for it, and has passed the cap by then.
TEST_F(ChildReaderTest, AReaderThatEndedBeforeTheClockPassedItsCapIsInTime) {
    WriteTests("AstraR30");
    enum class PassAt { ReadingThePipe, AwaitingTheEnd };
    struct Case {
        const char* what;
        PassAt at;
    };
    const Case cases[] = {
        {"the first reading after the reader started, while the pipe is read", PassAt::ReadingThePipe},
        {"while the reader's end is awaited", PassAt::AwaitingTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string program = LingeringReader();
        SteppedClock stepped;
        bool passed = false;
        int readingsSinceSent = 0;
        const auto clock = [&] {
            readingsSinceSent += std::filesystem::exists(sent) ? 1 : 0;
            // As with the yields: the first reading that finds the table sent is
            // followed by the read of the pipe's end, the second belongs to the wait.
            const bool passNow =
                c.at == PassAt::ReadingThePipe ? std::filesystem::exists(pid) : readingsSinceSent == 2;
            if (!passed && passNow) {
                WriteFileBytes(go, "");
                EXPECT_TRUE(WaitUntil([&] { return LingeringReaderEnded(); }));
                stepped.Advance(1h);
                passed = true;
            }
            return stepped.Now();
        };
        ChildOldTableReader reader({}, {}, {1s, 0ms}, program, clock);
        ExpectTheWrittenTestsThrough(reader);
        EXPECT_TRUE(passed);
    }
}

TEST_F(ChildReaderTest, MissingDamagedAndSilentReadersAreToldApart) {
    WriteTests("AstraR30");
    const std::string good = ReadFileBytes(dir.File("AstraR30.DB"));
    WriteFileBytes(dir.File("Empty.DB"), "");
    WriteFileBytes(dir.File("Cut.DB"), good.substr(0, 100));
    ChildOldTableReader reader;
    EXPECT_EQ(Outcome(reader, folder, "WHOR30"), "missing");
    EXPECT_EQ(Outcome(reader, folder, "Empty"), "damaged");
    EXPECT_EQ(Outcome(reader, folder, "Cut"), "damaged");
    ChildOldTableReader noAnswer({}, {}, {}, "/bin/false");
    EXPECT_EQ(Outcome(noAnswer, folder, "AstraR30"), "crashed");
    ChildOldTableReader noProgram({}, {}, {}, dir.File("no-such-reader"));
    EXPECT_EQ(Outcome(noProgram, folder, "AstraR30"), "crashed");
}

// pxlib takes a short read for a whole one: a blob past a cut file's end read
// as lost, empty or other bytes by what the reader's stack held before, and a
// place in no known kind of block as empty. Cut in its header block, before
// the blob or within it, or pointed at in the middle of other bytes, the blob
// is lost, every time; a file that ends right after the blob gives it whole.
TEST_F(ChildReaderTest, ABlobTheFileDoesNotHoldIsLostEveryTime) {
    WriteTests("AstraR30");
    const std::string db = ReadFileBytes(dir.File("AstraR30.DB"));
    const std::string mb = ReadFileBytes(dir.File("AstraR30.MB"));
    const size_t blobStart = mb.find(PatternBytes(5000));
    ASSERT_EQ(blobStart, 4096u + 9);  // a block of its own, after the block's head
    const size_t blobEnd = blobStart + 5000;
    // The record's place of the blob (block 4096, 0xFF: a block of one blob)
    // and its length, moved on to 4352, where the blob's own bytes are.
    std::string movedPlace = db;
    const size_t place = movedPlace.find(std::string("\xFF\x10\x00\x00\x88\x13\x00\x00", 8));
    ASSERT_NE(place, std::string::npos);
    movedPlace[place + 1] = 0x11;
    struct Case {
        const char* what;
        std::string db, mb;
        bool lost;
    };
    const Case cases[] = {
        {"cut in its header block", db, mb.substr(0, 1533), true},
        {"cut further in its header block", db, mb.substr(0, 3612), true},
        {"cut after its header block", db, mb.substr(0, 4096), true},
        {"cut within the blob", db, mb.substr(0, blobEnd - 2500), true},
        {"cut before the blob's last byte", db, mb.substr(0, blobEnd - 1), true},
        {"a place in the middle of the blob's bytes", movedPlace, mb, true},
        {"cut right after the blob", db, mb.substr(0, blobEnd), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(dir.File("AstraR30.DB"), c.db);
        WriteFileBytes(dir.File("AstraR30.MB"), c.mb);
        for (int read = 0; read < 3; ++read) {
            const auto table = ChildOldTableReader().Open(folder, "AstraR30");
            ASSERT_EQ(table->RowCount(), 2);
            EXPECT_EQ(table->IsLostBlob(0, "DataFile"), c.lost);
            EXPECT_EQ(table->AsBlob(0, "DataFile"),
                      c.lost ? OldBlob{} : OldBlob(mb.begin() + blobStart, mb.begin() + blobEnd));
            EXPECT_FALSE(table->IsLostBlob(1, "DataFile"));  // it never had one
            EXPECT_EQ(table->AsInteger(0, "MaxHeartRate"), 185);
        }
    }
}

// The reader's output reaches the parser in as many pieces as the pipe happens
// to give. Wherever it is cut, one recorded stream gives the same table and the
// same notice of a damaged blob file.
TEST_F(ChildReaderTest, OneRecordedStreamGivesOneTableWhereverItIsCut) {
    WriteTests("AstraR30");
    WriteTests("Damaged");
    std::string mb = ReadFileBytes(dir.File("Damaged.MB"));
    mb[0] = 7;  // no header block: the blob file fails the check
    WriteFileBytes(dir.File("Damaged.MB"), mb);
    struct Table {
        std::string name;
        bool damagedNotice;
    };
    for (const Table& table : {Table{"AstraR30", false}, Table{"Damaged", true}}) {
        const std::string& name = table.name;
        const bool damagedNotice = table.damagedNotice;
        std::string stream;
        FILE* reader =
            ::popen((ChildOldTableReader::DefaultProgram() + " " + folder + " " + name).c_str(), "r");
        ASSERT_NE(reader, nullptr);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, reader)) > 0;) stream.append(buffer, n);
        ASSERT_EQ(::pclose(reader), 0) << name;

        const auto parse = [&](size_t cut) {
            old_table_stream::Parser parser(name, old_table_stream::Parser::Blobs::InTemporaryFile);
            parser.Feed(stream.data(), cut);
            parser.Feed(stream.data() + cut, stream.size() - cut);
            EXPECT_EQ(parser.CurrentState(), old_table_stream::Parser::State::Done) << name << " " << cut;
            EXPECT_EQ(parser.BlobFileDamaged(), damagedNotice) << name << " " << cut;
            return parser.Take();
        };
        const std::unique_ptr<OldTable> whole = parse(stream.size());
        ASSERT_TRUE(whole);
        ASSERT_EQ(whole->RowCount(), 2);
        EXPECT_EQ(whole->IsLostBlob(0, "DataFile"), damagedNotice);
        for (size_t cut = 0; cut < stream.size(); ++cut) {
            const std::unique_ptr<OldTable> read = parse(cut);
            ASSERT_TRUE(read) << name << " " << cut;
            EXPECT_EQ(read->FieldNames(), whole->FieldNames());
            EXPECT_EQ(read->Counts(), whole->Counts());
            ASSERT_EQ(read->RowCount(), whole->RowCount()) << name << " " << cut;
            for (int r = 0; r < whole->RowCount(); ++r) EXPECT_EQ(read->RowAt(r), whole->RowAt(r)) << cut;
        }
    }
}

TEST(OldTableStream, EveryValueCrossesAndABrokenStreamFailsCleanly) {
    OldTable table("T", {"a", "b", "c", "d", "e", "f", "g", "h"});
    table.AddRow({std::monostate{}, std::string("Jörg"), int64_t{-5}, 2.5, true, OldDateTime{37694.5},
                  OldBlob{0, 1, 255}, OldLostBlob{}});
    old_table_stream::Writer writer;
    writer.Fields(table.FieldNames());
    writer.Counts({3, 2});
    writer.Row(table.RowAt(0));
    writer.End();
    const std::string bytes = writer.Take();

    // Whole, and a byte at a time.
    for (const size_t piece : {bytes.size(), size_t{1}}) {
        old_table_stream::Parser parser("T");
        for (size_t at = 0; at < bytes.size(); at += piece)
            parser.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        ASSERT_EQ(parser.CurrentState(), old_table_stream::Parser::State::Done);
        const auto read = parser.Take();
        ASSERT_EQ(read->RowCount(), 1);
        EXPECT_EQ(read->RowAt(0), table.RowAt(0));
        EXPECT_EQ(read->Counts(), (OldTable::RecordCounts{3, 2}));
    }

    const std::pair<std::string, old_table_stream::Parser::State> broken[] = {
        {bytes.substr(0, bytes.size() - 1), old_table_stream::Parser::State::Reading},  // not there yet
        {"Z", old_table_stream::Parser::State::Failed},
        {std::string("R\x01\x00\x00\x00", 5),
         old_table_stream::Parser::State::Failed},  // a row before the fields
        {std::string("F\x01\x00\x00\x00\xFF\xFF\xFF\xFF", 9),
         old_table_stream::Parser::State::Failed},  // a huge name
        {"E", old_table_stream::Parser::State::Failed},
        {std::string("N\x01\x00\x00\x00\x01\x00\x00\x00", 9),
         old_table_stream::Parser::State::Failed},  // record counts before the fields
    };
    for (const auto& [stream, state] : broken) {
        old_table_stream::Parser parser("T");
        EXPECT_EQ(parser.Feed(stream.data(), stream.size()), state);
        EXPECT_EQ(parser.Error().has_value(), state == old_table_stream::Parser::State::Failed);
    }
}

// A table held for an import keeps its large blobs in a temporary file; rows
// cut anywhere by the pipe still read back whole, each with its own blobs.
TEST(OldTableStream, BlobsKeptInATemporaryFileReadBackAsSentWhereverTheStreamIsCut) {
    std::vector<OldTable::Row> rows;
    for (const size_t size : {size_t{0}, size_t{63}, size_t{64}, size_t{5000}}) {
        const std::string bytes = PatternBytes(size);
        rows.push_back({std::to_string(size), OldBlob(bytes.begin(), bytes.end()), OldLostBlob{},
                        OldBlob(bytes.rbegin(), bytes.rend())});
    }
    old_table_stream::Writer writer;
    writer.Fields({"ID", "DataFile", "Lost", "Reversed"});
    for (const OldTable::Row& row : rows) writer.Row(row);
    writer.End();
    const std::string stream = writer.Take();

    for (const size_t piece : {stream.size(), size_t{1}, size_t{4093}, size_t{65536}}) {
        old_table_stream::Parser parser("T", old_table_stream::Parser::Blobs::InTemporaryFile);
        for (size_t at = 0; at < stream.size(); at += piece)
            parser.Feed(stream.data() + at, std::min(piece, stream.size() - at));
        ASSERT_EQ(parser.CurrentState(), old_table_stream::Parser::State::Done) << piece;
        const std::unique_ptr<OldTable> read = parser.Take();
        ASSERT_EQ(read->RowCount(), static_cast<int>(rows.size()));
        for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
            EXPECT_EQ(read->RowAt(r), rows[static_cast<size_t>(r)]) << piece << " " << r;
            EXPECT_EQ(read->AsBlob(r, "Reversed"), std::get<OldBlob>(rows[static_cast<size_t>(r)][3]));
            EXPECT_TRUE(read->IsLostBlob(r, "Lost"));
        }
    }
}

// The reader sends rows as it reads them, so a damaged record further on
// comes after rows already sent: the table fails whole, none of its rows kept.
TEST(OldTableStream, AnErrorAfterRowsFailsTheWholeTable) {
    const std::string blob = PatternBytes(5000);
    old_table_stream::Writer writer;
    writer.Fields({"ID", "DataFile"});
    for (int r = 0; r < 3; ++r) writer.Row({std::to_string(r), OldBlob(blob.begin(), blob.end())});
    writer.Error(OldTableError::Kind::Damaged, "record 4 cannot be read");
    const std::string stream = writer.Take();
    for (const auto blobs :
         {old_table_stream::Parser::Blobs::InMemory, old_table_stream::Parser::Blobs::InTemporaryFile}) {
        old_table_stream::Parser parser("T", blobs);
        EXPECT_EQ(parser.Feed(stream.data(), stream.size()), old_table_stream::Parser::State::Failed);
        EXPECT_FALSE(parser.Take());
        ASSERT_TRUE(parser.Error().has_value());
        EXPECT_EQ(parser.Error()->kind(), OldTableError::Kind::Damaged);
        EXPECT_STREQ(parser.Error()->what(), "record 4 cannot be read");
    }
}

}  // namespace
