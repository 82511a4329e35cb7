#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/TextCtrl.h"
#include "data/CtrlStatement.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace {

// A statement that fails on the table it names: the reason SQLite gives.
std::string FailOn(CaIxoDatabase& db, const std::string& table) {
    const CtrlStatement failing(db, "SELECT * FROM " + table);
    return "no such table: " + table;
}

// A hold inside another (one caller's reads held inside another's) puts back
// what it found: the outer hold and its first failure, or, when the outer one
// had none yet, the failure met inside, which is one of the outer hold's too.
// Without any hold around it, failures are shown again afterwards.
TEST(FailuresHeldTest, AHoldPutsBackTheHoldAroundItAndKeepsItsFirstFailure) {
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    TempDir dir;
    RecordingPrompts prompts;
    auto db = OpenDatabase(dir.File("ixo.s3db"), prompts);
    const std::string path = db->GetPath();
    struct Case {
        const char* what;
        const char* outerFailsOn;  // null: nothing failed before the inner hold
        const char* kept;          // the table of the failure the outer hold keeps
    };
    const Case cases[] = {{"the outer hold failed first", "First", "First"},
                          {"only the inner hold failed", nullptr, "Second"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const CaIxoDatabase::FailuresHeld outer(*db);
            if (c.outerFailsOn) FailOn(*db, c.outerFailsOn);
            {
                const CaIxoDatabase::FailuresHeld inner(*db);
                const std::string reason = FailOn(*db, "Second");
                EXPECT_EQ(db->HeldFailureReason(), reason);
                EXPECT_EQ(db->HeldFailureMessage(), DatabaseFailureMessage(path, SQLITE_ERROR, reason));
            }
            FailOn(*db, "Third");
            const std::string kept = std::string("no such table: ") + c.kept;
            EXPECT_EQ(db->HeldFailureReason(), kept);
            EXPECT_EQ(db->HeldFailureMessage(), DatabaseFailureMessage(path, SQLITE_ERROR, kept));
            EXPECT_TRUE(prompts.Texts().empty());
        }
        FailOn(*db, "Fourth");
        EXPECT_EQ(prompts.Texts().size(), 1u) << "no hold is left";
        prompts.Clear();
    }
}

}  // namespace
