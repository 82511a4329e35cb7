// A file the system lets the program only read when it opens it: SQLite opens
// it for reading only, without a word, and a file in a folder that refuses
// SQLite's journal for writing, which the open's probe finds out. The start
// says so, naming the file and the reason; a test's store is refused for the
// same reason, and the program stays read-only; once the cause is gone, Save
// again stores the test once, on a connection that may write, and another
// program's change made meanwhile is still reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/DatabaseErrorText.h"
#include "data/ReadTransaction.h"
#include "data/old/PxOldTableReader.h"
#include "support/ChildProcess.h"
#include "support/DataManagerFixture.h"
#include "support/OldDatabaseFixture.h"
#include "support/WriteRefusals.h"

namespace {

namespace fs = std::filesystem;

constexpr char kReadOnlyStartSeparator[] = "\n--\n";

// What a program started on the file said and did, as a child sends it.
struct ReadOnlyStart {
    std::string openedAs;    // "read-only" or "writable"
    std::string notice;      // what the start says of a file it may only read
    std::string firstStore;  // "stored" or "refused", then what was said
    std::string afterFirst;  // "read-only" or "writable" after the first store
    std::string saveAgain;   // after the cause was removed
    std::string changes;     // IsUnchanged twice after Save again

    std::string Sent() const {
        std::string sent;
        for (const std::string* part : {&openedAs, &notice, &firstStore, &afterFirst, &saveAgain, &changes})
            sent += *part + kReadOnlyStartSeparator;
        return sent;
    }
    static ReadOnlyStart Received(const std::string& text) {
        std::vector<std::string> parts;
        for (size_t from = 0, at; (at = text.find(kReadOnlyStartSeparator, from)) != std::string::npos;
             from = at + sizeof kReadOnlyStartSeparator - 1)
            parts.push_back(text.substr(from, at - from));
        parts.resize(6);
        return {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    }
};

class ReadOnlyAtStart : public DataManagerTextsFixture {
protected:
    // In a child that took `setup` on: `makeCause` before the program opens the
    // file; a test stored, `removeCause`, the same test stored again (Save
    // again), another program changing a person in between.
    ReadOnlyStart StartOnTheFile(const ChildSetup& setup, const std::function<void()>& makeCause,
                                 const std::function<void()>& removeCause) {
        const int evaId = eva->ID;
        const ChildOutcome child = RunInChild(setup, [&] {
            makeCause();
            RecordingPrompts said;
            CIxoBDataManager program(OpenDatabase(Path(), said));
            ReadOnlyStart start;
            start.openedAs = program.GetDatabase()->IsReadOnly() ? "read-only" : "writable";
            start.notice = ReadOnlyDatabaseText(Path());
            CIxoWHO test = NewTest<CIxoWHO>(program.FindPersonById(evaId), "t");
            test.SetData({{0, 90, 100, 0, 60}, {1, 95, 100, 0, 60}});
            const auto store = [&] {
                said.Clear();
                std::string outcome = program.AddWHOTest(&test, true) ? "stored" : "refused";
                for (const std::string& text : said.Texts()) outcome += "\n" + text;
                return outcome;
            };
            start.firstStore = store();
            start.afterFirst = program.GetDatabase()->IsReadOnly() ? "read-only" : "writable";
            removeCause();
            {
                RecordingPrompts otherSaid;
                CIxoBDataManager otherProgram(OpenDatabase(Path(), otherSaid));
                CIxoPerson* person = otherProgram.FindPersonById(evaId);
                person->SetTown("Lulea");
                if (!otherProgram.UpdatePerson(person))
                    return std::string("the other program could not write");
            }
            start.saveAgain = store();
            const bool first = program.GetDatabase()->IsUnchanged();
            const bool second = program.GetDatabase()->IsUnchanged();
            start.changes =
                std::string(first ? "unchanged" : "changed") + (second ? ", unchanged" : ", changed");
            return start.Sent();
        });
        if (child.end == ChildEnd::Refused) {
            refused_ = child.text;
            return {};
        }
        EXPECT_TRUE(child.Returned()) << child.text;
        return ReadOnlyStart::Received(child.text);
    }
    const std::string& Refused() const { return refused_; }

