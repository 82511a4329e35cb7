/*
 * Pins down how the in-memory records behave without a database: their defaults, how they copy,
 * and how a group walks and removes its members. A group owns copies of the persons added to it
 * and hands them out through a cursor that FirstPerson starts and NextPerson moves on. Test
 * records own their samples and scales but only point at their person and protocol, so a copy
 * shares those two and nothing it can alter by itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/DateTime.h"
#include "data/IxoGroup.h"
#include "data/IxoLastObject.h"
#include "data/IxoProtocols.h"
#include "data/IxoTestSettings.h"
#include "data/IxoTests.h"

namespace {

// Times count in days, so 5.0 / 86400 is five seconds: enough slack for the time between creating
// a record and checking it.
bool IsAboutNow(double t) { return std::fabs(t - DateTime::Now()) < 5.0 / 86400; }

CIxoPerson PersonWithId(int id, const std::string& lastName = "") {
    CIxoPerson p;
    p.SetID(id);
    p.SetLastName(lastName);
    return p;
}

std::vector<int> MemberIds(const CIxoGroup& g) {
    std::vector<int> ids;
    for (const auto& p : g.Members) ids.push_back(p.ID);
    return ids;
}

}  // namespace

TEST(Records, NewRecordsStartAtTheirDefaults) {
    CIxoGroup group;
    CIxoPerson person(&group);
    EXPECT_EQ(person.Group, &group);
    EXPECT_EQ(person.Height, 175);
    EXPECT_EQ(person.Weight, 70000);
    EXPECT_EQ(person.Sex, "");
    EXPECT_EQ(person.DateOfBirth, 0);
    // A new person is stamped with the current time, while a new group or test starts at 0 until a
    // time is set.
    EXPECT_TRUE(IsAboutNow(person.Created));
    EXPECT_EQ(group.Created, 0);

    CIxoAstrand test;
    // An unsaved test has ID -1, yet its old ID reads as the text "0"; the two defaults are
    // independent of each other.
    EXPECT_EQ(test.ID, -1);
    EXPECT_EQ(test.GetOldID(), "0");
    EXPECT_EQ(test.Created, 0);
    EXPECT_EQ(test.Person, nullptr);
    EXPECT_FALSE(test.BorgOn);
    EXPECT_EQ(test.Recorded, 0);
    EXPECT_EQ(CIxoManual(&person).Person, &person);

    CIxoTestSettings settings;
    EXPECT_EQ(settings.RPM, 50);
    EXPECT_EQ(settings.SeatHeight, 0);
    EXPECT_EQ(settings.RampProtocolID, 0);
    EXPECT_FALSE(settings.Stored);

    CIxoLastObject last;
    EXPECT_TRUE(IsAboutNow(last.Created));
    EXPECT_TRUE(last.Data.empty());
}

TEST(Records, TextsKeepEveryCharacter) {
    CIxoPerson person;
    // The escapes keep the expected text independent of the source file's encoding. The last
    // character of the second text lies beyond U+FFFF, so storage in single 16-bit units or in a
    // narrow code page would lose it.
    person.SetAdditionalInfo("\u0141\u00F3d\u017A \u20AC");
    person.SetOldID("\u00C5sa \U0001F600");
    EXPECT_EQ(person.AdditionalInfo, "\u0141\u00F3d\u017A \u20AC");
    EXPECT_EQ(person.OldID, "\u00C5sa \U0001F600");
}

TEST(Group, IteratesMembersInInsertionOrder) {
    CIxoGroup group;
    EXPECT_EQ(group.NextPerson(), nullptr);  // no FirstPerson yet
    EXPECT_EQ(group.FirstPerson(), nullptr);

    CIxoPerson outside = PersonWithId(1, "A");
    CIxoPerson* stored = group.AddPerson(outside);
    // AddPerson stores a copy and returns the address of that copy, so later changes to the
    // caller's object do not reach the group.
    EXPECT_NE(stored, &outside);
    group.AddPerson(PersonWithId(2, "B"));
    group.AddPerson(PersonWithId(3, "C"));
    // Callers may keep the returned pointer while more persons are added. A container that moves
    // its elements as it grows, such as a vector, would break this.
    EXPECT_EQ(stored, &group.Members.front());  // later additions do not move it

    std::vector<std::string> names;
    for (CIxoPerson* p = group.FirstPerson(); p; p = group.NextPerson()) names.push_back(p->LastName);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(group.NextPerson(), nullptr);
}

TEST(Group, RemovePersonRemovesEveryMemberWithTheId) {
    struct Case {
        const char* name;
        std::vector<int> members;
        int removeId;
        bool throughMember;  // pass a reference to the first member with that ID
        std::vector<int> left;
    };
    const Case cases[] = {
        {"duplicates", {1, 2, 1, 3}, 1, false, {2, 3}},
        {"reference to a member", {1, 2, 3}, 2, true, {1, 3}},
        {"reference to a duplicated member", {2, 2, 3}, 2, true, {3}},
        {"unknown id", {1, 2}, 9, false, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIxoGroup group;
        for (int id : c.members) group.AddPerson(PersonWithId(id));
        CIxoPerson outside = PersonWithId(c.removeId);
        // The argument may be a reference into the very list being changed. With members {2, 2, 3}
        // and the first 2 as argument, the ID must be read before that member is erased; comparing
        // against the erased element afterwards would be undefined, and the second 2 could stay.
        const CIxoPerson* arg = &outside;
        if (c.throughMember)
            for (const auto& m : group.Members)
                if (m.ID == c.removeId) { arg = &m; break; }
        // The result is true even when nothing matches, as with ID 9 in {1, 2}, so it does not
        // tell whether a member was removed.
        EXPECT_TRUE(group.RemovePerson(*arg));
        EXPECT_EQ(MemberIds(group), c.left);
    }
}

TEST(Group, RemovingTheNextMemberDuringAWalkContinuesTheWalk) {
    CIxoGroup group;
    for (int id : {1, 2, 3}) group.AddPerson(PersonWithId(id));
    // FirstPerson returns member 1 and leaves the cursor on the one to hand out next, here 2.
    // Erasing 2 must therefore move the cursor on to 3, or NextPerson would follow a position that
    // no longer exists.
    ASSERT_EQ(group.FirstPerson()->ID, 1);
    group.RemovePerson(PersonWithId(2));  // the member the walk stands on
    CIxoPerson* next = group.NextPerson();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ID, 3);
    EXPECT_EQ(group.NextPerson(), nullptr);
}

TEST(Group, RecycleBinIsRecognisedByBothContactNamesOnly) {
    struct Case { const char* name; const char* last; const char* first; bool bin; };
    // The group's own name plays no part: "Anything" passes with both contact names set, while a
    // group named "[RecycleBin]" fails with only one of them. Case counts too, as the
    // "[recyclebin]" row shows.
    const Case cases[] = {
        {"Anything", "[RecycleBin]", "[RecycleBin]", true},
        {"[RecycleBin]", "Smith", "[RecycleBin]", false},
        {"[RecycleBin]", "[RecycleBin]", "John", false},
        {"[RecycleBin]", "[recyclebin]", "[RecycleBin]", false},
        {"[RecycleBin]", "", "", false},
    };
    for (const auto& c : cases) {
        CIxoGroup g;
        g.SetName(c.name);
        g.SetContactLastName(c.last);
        g.SetContactFirstName(c.first);
        EXPECT_EQ(g.IsRecycleBin(), c.bin) << c.name << " / " << c.last << " / " << c.first;
    }
}

TEST(Group, CopyHoldsCopiesOfTheMembersThatStillNameTheSource) {
    CIxoGroup source;
    source.SetID(4);
    source.SetName("Club");
    for (int id : {1, 2, 3}) {
        CIxoPerson p = PersonWithId(id);
        // Each member carries a plain pointer to its group. Copying the group copies that pointer
        // unchanged, so the copied members still point at source, which has to outlive any use of
        // it.
        p.SetGroup(&source);
        source.AddPerson(p);
    }
    source.FirstPerson();  // source mid-walk

    CIxoGroup copy(source);
    CIxoGroup assigned;
    // The target starts with a member of its own and a walk under way, so the assignment has to
    // replace the list and drop the old cursor, not just append.
    assigned.AddPerson(PersonWithId(99));
    assigned.FirstPerson();
    assigned = source;

    for (CIxoGroup* g : {&copy, &assigned}) {
        EXPECT_EQ(g->ID, 4);
        EXPECT_EQ(g->Name, "Club");
        EXPECT_EQ(MemberIds(*g), (std::vector<int>{1, 2, 3}));
        EXPECT_NE(&g->Members.front(), &source.Members.front());
        for (const auto& m : g->Members) EXPECT_EQ(m.Group, &source);
        EXPECT_EQ(g->NextPerson(), nullptr);  // the cursor is not copied
    }
    // Self-assignment must keep the members; clearing the list before copying from the source
    // would leave it empty.
    CIxoGroup& sameGroup = source;
    source = sameGroup;
    EXPECT_EQ(MemberIds(source), (std::vector<int>{1, 2, 3}));
}

TEST(TestRecords, CopyIsEqualAndIndependent) {
    CIxoPerson person;
    CIxoCustomProtocol protocol;
    CIxoCustom test(&person);
    test.SetProtocol(&protocol);
    test.SetKCal(321);
    test.SetName("Run");
    test.SetBorgOn(true);
    std::vector<TestParams::TestData> samples;
    // The second value cycles from 100 to 149 (s = 599 gives 100 + 49), so samples that were
    // dropped or reordered show up in the comparison.
    for (int s = 0; s < 600; ++s) samples.push_back({s, 100 + s % 50, 150, 20, 60});
    test.SetData(samples);
    test.SetBorgScale({6, 7, 8, 9, 10, 11, 12, 13, 14, 15});

    CIxoCustom copy(test);
    EXPECT_EQ(copy.Data, samples);
    EXPECT_EQ(copy.BorgScale, test.BorgScale);
    // Person and protocol are compared by address: the copy refers to the same objects, which
    // therefore must outlive both records.
    EXPECT_EQ(copy.Person, &person);
    EXPECT_EQ(copy.Protocol, &protocol);
    EXPECT_EQ(copy.KCal, 321);
    EXPECT_EQ(copy.Name, "Run");
    EXPECT_TRUE(copy.BorgOn);

    // Changing the copy's samples and scale must leave the original alone, which proves that both
    // are held by value.
    copy.Data[0].HeartRate = 0;
    copy.BorgScale.pop_back();
    EXPECT_EQ(test.Data, samples);
    EXPECT_EQ(test.BorgScale.size(), 10u);

    CIxoCustom assigned;
    assigned = test;
    EXPECT_EQ(assigned.Data, samples);
    EXPECT_EQ(assigned.Protocol, &protocol);
}

TEST(TestRecords, PwcWattSettersKeepTheWholePart) {
    struct Case { float in; int stored; };
    // The cut is towards zero, not down: -10.7 becomes -10, where rounding down would give -11,
    // and -0.5 becomes 0. The setters return the stored number, so a caller sees the value that
    // was kept.
    for (const Case c : {Case{75.9f, 75}, Case{-0.5f, 0}, Case{-10.7f, -10}, Case{150.0f, 150}}) {
        CIxoPWC t;
        EXPECT_EQ(t.SetStartWatt(c.in), c.stored) << c.in;
        EXPECT_EQ(t.SetIncreaseWatt(c.in), c.stored) << c.in;
        EXPECT_EQ(t.SetHRLimit(c.in), c.stored) << c.in;
        EXPECT_EQ(t.StartWatt, c.stored);
        EXPECT_EQ(t.IncreaseWatt, c.stored);
        EXPECT_EQ(t.HRLimit, c.stored);
    }
}

TEST(TestRecords, RampHasAllStagesOnlyWhenNoValueIsZero) {
    auto full = [] {
        CIxoRamp r;
        r.SetPower1(100);
        r.SetPower2(150);
        r.SetPower3(200);
        r.SetRate1(120);
        r.SetRate2(140);
        r.SetRate3(160);
        return r;
    };
    EXPECT_TRUE(full().HasAllStages());
    // Powers are set as float and rates as int, so the setters need two tables. The loop starts
    // from a full record each time and zeroes one value, so a check that skipped any of the six
    // would be caught.
    void (CIxoRamp::*powers[])(float) = {&CIxoRamp::SetPower1, &CIxoRamp::SetPower2, &CIxoRamp::SetPower3};
    void (CIxoRamp::*rates[])(int) = {&CIxoRamp::SetRate1, &CIxoRamp::SetRate2, &CIxoRamp::SetRate3};
    for (int i = 0; i < 3; ++i) {
        CIxoRamp r = full();
        (r.*powers[i])(0.0f);
        EXPECT_FALSE(r.HasAllStages()) << "power " << i + 1;
        r = full();
        (r.*rates[i])(0);
        EXPECT_FALSE(r.HasAllStages()) << "rate " << i + 1;
    }
}

TEST(TestRecords, ARampCopyKeepsTheRunsElapsedSeconds) {
    CIxoRamp run;
    run.SetElapsedSeconds(754);
    const CIxoRamp copy(run);
    EXPECT_EQ(copy.ElapsedSeconds, 754);
    EXPECT_EQ(CIxoRamp().ElapsedSeconds, 0);
}

TEST(ProtocolRecords, CopyHasItsOwnSteps) {
    CIxoCustomProtocol p;
    EXPECT_EQ(p.Mode, 0);
    EXPECT_EQ(p.Created, 0);
    EXPECT_TRUE(p.Steps.empty());
    // The first step is 2 * 60 + 30 = 150 with the value 150, so it compares as {150, 150}.
    // Changing the copy's second value to 200 must not show here.
    p.SetSteps({{2 * 60 + 30, 150}, {60, 25}});
    CIxoCustomProtocol copy(p);
    copy.Steps[0].second = 200;
    EXPECT_EQ(p.Steps, (std::vector<CIxoCustomProtocol::Step>{{150, 150}, {60, 25}}));
}
