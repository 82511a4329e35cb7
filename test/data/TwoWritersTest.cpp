/*
 * Lets two threads store tests in one SQLite file at the same time and checks that no test is lost
 * and no ID is given twice. A setup block first creates the person both writers store for. Each
 * thread then works through its own connection and manager and hands back a count and the prompt
 * texts. The verdict comes after both joins, from those results and from row counts read over a
 * separate connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "data/IxoBDataManager.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

constexpr int kTestsPerKind = 200;

struct WriterResult {
    int stored = 0;
    std::vector<std::string> messages;
};

// One copy of the program: its own connection and data manager, storing
// without pause as fast as the file lets it.
WriterResult StoreTests(const std::string& path, int personId) {
    WriterResult result;
    RecordingPrompts prompts;
    CIxoBDataManager manager(OpenDatabase(path, prompts));
    // Locking is the same without waiting for the disk; only the test runs faster.
    ExecSql(manager.GetDatabase()->GetHandle(), "PRAGMA synchronous=OFF");
    CIxoPerson* person = manager.FindPersonById(personId);
    // Without the person, stored stays 0, so the total checked after the joins falls short and the
    // test fails instead of crashing here.
    if (!person) return result;
    for (int n = 0; n < kTestsPerKind; ++n) {
        CIxoWHO who(person);
        who.SetName("WHO " + std::to_string(n));
        if (manager.AddWHOTest(&who, true)) ++result.stored;

        CIxoTesvalZorqTest sprint(person);
        sprint.SetName("Sprint " + std::to_string(n));
        CIxoTesvalZorqBout bout;
        bout.FlyWheelLog = {n, n + 1};
        sprint.AddBout(bout);
        if (manager.AddZorqTest(&sprint)) ++result.stored;
    }
    result.messages = prompts.Texts();
    return result;
}

}  // namespace

TEST(TwoWritersTest, TwoProgramsStoringAtOnceOnOneFileLoseNothing) {
    TempDir dir;
    const std::string path = dir.File("ixo.s3db");
    int personId = 0;
    {
        // This manager is destroyed before the writers start, and only the ID leaves the block,
        // since each thread looks the person up in its own manager.
        RecordingPrompts prompts;
        CIxoBDataManager setup(OpenDatabase(path, prompts));
        CIxoGroup group;
        group.SetName("Club");
        CIxoPerson person(setup.AddGroup(group));
        person.SetLastName("Lund");
        CIxoPerson* stored = setup.AddPerson(person);
        ASSERT_NE(stored, nullptr);
        personId = stored->ID;
    }

    WriterResult first;
    WriterResult second;
    // Each thread fills a result of its own that is read only after the joins, so the results need
    // no lock.
    std::thread a([&] { first = StoreTests(path, personId); });
    std::thread b([&] { second = StoreTests(path, personId); });
    a.join();
    b.join();

    // Two writers with 200 WHO and 200 Zorq tests each make 800, which is 400 rows per table.
    EXPECT_EQ(first.stored + second.stored, 4 * kTestsPerKind);
    EXPECT_EQ(first.messages, std::vector<std::string>{});
    EXPECT_EQ(second.messages, std::vector<std::string>{});
    RawConnection check(path);
    for (const char* table : {"TesvalR60WHOTests", "TesvalZorqTests"}) {
        SCOPED_TRACE(table);
        // Fewer distinct IDs than rows would mean that two tests share an ID.
        EXPECT_EQ(check.Int(std::string("SELECT COUNT(DISTINCT ID) FROM ") + table), 2 * kTestsPerKind);
        EXPECT_EQ(check.Int(std::string("SELECT COUNT(*) FROM ") + table), 2 * kTestsPerKind);
    }
    // Each sprint got one bout, so a sprint stored without its bout would bring this below 400.
    EXPECT_EQ(check.Int("SELECT COUNT(DISTINCT TestID) FROM TesvalZorqBouts"), 2 * kTestsPerKind);
    EXPECT_EQ(check.Text("PRAGMA integrity_check"), "ok");
}