    // The start names the file and `reasonKey`; the store's refusal names the
    // same cause and leaves the program read-only; Save again stores the test
    // once and nothing is said; the other program's change is reported once,
    // the own store not.
    void ExpectStoredBySaveAgain(const ReadOnlyStart& start, const char* reasonKey) {
        EXPECT_EQ(start.openedAs, "read-only");
        EXPECT_NE(start.notice.find(Path()), std::string::npos) << start.notice;
        EXPECT_NE(start.notice.find(T(reasonKey)), std::string::npos) << start.notice;
        EXPECT_NE(start.notice.find("read-only"), std::string::npos) << start.notice;
        EXPECT_EQ(start.firstStore.rfind("refused\n", 0), 0u) << start.firstStore;
        EXPECT_NE(start.firstStore.find(Path()), std::string::npos) << start.firstStore;
        EXPECT_NE(start.firstStore.find(T(reasonKey)), std::string::npos) << start.firstStore;
        EXPECT_EQ(start.afterFirst, "read-only");
        EXPECT_EQ(start.saveAgain, "stored");
        EXPECT_EQ(start.changes, "changed, unchanged");
        EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests"), 1);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60WHOTests WHERE PersonID = " + std::to_string(eva->ID)),
                  1);
    }

private:
    std::string refused_;
};

// The immutable flag binds root too; the program's user takes it away (chattr -i).
TEST_F(ReadOnlyAtStart, AnImmutableFileIsStoredToBySaveAgainOnceTheFlagIsGone) {
    ScopedImmutable immutable(Path());
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    const ReadOnlyStart start = StartOnTheFile(
        {}, [] {},
        [&] {
            if (const std::string refused = immutable.Clear(); !refused.empty())
                throw std::runtime_error(refused);
        });
    immutable.Clear();
    ExpectStoredBySaveAgain(start, "_NoWritePermission");
}

// A lab's share mounted read-only, then read-write again.
TEST_F(ReadOnlyAtStart, AFileOnAReadOnlyMountIsStoredToBySaveAgainOnceItIsWritable) {
    const std::string folder = dir.path();
    const ReadOnlyStart start = StartOnTheFile(
        {}, [&] { BindReadOnlyOverItself(folder); }, [&] { RemountWritable(folder); });
    if (!Refused().empty()) GTEST_SKIP() << "the system refuses a read-only mount here (" << Refused() << ")";
    ExpectStoredBySaveAgain(start, "_FileReadOnly");
}

// chmod 444 binds an ordinary user, who owns the file and makes it writable again (chmod 644).
TEST_F(ReadOnlyAtStart, AFileWithoutWritePermissionIsStoredToBySaveAgainOnceItMayBeWritten) {
    const std::optional<ChildUser> user = UnprivilegedUser();
    if (user) GiveTo(Path(), *user);
    FolderForChild open(dir.path(), true);
    fs::permissions(Path(), fs::perms(0444));
    const ReadOnlyStart start = StartOnTheFile(
        {.user = user}, [] {}, [&] { fs::permissions(Path(), fs::perms(0644)); });
    ASSERT_TRUE(Refused().empty()) << Refused();
    ExpectStoredBySaveAgain(start, "_NoWritePermission");
}

// A file the user may write in a folder the user may not (chmod 555): SQLite
// opens the file for writing but cannot make its journal beside it. The user
// owns the folder and makes it writable again (chmod 755).
TEST_F(ReadOnlyAtStart, AFileInAFolderWithoutWritePermissionIsStoredToBySaveAgainOnceTheFolderMayBeWritten) {
    const std::optional<ChildUser> user = UnprivilegedUser();
    if (user) GiveTo(dir.path(), *user);
    FolderForChild closed(dir.path(), false);
    const ReadOnlyStart start = StartOnTheFile(
        {.user = user}, [] {}, [&] { fs::permissions(dir.path(), fs::perms(0755)); });
    ASSERT_TRUE(Refused().empty()) << Refused();
    ExpectStoredBySaveAgain(start, "_NoWritePermission");
}

