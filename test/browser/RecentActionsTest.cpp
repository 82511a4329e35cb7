/*
 * Checks the lists of recent actions that Home offers, built from person records and from rows of
 * the LastUsedObjects table. Tests add records through the manager, then set times or delete rows
 * by SQL, and reload where the manager's loaded records must follow the file. The fills return
 * entries newest first, and some entries are resolved back to their person, test or comparison.
 * Rows whose target is gone are treated differently by type, and a target that could not be read
 * because of a lock must not count as gone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>

#include "BrowserDataFixture.h"
#include "base/TextFormat.h"
#include "browser/QuickStartFill.h"
#include "browser/RecentActions.h"
#include "data/DatabaseErrorText.h"
#include "support/OtherProgramsLock.h"

namespace {

class RecentActionsTest : public BrowserDataFixture {
protected:
    void SetUp() override {
        BrowserDataFixture::SetUp();
        // Only what a case adds counts. Eva's copy as a load would read her row: a test is stored
        // only for the row a person was read from.
        Exec("UPDATE Persons SET Created = 1");
        eva->Created = 1;
    }
    // Changes the file alone; the loaded person keeps its old time until the manager reloads.
    void SetPersonCreated(const CIxoPerson* person, double created) {
        Exec("UPDATE Persons SET Created = " + std::to_string(created) + " WHERE ID = " + std::to_string(person->ID));
    }
    // The newest last-used row of a type gets that time.
    void SetNewestRowCreated(int type, double created) {
        // Picks the row by highest ID, not by time, so call it straight after adding the row it is
        // meant for.
        Exec("UPDATE LastUsedObjects SET Created = " + std::to_string(created) +
             " WHERE ID = (SELECT MAX(ID) FROM LastUsedObjects WHERE ObjectType = " + std::to_string(type) + ")");
    }
    static std::vector<std::string> Texts(const std::vector<RecentAction>& actions) {
        std::vector<std::string> texts;
        for (const RecentAction& a : actions) texts.push_back(a.text);
        return texts;
    }
    // Counts in the table itself, so a row that a fill leaves out but keeps is still seen. Type 0
    // is persons, 1 tests and 2 comparisons.
    long long Rows(int type) { return Int("SELECT COUNT(*) FROM LastUsedObjects WHERE ObjectType = " + std::to_string(type)); }
};

TEST_F(RecentActionsTest, APersonCreatedAndUsedRecentlyIsListedTwiceNewestFirst) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    Exec("UPDATE Persons SET FirstName = 'Ola' WHERE ID = " + std::to_string(ola->ID));
    ASSERT_TRUE(m->AddLastUsedPerson(*ola));
    SetNewestRowCreated(0, At(12));
    SetPersonCreated(ola, At(10));
    SetPersonCreated(eva, At(11));
    m->Reload();
    const std::vector<RecentAction> actions = RecentPersonActions(*m);
    EXPECT_EQ(Texts(actions), (std::vector<std::string>{FormatText(T("_ActionPerformed"), {"Ola", "Berg"}),
                                                        FormatText(T("_ActionCreated"), {"Eva", "Lund"}),
                                                        FormatText(T("_ActionCreated"), {"Ola", "Berg"})}));
    ASSERT_EQ(actions[0].type, 1);
    // Looks the person up again by ID, since the list was built from the records loaded by the
    // reload, not from the earlier pointer.
    EXPECT_EQ(PersonOfRecentAction(*m, actions[0]), m->FindPersonById(actions[0].personId));
    EXPECT_EQ(PersonOfRecentAction(*m, actions[0])->LastName, "Berg");
}

TEST_F(RecentActionsTest, APersonRowWhosePersonIsGoneIsSkippedButKept) {
    CIxoPerson* ola = AddPerson(club, "Berg");
    ASSERT_TRUE(m->AddLastUsedPerson(*ola));
    Exec("DELETE FROM Persons WHERE ID = " + std::to_string(ola->ID));
    m->Reload();
    // An entry of type 1 would come from the last-used row, whose person no longer exists. Unlike
    // rows of tests and comparisons, that row must survive the fill.
    for (const RecentAction& action : RecentPersonActions(*m)) EXPECT_EQ(action.type, 0);
    EXPECT_EQ(Rows(0), 1);
}

TEST_F(RecentActionsTest, RowsOfDeletedTestsAndComparisonsAreDeletedAtTheFill) {
    CIxoAstrand* kept = AddAstrand(eva, At(9));
    CIxoAstrand* gone = AddAstrand(eva, At(10));
    ASSERT_TRUE(m->AddLastUsedTest(*kept, TestKind::Astrand));
    ASSERT_TRUE(m->AddLastUsedTest(*gone, TestKind::Astrand));
    ASSERT_TRUE(m->AddLastUsedComparison({eva->ID, 0}, 2));
    ASSERT_TRUE(m->AddLastUsedComparison({9999, 1}, 2));
    ASSERT_TRUE(m->AddLastUsedComparison({eva->ID, 7}, 2));  // neither a person nor a group
    Exec("DELETE FROM TesvalR60AstrandTests WHERE ID = " + std::to_string(gone->ID));
    m->Reload();
    const std::vector<RecentAction> actions = RecentTestActions(*m);
    // Of two tests and three comparisons one each is left. The fill itself removes the other three
    // rows, as the counts below show.
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(Rows(1), 1);
    EXPECT_EQ(Rows(2), 1);
}

TEST_F(RecentActionsTest, TestAndComparisonTextsNewestFirst) {
    eva->FirstName = "Eva";
    CIxoRamp* ramp = AddRamp(eva, At(9));
    ASSERT_TRUE(m->AddLastUsedTest(*ramp, TestKind::Incremental));
    // Times are set in the order 10, 12, 11, so neither insertion order nor its reverse gives the
    // expected list. No reload follows: the fill has to take the times from the file.
    SetNewestRowCreated(1, At(10));
    ASSERT_TRUE(m->AddLastUsedComparison({eva->ID, 0}, 5));
    SetNewestRowCreated(2, At(12));
    ASSERT_TRUE(m->AddLastUsedComparison({club->ID, 1}, 1));
    SetNewestRowCreated(2, At(11));
    const std::vector<RecentAction> actions = RecentTestActions(*m);
    EXPECT_EQ(Texts(actions), (std::vector<std::string>{T("_ComparedPerson") + "Eva Lund - " + T("_Incremental"),
                                                        T("_ComparedGroup") + "Club - \xC3\x85strand",
                                                        T("_AnalyzedIncremental") + " - Eva Lund"}));
    RecentComparison comparison;
    ASSERT_TRUE(ResolveRecentComparison(*m, actions[0].row, comparison));
    EXPECT_FALSE(comparison.ofGroup);
    EXPECT_EQ(comparison.id, eva->ID);
    EXPECT_EQ(comparison.type, CompareTestType::Incremental);
    // Comparing pointers works because nothing has reloaded the manager since the ramp was added.
    EXPECT_EQ(m->GetTestOfLastUsedObject(actions[2].row), ramp);
}

// Another program holds the file past the wait while Home fills the quick
// start, or held it at the last reload: an entry the file could not give is no
// entry gone. Home waits once and says so at most once, as a read; every
// last-used row stays, and each entry shows again once the file is read whole.
TEST_F(RecentActionsTest, EntriesAnotherProgramsLockKeptFromBeingResolvedAreKeptAndShowAfterIt) {
    CIxoAstrand* analysed = AddAstrand(eva, At(9));
    ASSERT_TRUE(m->AddLastUsedTest(*analysed, TestKind::Astrand));
    ASSERT_TRUE(m->AddLastUsedComparison({eva->ID, 0}, 2));
    ASSERT_TRUE(m->AddLastUsedComparison({club->ID, 1}, 1));
    ASSERT_TRUE(m->AddLastUsedPerson(*eva));
    const std::string analysedText = T("_AnalyzedAstrand") + " - " + eva->FirstName + " " + eva->LastName;
    // Taken before any lock, these counts and the fill below are the baseline each case must
    // return to.
    const long long rows[] = {Rows(0), Rows(1), Rows(2)};
    const QuickStartFill whole = ReadQuickStartFill(*m);
    ASSERT_EQ(whole.recent.tests.size(), 3u);
    ASSERT_EQ(Texts(whole.recent.tests).back(), analysedText);
    ASSERT_EQ(whole.recent.persons.size(), 2u);
    CaIxoDatabase* db = m->GetDatabase();
    const std::string readWords = DatabaseInUseForReadingText(Path(), "database is locked");

    // The lock comes as the analysed test's list is read, after the last-used
    // rows were, and goes at the box that tells its give-up.
    std::optional<OtherProgramsLock> late;
    // Captures nothing, so that it converts to the plain function pointer SQLite needs; its state
    // arrives through the context pointer. SQLite calls it as a statement starts to run.
    const auto lockAtTheTestsList = [](unsigned, void* context, void* statement, void*) {
        const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        auto& call = *static_cast<std::function<void()>*>(context);
        if (sql.find("FROM TesvalR60AstrandTests WHERE PersonID = ?") != std::string::npos) call();
        return 0;
    };
    // Declared as std::function and not auto because the callback casts the context pointer to
    // exactly that type. The check lets the lock be taken once, however often the list is read.
    std::function<void()> takeLateLock = [&] {
        if (!late) late.emplace(db, Path());
    };
    struct Case {
        const char* name;
        std::function<QuickStartFill()> home;
        size_t messages;
    };
    const Case cases[] = {
        {"under the lock",
         [&] {
             OtherProgramsLock other(db, Path());
             return ReadQuickStartFill(*m);
         },
         1},
        {"under the lock, after another view gave up",
         [&] {
             OtherProgramsLock other(db, Path());
             {
                 const CaIxoDatabase::ViewRead view(db);
                 EXPECT_EQ(m->CountWHOTests(nullptr), std::nullopt);
             }
             // Drops what the other view's failed read told, so the count covers Home's own
             // message.
             prompts.Clear();
             return ReadQuickStartFill(*m);
         },
         1},
        {"a lock coming after the rows were read and going at its box",
         [&] {
             // Release frees the file but leaves the optional filled. The trace callback therefore
             // cannot lock again, and has_value below still proves that the lock was taken.
             prompts.onShown = [&](const std::string&) {
                 if (late) late->Release();
             };
             sqlite3_trace_v2(Db(), SQLITE_TRACE_STMT, lockAtTheTestsList, &takeLateLock);
             QuickStartFill fill = ReadQuickStartFill(*m);
             // Ends the tracing before the checks that follow run statements of their own.
             sqlite3_trace_v2(Db(), 0, nullptr, nullptr);
             prompts.onShown = nullptr;
             EXPECT_TRUE(late.has_value());
             late.reset();
             return fill;
         },
         1},
        {"after a reload under the lock",
         [&] {
             {
                 // The inner block lets the lock go before Home fills. The file is readable again,
                 // but the manager's load is incomplete, so no message is expected and the entry
                 // is still missing.
                 OtherProgramsLock other(db, Path());
                 m->Reload();
             }
             EXPECT_TRUE(m->LoadIncomplete());
             prompts.Clear();
             return ReadQuickStartFill(*m);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, test lists loaded by an earlier case could answer without touching the
        // locked file.
        m->Reload();  // nothing read yet
        prompts.Clear();
        const QuickStartFill fill = c.home();
        const std::vector<std::string> shown = Texts(fill.recent.tests);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), analysedText), 0) << "left off, not listed";
        for (const RecentAction& person : fill.recent.persons)
            EXPECT_NE(PersonOfRecentAction(*m, person), nullptr) << person.text << " opens nobody";
        const std::vector<std::string> told = prompts.Texts();
        EXPECT_EQ(told.size(), c.messages);
        // Requires every message shown to be the read wording; with none shown, both sides are 0.
        EXPECT_EQ(std::count(told.begin(), told.end(), readWords), static_cast<std::ptrdiff_t>(told.size()));
        EXPECT_EQ((std::vector<long long>{Rows(0), Rows(1), Rows(2)}), std::vector<long long>(rows, rows + 3));

        // The poll's next tick, as the program runs it.
        if (m->ReloadDue()) m->Reload();
        prompts.Clear();
        const QuickStartFill after = ReadQuickStartFill(*m);
        EXPECT_EQ(Texts(after.recent.tests), Texts(whole.recent.tests));
        EXPECT_EQ(Texts(after.recent.persons), Texts(whole.recent.persons));
        EXPECT_TRUE(prompts.Texts().empty());
    }
}

TEST(AnaerobicAnalysisChoice, OnlyOneBoutInTheOldStyleWithAFlywheelLogOpensTheSingleBoutWindow) {
    struct Case {
        int bouts;
        bool oldStyle, logEmpty;
        AnaerobicAnalysis window;
    };
    // The first case meets all three conditions. Each of the others breaks just one of them, with
    // the number of bouts tried both above and below one.
    for (const Case& c : {Case{1, true, false, AnaerobicAnalysis::Wingate}, Case{1, false, false, AnaerobicAnalysis::Bouts},
                          Case{1, true, true, AnaerobicAnalysis::Bouts}, Case{2, true, false, AnaerobicAnalysis::Bouts},
                          Case{0, true, false, AnaerobicAnalysis::Bouts}})
        EXPECT_EQ(AnaerobicAnalysisFor(c.bouts, c.oldStyle, c.logEmpty), c.window)
            << c.bouts << c.oldStyle << c.logEmpty;
}

}  // namespace
