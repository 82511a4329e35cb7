/*
 * Runs the group and person controllers against a scratch SQLite database and checks both what
 * reaches the tables and what comes back into the objects. Each test starts with one stored group;
 * persons are then written through the controller, or by raw SQL where the test needs rows the
 * program would not write itself. Loading has two steps: groups first, then persons, who are
 * attached to the group objects already in memory. Several checks therefore compare group
 * addresses rather than IDs, and the loaded group list must outlive the persons that point into
 * it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/DateTime.h"
#include "data/GroupIxoDataCtrl.h"
#include "data/PersonIxoDataCtrl.h"
#include "support/TestDatabase.h"

namespace {

// Fixture with one stored group. The database is declared before the controllers because they are
// built from its address and must be destroyed first.
class GroupPersonTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        group.SetName("Club");
        // The insert gives the group its ID, which the raw inserts and the person rows below refer
        // to.
        ASSERT_TRUE(groups.Insert(group));
    }
    CIxoPerson NewPerson(const std::string& last) {
        CIxoPerson p(&group);
        p.SetLastName(last);
        p.SetFirstName("Eva");
        p.SetPhone("+46 8 123");
        p.SetSex("F");
        p.SetDateOfBirth(DateTime::EncodeDate(1970, 6, 15));
        p.SetHeight(168);
        p.SetWeight(61500);
        return p;
    }
    // Appends the WHERE clause itself, so the statement passed in must not have one.
    std::string Sql(const std::string& sql, int id) { return sql + " WHERE ID = " + std::to_string(id); }

    TestDatabase t;
    CGroupIxoDataCtrl groups{&t.db};
    CPersonIxoDataCtrl persons{&t.db};
    CIxoGroup group;
};

// Text that is valid UTF-8 is kept, and other bytes are read as Windows-1252. So 4DE472, where E4
// does not start a valid UTF-8 sequence, and 4DC3A472, which is proper UTF-8, both read as the
// same name.
TEST_F(GroupPersonTablesTest, TextsOfAnotherProgramReadAsWindows1252) {
    RawConnection peer(t.Path());
    struct Case { const char* bytes; const char* text; };
    const Case cases[] = {{"4DE472", "M\u00E4r"}, {"78B079", "x\u00B0y"}, {"A335", "\u00A3" "5"}, {"4DC3A472", "M\u00E4r"}};
    int id = 10;
    for (const auto& c : cases) {
        // SQLite does not validate the bytes of such a cast, so they are stored as text exactly as
        // given.
        const std::string text = std::string("CAST(X'") + c.bytes + "' AS TEXT)";
        // The same bytes go into two columns, so the check covers a plain field as well as the
        // name.
        ASSERT_EQ(peer.Exec("INSERT INTO Persons (ID, LastName, Phone, GroupID) VALUES (" + std::to_string(id++) + ", " +
                            text + ", " + text + ", " + std::to_string(group.ID) + ")"),
                  SQLITE_OK);
    }
    // Needs no WHERE clause, because the group from SetUp is the only row.
    ASSERT_EQ(peer.Exec("UPDATE Groups SET ContactPhone = CAST(X'A335' AS TEXT)"), SQLITE_OK);

    ASSERT_TRUE(persons.LoadPersonsOfGroup(group));
    ASSERT_EQ(group.Members.size(), 4u);
    for (const auto& c : cases) {
        auto it = std::find_if(group.Members.begin(), group.Members.end(),
                               [&](const CIxoPerson& p) { return p.LastName == c.text; });
        ASSERT_NE(it, group.Members.end()) << c.bytes;
        EXPECT_EQ(it->Phone, c.text);
        // The person must point to the very group object passed in, not to a copy with the same
        // ID.
        EXPECT_EQ(it->Group, &group);
    }
    std::list<CIxoGroup> loaded;
    ASSERT_TRUE(groups.LoadGroups(loaded));
    EXPECT_EQ(loaded.front().ContactPhone, "\u00A3" "5");
}

// Follows one person through insert, update, reload and delete. Created is set by the insert
// alone: the value set before it is overwritten, and the value set before the update is not
// stored.
TEST_F(GroupPersonTablesTest, PersonsRoundTripThroughInsertAndUpdate) {
    CIxoPerson p = NewPerson("Lund");
    p.SetAdditionalInfo("\u00C5 \u20AC");
    p.SetCreated(1);  // the insert stamps its own time
    ASSERT_TRUE(persons.Insert(p));
    EXPECT_EQ(p.ID, 1);
    // Times count in days, so 5.0 / 86400 allows five seconds between the insert and this check.
    EXPECT_LT(std::fabs(p.Created - DateTime::Now()), 5.0 / 86400);
    const double created = p.Created;

    p.SetAdditionalInfo("\u00C5 \u20AC \u00E5");
    p.SetTown("G\u00E4vle");
    // This group has no row in Groups. Storing and loading persons needs only its ID.
    CIxoGroup moved;
    moved.SetID(77);
    p.SetGroup(&moved);
    p.SetCreated(2);
    ASSERT_TRUE(persons.Update(p));
    EXPECT_EQ(t.Int(Sql("SELECT GroupID FROM Persons", p.ID)), 77);

    // Starts from an empty list, so that the one member counted below can only come from the load.
    moved.Members.clear();
    ASSERT_TRUE(persons.LoadPersonsOfGroup(moved));
    ASSERT_EQ(moved.Members.size(), 1u);
    const CIxoPerson& back = moved.Members.front();
    EXPECT_EQ(back.AdditionalInfo, "\u00C5 \u20AC \u00E5");
    EXPECT_EQ(back.Town, "G\u00E4vle");
    EXPECT_EQ(back.LastName, "Lund");
    EXPECT_EQ(back.Phone, "+46 8 123");
    EXPECT_EQ(back.Sex, "F");
    EXPECT_EQ(back.DateOfBirth, p.DateOfBirth);
    EXPECT_EQ(back.Height, 168);
    EXPECT_EQ(back.Weight, 61500);
    // Compares with the time saved after the insert; p itself carries 2 by now.
    EXPECT_EQ(back.Created, created);  // Update leaves Created

    ASSERT_TRUE(persons.Delete(p));
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM Persons"), 0);
}

// Unlike the update of a person, the update of a group does store Created. The value 40000.5 is
// exact in binary, so it can be compared for equality after the round trip.
TEST_F(GroupPersonTablesTest, AGroupUpdateWritesCreated) {
    group.SetCreated(40000.5);
    group.SetContactEmail("club@example.org");
    ASSERT_TRUE(groups.Update(group));
    std::list<CIxoGroup> loaded;
    ASSERT_TRUE(groups.LoadGroups(loaded));
    EXPECT_EQ(loaded.front().Created, 40000.5);
    EXPECT_EQ(loaded.front().ContactEmail, "club@example.org");
}

TEST_F(GroupPersonTablesTest, RecentPersonsNewestFirstWithTheirLoadedGroup) {
    for (const char* last : {"A", "B", "C"}) {
        CIxoPerson p = NewPerson(last);
        ASSERT_TRUE(persons.Insert(p));
    }
    // Created decides the order, not the ID; C names a group that is not loaded.
    t.Exec("UPDATE Persons SET Created = 100 + ID");
    // With IDs 1 to 3 the times were 101, 102 and 103. Raising A to 500 gives the order A (500), C
    // (103), B (102), which neither rising nor falling IDs would produce.
    t.Exec("UPDATE Persons SET Created = 500 WHERE LastName = 'A'");
    t.Exec("UPDATE Persons SET GroupID = 99 WHERE LastName = 'C'");
    std::list<CIxoGroup> loaded;
    ASSERT_TRUE(groups.LoadGroups(loaded));

    struct Case { int count; std::vector<std::string> names; };
    // Covers a count of zero, a count that cuts the list, and a count above the three stored rows,
    // which returns them all.
    for (const Case& c : {Case{0, {}}, Case{2, {"A", "C"}}, Case{10, {"A", "C", "B"}}}) {
        std::vector<std::unique_ptr<CIxoPerson>> recent;
        persons.LoadRecentPersons(c.count, loaded, recent);
        std::vector<std::string> names;
        for (const auto& p : recent) names.push_back(p->LastName);
        EXPECT_EQ(names, c.names) << c.count;
        // The group is looked up in the list passed in, so the pointer is that list's own element.
        // A person whose group is not in the list is still returned, with a null group.
        for (const auto& p : recent) EXPECT_EQ(p->Group, p->LastName == "C" ? nullptr : &loaded.front());
    }
}

// Every group with its members as the program lists them, fields and owner included.
std::string Described(const std::list<CIxoGroup>& loaded) {
    // Flattens the lists into one text, so a single comparison covers order as well as content. A
    // person whose Group is not the address of the group listing it is marked as foreign, which
    // exposes pointers into another list.
    std::string text;
    for (const CIxoGroup& g : loaded) {
        text += g.Name + "[";
        for (const CIxoPerson& p : g.Members)
            text += std::to_string(p.ID) + " " + p.LastName + "," + p.FirstName + "," + p.Sex + "," +
                    std::to_string(p.Created) + (p.Group == &g ? "" : " (foreign)") + "; ";
        text += "] ";
    }
    return text;
}

// Loads the same rows in two ways, group by group and in one statement, and requires equal results
// including the order of members. The per-group load is the reference, so no expected order is
// written down here.
TEST_F(GroupPersonTablesTest, OneStatementLoadsWhatThePerGroupReadsLoad) {
    // Together with the group from SetUp, which has ID 1, this makes three groups. Group 3 gets no
    // persons in any case.
    t.Exec("INSERT INTO Groups (ID, Name) VALUES (2, 'Athletes'), (3, 'Empty')");
    struct Case { const char* what; const char* persons; };
    // The rows are listed out of ID order, so insertion order cannot pass for sorted order by
    // chance. In the bytes and class case, SQLite's ascending order under its default collation is
    // 19, 17, 18, 15, 14, 16: NULL first, the blob last.
    const Case cases[] = {
        {"no persons", ""},
        {"equal and missing names",
         "(9, 'Berg', 'b', 1, 'M', 4), (3, 'Berg', 'a', 1, 'F', 3), (5, 'berg', 'c', 1, 'F', 2), "
         "(7, NULL, 'd', 1, NULL, 1), (8, '', 'e', 1, 'F', 0), (2, 'Berg', 'f', 1, 'F', 5)"},
        {"several groups, one empty",
         "(4, 'Lund', 'a', 2, 'F', 1), (6, 'Ek', 'b', 1, 'M', 2), (1, 'Lund', 'c', 2, 'M', 3), "
         "(10, 'Ek', 'd', 2, 'F', 4)"},
        {"names SQLite orders by their stored bytes and class",
         "(14, CAST(X'C4' AS TEXT), 'a', 1, 'F', 1), (15, 'Ö', 'b', 1, 'F', 2), (16, X'41', 'c', 1, 'F', 3), "
         "(17, 42, 'd', 1, 'F', 4), (18, 'B', 'e', 1, 'F', 5), (19, NULL, 'f', 1, 'F', 6)"},
        {"persons of no loaded group",
         "(11, 'Ny', 'a', 99, 'F', 1), (12, 'Ny', 'b', NULL, 'F', 2), (13, 'Ny', 'c', 2, 'F', 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.Exec("DELETE FROM Persons");
        // VALUES without a row is a syntax error, so the empty case skips the insert.
        if (*c.persons) {
            ASSERT_EQ(t.Exec(std::string("INSERT INTO Persons (ID, LastName, FirstName, GroupID, Sex, Created) "
                                         "VALUES ") + c.persons),
                      SQLITE_OK);
        }
        // Two separate lists are needed, because each load fills the members of the groups it is
        // given.
        std::list<CIxoGroup> perGroup, onePass;
        ASSERT_TRUE(groups.LoadGroups(perGroup));
        ASSERT_TRUE(groups.LoadGroups(onePass));
        // Never asks for persons 11 and 12 of the last case, whose group is 99 or NULL, so the
        // single statement must leave them out too.
        for (CIxoGroup& g : perGroup) ASSERT_TRUE(persons.LoadPersonsOfGroup(g));
        ASSERT_TRUE(persons.LoadPersonsOfGroups(onePass));
        EXPECT_EQ(Described(onePass), Described(perGroup));
    }
}

}  // namespace