// One write of each family the program makes: what it does and how many rows
// matching `check` the file holds once it is done once.
struct WriteOfAFamily {
    std::string name;
    std::function<bool(CIxoBDataManager&)> write;
    std::string check;
    long long once;
};

// What a program started on the read-only file said and did at one write, as
// a child sends it: a line of tab-separated fields.
struct FamilyWriteOutcome {
    std::string name;
    std::string openedAs;  // "read-only" or "writable"
    std::string whileReadOnly;
    std::string onceWritable;
};

// Each write refused while the file is read-only and done once when it can be
// written, by a program started while it was read-only: whichever write comes
// first takes a connection that may write, so each row starts a program anew.
class WritesAfterAReadOnlyStart : public DataManagerTextsFixture {
protected:
    void SetUp() override {
        DataManagerTextsFixture::SetUp();
        std::filesystem::create_directory(OldFolder());
        old_db::WriteGroups(OldFolder());
        old_db::WritePersons(OldFolder());
        TestTag old;
        old.TestCreated = 45000.5;
        old.TableName = "TesvalR60WHOTests";
        old.Seconds = 10;
        old.Info = "old";
        oldTagId_ = m->AddTag(old);
        ASSERT_NE(oldTagId_, 0);
    }

    // An old database to import: two groups, three persons.
    std::string OldFolder() const { return dir.File("old"); }

