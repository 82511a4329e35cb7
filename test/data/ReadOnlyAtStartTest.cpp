// A file the system lets the program only read when it opens it: SQLite opens
// it for reading only, without a word. The start says so, naming the file and
// the reason; a test's store fails as read-only; once the cause is gone, Save
// again stores the test once, on a connection that may write, and another
// program's change made meanwhile is still reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/TextCtrl.h"
#include "data/DatabaseErrorText.h"
#include "support/ChildProcess.h"
#include "support/DataManagerFixture.h"
#include "support/WriteRefusals.h"

namespace {

namespace fs = std::filesystem;

constexpr char kReadOnlyStartSeparator[] = "\n--\n";

// What a program started on the file said and did, as a child sends it.
struct ReadOnlyStart {
    std::string openedAs;    // "read-only" or "writable"
    std::string notice;      // what the start says of a file it may only read
    std::string firstStore;  // "stored" or "refused", then what was said
    std::string saveAgain;   // after the cause was removed
    std::string changes;     // IsUnchanged twice after Save again

    std::string Sent() const {
        std::string sent;
        for (const std::string* part : {&openedAs, &notice, &firstStore, &saveAgain, &changes})
            sent += *part + kReadOnlyStartSeparator;
        return sent;
    }
    static ReadOnlyStart Received(const std::string& text) {
        std::vector<std::string> parts;
        for (size_t from = 0, at; (at = text.find(kReadOnlyStartSeparator, from)) != std::string::npos;
             from = at + sizeof kReadOnlyStartSeparator - 1)
            parts.push_back(text.substr(from, at - from));
        parts.resize(5);
        return {parts[0], parts[1], parts[2], parts[3], parts[4]};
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

    // The start names the file and `reasonKey`; the store fails as read-only;
    // Save again stores the test once and nothing is said; the other
    // program's change is reported once, the own store not.
    void ExpectStoredBySaveAgain(const ReadOnlyStart& start, const char* reasonKey) {
        EXPECT_EQ(start.openedAs, "read-only");
        EXPECT_NE(start.notice.find(Path()), std::string::npos) << start.notice;
        EXPECT_NE(start.notice.find(T(reasonKey)), std::string::npos) << start.notice;
        EXPECT_NE(start.notice.find("read-only"), std::string::npos) << start.notice;
        EXPECT_EQ(start.firstStore.rfind("refused\n", 0), 0u) << start.firstStore;
        EXPECT_NE(start.firstStore.find(Path()), std::string::npos) << start.firstStore;
        EXPECT_NE(start.firstStore.find(T("_FileReadOnly")), std::string::npos) << start.firstStore;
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

}  // namespace
