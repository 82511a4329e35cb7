/*
 * Checks how the controllers store a new record when the ID they were given is already taken, as
 * happens when another program inserts between the query and the insert. A database with scripted
 * IDs forces the clash, and one table of insert paths puts nine controllers through the same
 * cases. An insert tries a second ID after a clash, then gives up with one message and leaves the
 * record as it was. A last test covers a table whose highest ID leaves no room for another.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "data/GroupIxoDataCtrl.h"
#include "data/IxoAstrandDataCtrl.h"
#include "data/IxoLastObjectDataCtrl.h"
#include "data/IxoProtocolDataCtrl.h"
#include "data/IxoRampProtocolDataCtrl.h"
#include "data/IxoSignalsDataCtrl.h"
#include "data/IxoTagDataCtrl.h"
#include "data/IxoTestrefDataCtrl.h"
#include "data/PersonIxoDataCtrl.h"
#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "support/TestDatabase.h"

namespace {

// A database whose next IDs are scripted: another program may take an ID
// between the query for it and the insert.
class ScriptedIdDatabase : public CIxoDatabase_BDE {
public:
    using CIxoDatabase_BDE::CIxoDatabase_BDE;
    // Hands out the scripted IDs in order, then falls back to the real query. A script of one ID
    // therefore makes the first attempt clash and lets the retry get a free ID.
    int GetNextId(const std::string& table) override {
        if (nextIds.empty()) return CIxoDatabase_BDE::GetNextId(table);
        const int id = nextIds.front();
        nextIds.pop_front();
        return id;
    }
    std::deque<int> nextIds;
};

// One insert path: stores a new record and reports the ID it carries afterwards.
struct InsertPath {
    const char* table;
    // The ID a record carries before it is stored, and must carry again after a failed insert.
    int newRecordId;
    std::function<bool(CaIxoDatabase&, int& idAfter)> insert;
};

// Each path runs against each script in a database of its own. The lambdas also check the record's
// other fields, because a failed insert must not leave a half-updated object behind.
TEST(InsertId, ATakenIdIsRetriedOnceWithAFreshOne) {
    CIxoPerson person;
    const InsertPath paths[] = {
        {"TesvalR60AstrandTests", -1,
         [&](CaIxoDatabase& db, int& idAfter) {
             CIxoAstrandDataCtrl ctrl(&db);
             CIxoAstrand test(&person);
             test.SetData({{0, 1, 2, 3, 4}, {1, 1, 2, 3, 4}});
             const bool ok = ctrl.InsertTest(test, true);
             idAfter = test.ID;
             // The first entry starts with Second at 0. It may read 1 only when the test was
             // stored.
             EXPECT_EQ(test.Data[0].Second, ok ? 1 : 0);
             EXPECT_EQ(test.Created != 0, ok);
             return ok;
         }},
        {"TesvalR60Protocols", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CIxoProtocolDataCtrl ctrl(&db);
             CIxoCustomProtocol protocol;
             const bool ok = ctrl.Insert(protocol);
             idAfter = protocol.ID;
             EXPECT_EQ(protocol.Created != 0, ok);
             return ok;
         }},
        {"LastUsedObjects", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CIxoLastObjectDataCtrl ctrl(&db);
             CIxoLastObject entry;
             const bool ok = ctrl.Insert(entry);
             idAfter = entry.ID;
             return ok;
         }},
        {"Groups", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CGroupIxoDataCtrl ctrl(&db);
             CIxoGroup group;
             const bool ok = ctrl.Insert(group);
             idAfter = group.ID;
             EXPECT_EQ(group.Created != 0, ok);
             return ok;
         }},
        {"Persons", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CPersonIxoDataCtrl ctrl(&db);
             CIxoPerson person;
             // Clears the time first, so a nonzero value afterwards can only come from the insert.
             person.SetCreated(0);
             const bool ok = ctrl.Insert(person);
             idAfter = person.ID;
             EXPECT_EQ(person.Created != 0, ok);
             return ok;
         }},
        {"TesvalR60RampProtocols", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CIxoRampProtocolDataCtrl ctrl(&db);
             CIxoRampProtocol protocol;
             const bool ok = ctrl.Insert(protocol);
             idAfter = protocol.ID;
             EXPECT_EQ(protocol.Created != 0, ok);
             return ok;
         }},
        {"TesvalR60TestTags", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CIxoTagDataCtrl ctrl(&db);
             TestTag tag;
             const bool ok = ctrl.Insert(tag);
             idAfter = tag.ID;
             return ok;
         }},
        {"TesvalR60TestSignals", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CIxoSignalsDataCtrl ctrl(&db);
             TestSignal signal;
             const bool ok = ctrl.Insert(signal);
             idAfter = signal.ID;
             return ok;
         }},
        {"TestReferences", 0,
         [](CaIxoDatabase& db, int& idAfter) {
             CIxoTestrefDataCtrl ctrl(&db);
             CIxoTestref ref;
             const bool ok = ctrl.Insert(ref);
             idAfter = ref.ID;
             EXPECT_EQ(ref.Created != 0, ok);
             return ok;
         }},
    };
    struct Case { std::deque<int> scripted; bool stored; size_t messages; };
    // For -1 and 0 the script is used up after one query, so another query would return the free
    // ID 2 and the record would be stored. Expecting no row thus also shows that these values are
    // not retried, unlike a clash.
    const Case cases[] = {
        {{}, true, 0},       // no clash
        {{1}, true, 0},      // 1 is taken: retried with the fresh 2
        {{1, 1}, false, 1},  // taken twice
        {{-1}, false, 1},    // no ID to be had
        {{0}, false, 1},
    };
    for (const auto& path : paths) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(path.table) + " script size " + std::to_string(c.scripted.size()));
            TempDir dir;
            RecordingPrompts prompts;
            ScriptedIdDatabase db("Ixo Database v.3.0", prompts);
            ASSERT_TRUE(db.Open(dir.File("ixo.s3db")));
            // Built with SQLite's extended result code, which tells a primary key clash from other
            // constraint failures.
            const std::string taken =
                DatabaseFailureMessage(dir.File("ixo.s3db"), SQLITE_CONSTRAINT_PRIMARYKEY,
                                       std::string("UNIQUE constraint failed: ") + path.table + ".ID");
            int id = 0;
            // Runs before the script is set, so it takes ID 1 from the real query. That is the ID
            // the scripts then offer again.
            ASSERT_TRUE(path.insert(db, id));  // row 1
            db.nextIds = c.scripted;
            EXPECT_EQ(path.insert(db, id), c.stored);
            // A stored record has ID 2 with or without a clash, since the retry asks again and
            // finds 1 in use.
            EXPECT_EQ(id, c.stored ? 2 : path.newRecordId);
            EXPECT_EQ(QueryInt(db.GetHandle(), std::string("SELECT COUNT(*) FROM ") + path.table), c.stored ? 2 : 1);
            // A clash that the retry resolves stays silent. Two clashes in a row give one message,
            // not two.
            EXPECT_EQ(prompts.Count(), c.messages);
            // Only the script with two clashes has this size. The scripts without a usable ID fail
            // for another reason, so their text is not compared here.
            if (c.scripted.size() == 2) {
                EXPECT_EQ(prompts.Texts().at(0), taken);
            }
        }
    }
}

}  // namespace

// The peer's row holds the largest 32-bit signed integer, so the next ID would be 2147483648,
// which an int cannot hold. The insert must stop before writing a row.
TEST(InsertId, AnIdBeyondTheRecordsRangeIsRefusedWithOneClearMessage) {
    // The expected message is built from the same language file, so the texts must be loaded
    // first.
    TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    TestDatabase t;
    CGroupIxoDataCtrl ctrl(&t.db);
    ASSERT_EQ(t.Exec("INSERT INTO Groups (ID, Name) VALUES (2147483647, 'peer')"), SQLITE_OK);
    CIxoGroup group;
    group.Name = "Runners";
    EXPECT_FALSE(ctrl.Insert(group));
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM Groups"), 1);
    // Comparing the whole list proves that this is the only message. It names the table in
    // capitals, together with the highest ID in use.
    EXPECT_EQ(t.prompts.Texts(), std::vector<std::string>{FormatText(
                                     TextCtrl::Instance().GetText("CIxoBDataManager", "_NoFreeId"),
                                     {"GROUPS", "2147483647"})});
}