    std::vector<WriteOfAFamily> Writes() const {
        const std::string oldFolder = OldFolder() + "/";
        const int clubId = club->ID;
        const int evaId = eva->ID;
        const int oldTagId = oldTagId_;
        const std::string evaText = std::to_string(evaId);
        return {
            {"Add Group",
             [](CIxoBDataManager& program) {
                 CIxoGroup group;
                 group.SetName("Lab A");
                 return program.AddGroup(group) != nullptr;
             },
             "SELECT COUNT(*) FROM Groups WHERE Name = 'Lab A'", 1},
            {"Add Person",
             [clubId](CIxoBDataManager& program) {
                 CIxoPerson person(program.FindGroupById(clubId));
                 person.SetLastName("Holm");
                 person.SetFirstName("Ola");
                 return program.AddPerson(person) != nullptr;
             },
             "SELECT COUNT(*) FROM Persons WHERE LastName = 'Holm' AND GroupID = " + std::to_string(clubId),
             1},
            {"an edit of a person",
             [evaId](CIxoBDataManager& program) {
                 CIxoPerson* person = program.FindPersonById(evaId);
                 person->SetTown("Lulea");
                 return program.UpdatePerson(person);
             },
             "SELECT COUNT(*) FROM Persons WHERE Town = 'Lulea' AND ID = " + evaText, 1},
            {"a tag",
             [](CIxoBDataManager& program) {
                 TestTag tag;
                 tag.TestCreated = 45000.5;
                 tag.TableName = "TesvalR60WHOTests";
                 tag.Seconds = 30;
                 tag.Info = "peak";
                 return program.AddTag(tag) != 0;
             },
             "SELECT COUNT(*) FROM TesvalR60TestTags WHERE Info = 'peak' AND Seconds = 30", 1},
            {"a signal",
             [](CIxoBDataManager& program) {
                 TestSignal signal;
                 signal.TestCreated = 45000.5;
                 signal.TableName = "TesvalR60WHOTests";
                 signal.Data = {1.5, 2.5};
                 signal.SignalName = "lactate";
                 return program.AddSignal(signal);
             },
             "SELECT COUNT(*) FROM TesvalR60TestSignals WHERE SignalName = 'lactate'", 1},
            {"a custom protocol",
             [](CIxoBDataManager& program) {
                 CIxoCustomProtocol protocol;
                 protocol.SetName("Steps");
                 return program.AddCustomProtocol(protocol);
             },
             "SELECT COUNT(*) FROM TesvalR60Protocols WHERE Name = 'Steps'", 1},
            {"a ramp protocol",
             [](CIxoBDataManager& program) {
                 CIxoRampProtocol protocol;
                 protocol.SetName("Ramp 20");
                 return program.AddRampProtocol(protocol);
             },
             "SELECT COUNT(*) FROM TesvalR60RampProtocols WHERE Name = 'Ramp 20'", 1},
            {"an anaerobic protocol",
             [](CIxoBDataManager& program) {
                 CIxoTesvalZorqProtocol protocol;
                 protocol.SetName("Wingate");
                 protocol.BrakeWeights = {7.5};
                 return program.AddZorqProtocol(protocol).ID != 0;
             },
             "SELECT COUNT(*) FROM TesvalZorqProtocol WHERE Name = 'Wingate'", 1},
            {"test settings",
             [evaId](CIxoBDataManager& program) {
                 CIxoTestSettings settings(program.FindPersonById(evaId));
                 settings.SetSeatHeight(7);
                 return program.AddTestSettings(&settings);
             },
             "SELECT COUNT(*) FROM TesvalR60TestSettings WHERE SeatHeight = 7 AND PersonID = " + evaText, 1},
            {"a last-used object",
             [evaId](CIxoBDataManager& program) {
                 return program.AddLastUsedPerson(*program.FindPersonById(evaId));
             },
             "SELECT COUNT(*) FROM LastUsedObjects WHERE ObjectType = 0 AND ReferenceID = " + evaText, 1},
            // Its value bound on the connection that ran it: a DELETE without it
            // would match no row and still report success.
            {"a delete",
             [oldTagId](CIxoBDataManager& program) {
                 TestTag tag;
                 tag.ID = oldTagId;
                 return program.DeleteTag(tag);
             },
             "SELECT COUNT(*) FROM TesvalR60TestTags WHERE ID = " + std::to_string(oldTagId), 0},
            // As a synchronisation into the file or an import writes.
            {"a transaction",
             [](CIxoBDataManager& program) {
                 if (program.BeginTransaction() != SQLITE_OK) {
                     program.GetDatabase()->Prompts().ShowMessage(program.GetDatabase()->LastErrorMessage());
                     return false;
                 }
                 CIxoGroup group;
                 group.SetName("Synchronised");
                 if (!program.AddGroup(group)) {
                     program.GetDatabase()->EndFailedTransaction();
                     return false;
                 }
                 return program.EndTransaction() == SQLITE_OK;
             },
             "SELECT COUNT(*) FROM Groups WHERE Name = 'Synchronised'", 1},
            // Its refusal as the import's caller shows it.
            {"an old import",
             [oldFolder](CIxoBDataManager& program) {
                 PxOldTableReader old;
                 CBaseIxoDataManager::ImportHooks hooks;
                 CaIxoDatabase& database = *program.GetDatabase();
                 hooks.writeRefused = [&database](const std::string& reason) {
                     database.Prompts().ShowMessage(FormatText(
                         TextCtrl::Instance().GetText("TesvalMainForm", "_ImportDatabaseNotWritable"),
                         {database.GetPath(), reason}));
                 };
                 return program.ImportGroupsAndPersons(old, oldFolder, hooks, false);
             },
             "SELECT COUNT(*) FROM Persons WHERE LastName IN ('Lund', 'Ny', 'Vik') AND Height = 168", 3},
        };
    }

    // In a child that took `setup` on, for each write: `makeCause`, a program
    // started on the file, the write, `removeCause`, the same write again.
    std::vector<FamilyWriteOutcome> WriteEach(const ChildSetup& setup, const std::function<void()>& makeCause,
                                              const std::function<void()>& removeCause) {
        const std::vector<WriteOfAFamily> writes = Writes();
        const ChildOutcome child = RunInChild(setup, [&] {
            std::string sent;
            for (const WriteOfAFamily& family : writes) {
                makeCause();
                RecordingPrompts said;
                CIxoBDataManager program(OpenDatabase(Path(), said));
                const std::string openedAs = program.GetDatabase()->IsReadOnly() ? "read-only" : "writable";
                const auto attempt = [&] {
                    said.Clear();
                    std::string outcome = family.write(program) ? "done" : "refused";
                    for (std::string text : said.Texts()) {
                        for (char& c : text)
                            if (c == '\n' || c == '\t') c = ' ';
                        outcome += " | " + text;
                    }
                    return outcome;
                };
                const std::string whileReadOnly = attempt();
                removeCause();
                sent += family.name + "\t" + openedAs + "\t" + whileReadOnly + "\t" + attempt() + "\n";
            }
            return sent;
        });
        if (child.end == ChildEnd::Refused) {
            refused_ = child.text;
            return {};
        }
        EXPECT_TRUE(child.Returned()) << child.text;
        std::vector<FamilyWriteOutcome> outcomes;
        std::istringstream lines(child.text);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            FamilyWriteOutcome& outcome = outcomes.emplace_back();
            std::getline(fields, outcome.name, '\t');
            std::getline(fields, outcome.openedAs, '\t');
            std::getline(fields, outcome.whileReadOnly, '\t');
            std::getline(fields, outcome.onceWritable, '\t');
        }
        return outcomes;
    }
    const std::string& Refused() const { return refused_; }

    // Each write was refused, naming the file and `reasonKey` as the start
    // does, then done without a word, and the file holds it once.
    void ExpectEachRefusedThenDoneOnce(const std::vector<FamilyWriteOutcome>& outcomes,
                                       const char* reasonKey) {
        const std::vector<WriteOfAFamily> writes = Writes();
        ASSERT_EQ(outcomes.size(), writes.size());
        for (size_t i = 0; i < writes.size(); ++i) {
            const FamilyWriteOutcome& outcome = outcomes[i];
            SCOPED_TRACE(writes[i].name);
            EXPECT_EQ(outcome.name, writes[i].name);
            EXPECT_EQ(outcome.openedAs, "read-only");
            EXPECT_EQ(outcome.whileReadOnly.rfind("refused | ", 0), 0u) << outcome.whileReadOnly;
            EXPECT_NE(outcome.whileReadOnly.find(Path()), std::string::npos) << outcome.whileReadOnly;
            EXPECT_NE(outcome.whileReadOnly.find(T(reasonKey)), std::string::npos) << outcome.whileReadOnly;
            EXPECT_EQ(outcome.onceWritable, "done");
            EXPECT_EQ(Int(writes[i].check), writes[i].once);
        }
    }

private:
    int oldTagId_ = 0;
    std::string refused_;
};

TEST_F(WritesAfterAReadOnlyStart, EachIsDoneOnceTheImmutableFlagIsGone) {
    {
        ScopedImmutable probe(Path());
        if (!probe.Refused().empty())
            GTEST_SKIP() << "the system refuses the immutable flag here (" << probe.Refused() << ")";
    }
    std::optional<ScopedImmutable> immutable;
    const auto outcomes = WriteEach(
        {},
        [&] {
            immutable.emplace(Path());
            if (!immutable->Refused().empty()) throw std::runtime_error(immutable->Refused());
        },
        [&] {
            if (const std::string refused = immutable->Clear(); !refused.empty())
                throw std::runtime_error(refused);
        });
    // The child set the flag and took it away; should it have stopped in
    // between, the flag is taken away here (set first, so that Clear clears).
    ScopedImmutable(Path()).Clear();
    ExpectEachRefusedThenDoneOnce(outcomes, "_NoWritePermission");
}

TEST_F(WritesAfterAReadOnlyStart, EachIsDoneOnceAReadOnlyMountIsWritable) {
    const std::string folder = dir.path();
    bool bound = false;
    const auto outcomes = WriteEach(
        {},
        [&] {
            if (bound) {
                RemountReadOnly(folder);
            } else {
                BindReadOnlyOverItself(folder);
                bound = true;
            }
        },
        [&] { RemountWritable(folder); });
    if (!Refused().empty()) GTEST_SKIP() << "the system refuses a read-only mount here (" << Refused() << ")";
    ExpectEachRefusedThenDoneOnce(outcomes, "_FileReadOnly");
}

TEST_F(WritesAfterAReadOnlyStart, EachIsDoneOnceTheFileMayBeWritten) {
    const std::optional<ChildUser> user = UnprivilegedUser();
    if (user) GiveTo(Path(), *user);
    FolderForChild open(dir.path(), true);
    const auto outcomes = WriteEach(
        {.user = user}, [&] { fs::permissions(Path(), fs::perms(0444)); },
        [&] { fs::permissions(Path(), fs::perms(0644)); });
    ASSERT_TRUE(Refused().empty()) << Refused();
    ExpectEachRefusedThenDoneOnce(outcomes, "_NoWritePermission");
}

TEST_F(WritesAfterAReadOnlyStart, EachIsDoneOnceTheFolderMayBeWritten) {
    const std::optional<ChildUser> user = UnprivilegedUser();
    if (user) GiveTo(dir.path(), *user);
    FolderForChild open(dir.path(), true);
    const auto outcomes = WriteEach(
        {.user = user}, [&] { fs::permissions(dir.path(), fs::perms(0555)); },
        [&] { fs::permissions(dir.path(), fs::perms(0755)); });
    ASSERT_TRUE(Refused().empty()) << Refused();
    ExpectEachRefusedThenDoneOnce(outcomes, "_NoWritePermission");
}

// A group's test counts read while the file could only be read are read again
// once a write took a connection that may write: a test another program
// stored meanwhile is counted. The write changes no row, so the new
// connection's own change count is where the old one's stood.
TEST_F(WritesAfterAReadOnlyStart, TestCountsReadBeforeTheReopenAreReadAgain) {
    ScopedImmutable immutable(Path());
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    const int clubId = club->ID;
    const int evaId = eva->ID;
    const ChildOutcome child = RunInChild({}, [&] {
        RecordingPrompts said;
        CIxoBDataManager program(OpenDatabase(Path(), said));
        const int before = program.CountWHOTests(program.FindGroupById(clubId)).value_or(-1);
        if (const std::string refused = immutable.Clear(); !refused.empty())
            throw std::runtime_error(refused);
        {
            RecordingPrompts otherSaid;
            CIxoBDataManager otherProgram(OpenDatabase(Path(), otherSaid));
            CIxoWHO test = NewTest<CIxoWHO>(otherProgram.FindPersonById(evaId), "t");
            if (!otherProgram.AddWHOTest(&test, false))
                return std::string("the other program could not write");
        }
        TestTag absent;
        absent.ID = 999999;
        const bool deleted = program.DeleteTag(absent);
        return std::string(program.GetDatabase()->IsReadOnly() ? "read-only" : "writable") +
               (deleted ? ", deleted, " : ", refused, ") + std::to_string(before) + " then " +
               std::to_string(program.CountWHOTests(program.FindGroupById(clubId)).value_or(-1));
    });
    immutable.Clear();
    ASSERT_TRUE(child.Returned()) << child.text;
    EXPECT_EQ(child.text, "writable, deleted, 0 then 1");
}

// A transaction open on the connection ends with it, so no write inside one
// takes a new connection: inside another's read transaction a tag is refused
// as read-only although the file can be written; the next one after it is stored.
TEST_F(WritesAfterAReadOnlyStart, NoWriteInsideATransactionTakesANewConnection) {
    ScopedImmutable immutable(Path());
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    const ChildOutcome child = RunInChild({}, [&] {
        RecordingPrompts said;
        CIxoBDataManager program(OpenDatabase(Path(), said));
        if (const std::string refused = immutable.Clear(); !refused.empty())
            throw std::runtime_error(refused);
        TestTag tag;
        tag.TestCreated = 45000.5;
        tag.TableName = "TesvalR60WHOTests";
        tag.Info = "inside";
        std::string outcome;
        {
            ReadTransaction reading(program.GetDatabase());
            outcome = program.AddTag(tag) != 0 ? "stored inside" : "refused inside";
            outcome += program.GetDatabase()->IsReadOnly() ? " (read-only)" : " (writable)";
        }
        tag.Info = "after";
        outcome += program.AddTag(tag) != 0 ? ", stored after" : ", refused after";
        return outcome;
    });
    immutable.Clear();
    ASSERT_TRUE(child.Returned()) << child.text;
    EXPECT_EQ(child.text, "refused inside (read-only), stored after");
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestTags WHERE Info = 'inside'"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60TestTags WHERE Info = 'after'"), 1);
}

}  // namespace
