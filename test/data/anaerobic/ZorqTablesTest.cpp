/*
 * Checks the tables for Zorq tests, bouts, protocols and settings by writing through their data
 * controllers and reading back, with raw SQL where a row must look unlike what Insert writes.
 * Reading goes in two steps: the tests of a person come first, tied to protocols from a list
 * already in memory, and their bouts follow in a second call. That second step also fills gaps,
 * taking a missing brake weight from the protocol and a missing start from the test. A test
 * therefore has to be inserted before its bouts, and its protocol set before they are read.
 */
#include <gtest/gtest.h>

#include "data/anaerobic/IxoTesvalZorqBoutDataCtrl.h"
#include "data/anaerobic/IxoTesvalZorqTestDataCtrl.h"
#include "data/anaerobic/IxoTesvalZorqTestSettingsDataCtrl.h"
#include "data/anaerobic/IxoZorqProtocolDataCtrl.h"
#include "data/IxoGroup.h"
#include "support/TestDatabase.h"

namespace {

// Gives each test a database of its own, one controller per table and a person with ID 7 held by
// the group. The database is declared before the controllers because they take its address, and so
// it is also destroyed after them.
class ZorqTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CIxoPerson p;
        p.SetID(7);
        person = group.AddPerson(p);
    }
    // Everything but the name is fixed, so two tests made here differ only in what a caller
    // changes afterwards. The weight is in grams: 80000 is 80 kg.
    CIxoTesvalZorqTest NewTest(const std::string& name) {
        CIxoTesvalZorqTest test(person);
        test.SetName(name);
        test.SetSupervisor("Sue");
        test.SetAdditionalInfo("Info");
        test.SetPersonWeight(80000);
        test.SetCreated(45000.5);
        return test;
    }
    // Reads into a new cache each time, so the result comes from the table and not from an earlier
    // read. The tests come back without bouts, and their Protocol pointers lead into the protocols
    // member.
    std::list<CIxoTesvalZorqTest> ReadAll() {
        TestCache<CIxoTesvalZorqTest> cache;
        EXPECT_TRUE(tests.ReadTestsOfPersons({person}, cache, protocols));
        return cache[person->ID];
    }

    TestDatabase t;
    CIxoTesvalZorqTestDataCtrl tests{&t.db};
    CIxoTesvalZorqBoutDataCtrl bouts{&t.db};
    CIxoZorqProtocolDataCtrl protocolTable{&t.db};
    CIxoTesvalZorqTestSettingsDataCtrl settings{&t.db};
    CIxoGroup group;
    CIxoPerson* person = nullptr;
    // A list, because tests keep pointers to its elements and adding another protocol must not
    // move them.
    std::list<CIxoTesvalZorqProtocol> protocols;
};

TEST_F(ZorqTablesTest, TestsRoundTripWithTheirLogsAndProtocol) {
    CIxoTesvalZorqProtocol& listed = protocols.emplace_back();
    listed.SetID(3);
    auto withProtocol = NewTest("b");
    withProtocol.SetProtocol(&listed);
    withProtocol.SetBrakeWeight(7500);
    withProtocol.SetTestDuration(30);
    // A negative value and one beyond 16 bits show that the log keeps its full signed range.
    withProtocol.FlyWheelLog = {1, -2, 300000};
    withProtocol.HeartRateLog = {5};
    withProtocol.SetInertia(true);
    auto without = NewTest("a");
    ASSERT_TRUE(tests.Insert(withProtocol));
    ASSERT_TRUE(tests.Insert(without));
    // A test without a protocol is stored with ProtocolID 0, not NULL.
    EXPECT_EQ(t.Text("SELECT group_concat(ProtocolID) FROM TesvalZorqTests"), "3,0");

    auto loaded = ReadAll();
    ASSERT_EQ(loaded.size(), 2u);
    // Test "a" was inserted second but is expected first.
    const auto& a = loaded.front();
    const auto& b = loaded.back();
    EXPECT_EQ(a.Protocol, nullptr);
    EXPECT_TRUE(a.FlyWheelLog.empty());
    EXPECT_EQ(b.Protocol, &listed);
    EXPECT_EQ(b.Person, person);
    EXPECT_EQ(b.BrakeWeight, 7500);
    EXPECT_EQ(b.TestDuration, 30);
    EXPECT_EQ(b.FlyWheelLog, withProtocol.FlyWheelLog);
    EXPECT_EQ(b.HeartRateLog, withProtocol.HeartRateLog);
    EXPECT_TRUE(b.Inertia);
    EXPECT_EQ(b.PersonWeight, 80000);
    // Never set above, so this is the default of a new test.
    EXPECT_EQ(b.SamplingMagnets, 2692);
    EXPECT_EQ(b.BoutCount(), 0u);

    // The name does not count towards identity: this matches the row of "a" despite its other
    // name. A single trailing space in the additional info does count, so the next probe is not
    // found.
    EXPECT_TRUE(tests.Exists(NewTest("other name"), 7));
    auto changed = NewTest("b");
    changed.SetAdditionalInfo("Info ");
    EXPECT_FALSE(tests.Exists(changed, 7));
    EXPECT_EQ(tests.CountTests(), 2);
    EXPECT_EQ(tests.CountTestsOfProtocol(listed), 1);
}

TEST_F(ZorqTablesTest, ValuesOfOlderWritersAreReadAsToday) {
    auto test = NewTest("x");
    ASSERT_TRUE(tests.Insert(test));
    // A stored count of 1 is read as 2692 while 6 stays 6, a fractional brake weight loses its
    // fraction (1234.9 becomes 1234), and a protocol ID that is not in the list leaves the pointer
    // null.
    struct Case { const char* set; int magnets; int brakeWeight; };
    for (const Case c : {Case{"SamplingMagnets = 1", 2692, 0}, Case{"SamplingMagnets = 6", 6, 0},
                         Case{"BrakeWeight = 1234.9", 2692, 1234}, Case{"ProtocolID = 99", 2692, 0}}) {
        // Puts the row back to plain values first, so that each case shows the effect of its own
        // change alone.
        t.Exec("UPDATE TesvalZorqTests SET SamplingMagnets = 2692, BrakeWeight = 0, ProtocolID = 0");
        t.Exec(std::string("UPDATE TesvalZorqTests SET ") + c.set);
        auto loaded = ReadAll();
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded.front().SamplingMagnets, c.magnets) << c.set;
        EXPECT_EQ(loaded.front().BrakeWeight, c.brakeWeight) << c.set;
        EXPECT_EQ(loaded.front().Protocol, nullptr) << c.set;
    }
}

TEST_F(ZorqTablesTest, BoutsTakeMissingBrakeWeightsFromTheProtocol) {
    CIxoTesvalZorqProtocol& protocol = protocols.emplace_back();
    // The bout's number is the index into the protocol's weights, so number 2 takes the third.
    // Brake type 0 uses that weight as it is, giving 5.0; type 1 takes it as a percentage of body
    // weight, so 7.5 percent of 80 kg gives 6.0. A weight stored with the bout wins over both, as
    // 4.5 does in the last case.
    struct Case { int brakeType; std::vector<double> weights; int number; double stored; double read; };
    const Case cases[] = {
        {0, {7.5, 7.5, 5.0}, 2, 0, 5.0},
        {1, {10, 10, 7.5}, 2, 0, 6.0},  // percent of 80 kg
        {0, {7.5}, 2, 0, 0},            // no weight for that bout
        {0, {7.5, 7.5, 5.0}, 2, 4.5, 4.5},
    };
    for (const auto& c : cases) {
        protocol.SetBrakeType(c.brakeType);
        protocol.BrakeWeights = c.weights;
        auto test = NewTest("t");
        test.SetProtocol(&protocol);
        ASSERT_TRUE(tests.Insert(test));
        // The bout goes straight to the table and not through AddBout, so the one bout counted
        // below can only come from the read. Rows of earlier cases stay in the table, which also
        // shows that bouts are matched to their own test.
        CIxoTesvalZorqBout bout(&test);
        bout.SetExecuteNumber(c.number);
        bout.SetBrakeWeight(c.stored);
        ASSERT_TRUE(bouts.Insert(bout));

        ASSERT_TRUE(bouts.ReadBoutsOfTest(test));
        ASSERT_EQ(test.BoutCount(), 1u);
        EXPECT_DOUBLE_EQ(test.Bouts()[0].BrakeWeight, c.read) << c.brakeType << " " << c.stored;
        EXPECT_EQ(test.Bouts()[0].Created, test.Created);  // none stored
        EXPECT_EQ(test.Bouts()[0].Test, &test);
    }
    // With no protocol to ask, a missing brake weight stays 0, and a start that was stored is kept
    // instead of the test's.
    auto noProtocol = NewTest("n");
    ASSERT_TRUE(tests.Insert(noProtocol));
    CIxoTesvalZorqBout bout(&noProtocol);
    bout.SetCreated(45000.75);
    ASSERT_TRUE(bouts.Insert(bout));
    ASSERT_TRUE(bouts.ReadBoutsOfTest(noProtocol));
    EXPECT_EQ(noProtocol.Bouts()[0].BrakeWeight, 0);
    EXPECT_EQ(noProtocol.Bouts()[0].Created, 45000.75);
}

TEST_F(ZorqTablesTest, ATestInTheSingleBoutFormGetsOneBout) {
    // In this form the log and brake weight sit in the test's own row and there are no bout rows.
    // The read builds bout 0 from them and turns the weight from grams into kilograms, 7500 into
    // 7.5.
    auto single = NewTest("single");
    single.SetBrakeWeight(7500);
    single.SetTestDuration(30);
    single.FlyWheelLog = {10, 20, 30};
    single.HeartRateLog = {15};
    ASSERT_TRUE(tests.Insert(single));
    ASSERT_TRUE(bouts.ReadBoutsOfTest(single));
    ASSERT_EQ(single.BoutCount(), 1u);
    const auto& b = single.Bouts()[0];
    EXPECT_DOUBLE_EQ(b.BrakeWeight, 7.5);
    EXPECT_EQ(b.ExecuteNumber, 0);
    EXPECT_EQ(b.Duration, 30);
    EXPECT_EQ(b.FlyWheelLog, single.FlyWheelLog);
    EXPECT_EQ(b.HeartRateLog, single.HeartRateLog);
    EXPECT_EQ(b.Created, single.Created);

    // Has both a log of its own and two bout rows. The rows take precedence, so the result is two
    // bouts and not three.
    auto stored = NewTest("stored");
    stored.FlyWheelLog = {1, 2};
    ASSERT_TRUE(tests.Insert(stored));
    for (int n : {0, 1}) {
        CIxoTesvalZorqBout bout(&stored);
        bout.SetExecuteNumber(n);
        ASSERT_TRUE(bouts.Insert(bout));
    }
    ASSERT_TRUE(bouts.ReadBoutsOfTest(stored));
    EXPECT_EQ(stored.BoutCount(), 2u);

    // Neither a log nor bout rows: the read still succeeds and adds no bout.
    auto empty = NewTest("empty");
    ASSERT_TRUE(tests.Insert(empty));
    EXPECT_TRUE(bouts.ReadBoutsOfTest(empty));
    EXPECT_EQ(empty.BoutCount(), 0u);

    // Delete goes by the bout's test, not by a single bout: this one was never inserted, yet both
    // rows of "stored" go. The count covers the whole table, so it also shows that the bout built
    // for "single" was never written.
    CIxoTesvalZorqBout ofStored(&stored);
    ASSERT_TRUE(bouts.Delete(ofStored));
    EXPECT_EQ(t.Int("SELECT COUNT(*) FROM TesvalZorqBouts"), 0);
}

TEST_F(ZorqTablesTest, ProtocolsKeepTheirBrakeWeights) {
    CIxoTesvalZorqProtocol p;
    p.SetName("Wingate");
    p.SetCreator("Coach");
    p.SetInformation("30 s");
    p.SetCreated(44000.5);
    p.SetWorkTime(30);
    p.SetRestTime(120);
    p.SetRestType(1);
    p.SetStartType(2);
    p.SetRPMForAutoStart(110);
    p.SetBrakeType(1);
    p.BrakeWeights = {7.5, 10.25};
    ASSERT_TRUE(protocolTable.Insert(p));
    // The weights form one blob of eight-byte doubles, low byte first. The 2 at the end is the
    // Bouts column, which follows the number of weights.
    EXPECT_EQ(t.Text("SELECT hex(BrakeWeights) || Bouts FROM TesvalZorqProtocol"),
              "0000000000001E4000000000008024402");
    // Bouts claims 5, but the blob holds three doubles and two spare bytes. The read goes by the
    // blob's length and drops the incomplete rest, giving three weights.
    t.Exec("INSERT INTO TesvalZorqProtocol (ID, Name, Bouts, BrakeWeights) VALUES (2, 'Odd', 5, "
           "X'000000000000F03F000000000000004000000000000008400102')");

    std::list<CIxoTesvalZorqProtocol> read(1);  // emptied first
    ASSERT_TRUE(protocolTable.ReadAll(read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.front().BrakeWeights, (std::vector<double>{1, 2, 3}));
    const auto& back = read.back();
    EXPECT_EQ(back.ID, p.ID);
    EXPECT_EQ(back.Name, "Wingate");
    EXPECT_EQ(back.Creator, "Coach");
    EXPECT_EQ(back.Information, "30 s");
    EXPECT_EQ(back.Created, 44000.5);
    EXPECT_EQ(back.WorkTime, 30);
    EXPECT_EQ(back.RestTime, 120);
    EXPECT_EQ(back.RestType, 1);
    EXPECT_EQ(back.StartType, 2);
    EXPECT_EQ(back.RPMForAutoStart, 110);
    EXPECT_EQ(back.BrakeType, 1);
    EXPECT_EQ(back.BrakeWeights, p.BrakeWeights);

    // Another ID, creation time and other weight values still find the stored protocol, because
    // only the number of weights is compared. A third weight makes it a different one.
    auto probe = p;
    probe.SetID(9);
    probe.SetCreated(1);
    probe.BrakeWeights = {1, 1};
    EXPECT_EQ(protocolTable.FindEqual(probe), std::optional<int32_t>(p.ID));
    probe.BrakeWeights.push_back(1);
    EXPECT_EQ(protocolTable.FindEqual(probe), std::nullopt);

    p.SetName("Renamed");
    p.BrakeWeights.pop_back();
    ASSERT_TRUE(protocolTable.Update(p));
    // Name, Bouts and Created run together: one weight was removed, so Bouts drops from 2 to 1,
    // while the creation time stays 44000.5.
    EXPECT_EQ(t.Text("SELECT Name || Bouts || Created FROM TesvalZorqProtocol WHERE ID = 1"), "Renamed144000.5");
}

TEST_F(ZorqTablesTest, SettingsAreReadWholeAndIdentifiedWithoutWeightAndFoot) {
    CIxoTesvalZorqTestSettings s(person);
    s.SetSeatHeight(12);
    s.SetTestTime(30);
    s.SetBrakeWeight(20);
    s.SetPersonWeight(72.5);
    // Differs from the default of 1, so reading 0 back proves that the column was read.
    s.SetStartFoot(0);
    ASSERT_TRUE(settings.Insert(s));

    CIxoTesvalZorqTestSettings read(person);
    ASSERT_TRUE(settings.ReadSettingsOfPerson(read));
    EXPECT_EQ(read.SeatHeight, 12);
    EXPECT_EQ(read.TestTime, 30);
    EXPECT_EQ(read.BrakeWeight, 20);
    EXPECT_EQ(read.PersonWeight, 72.5);
    EXPECT_EQ(read.StartFoot, 0);
    // An update of what was read keeps the brake weight no window here edits.
    read.SetSeatHeight(14);
    ASSERT_TRUE(settings.Update(read));
    EXPECT_EQ(t.Text("SELECT SeatHeight || '/' || BrakeWeight FROM TesvalZorqTestSettings"), "14/20");

    // The seat height is set to 14 to match the row as updated. Weight and foot then differ
    // without effect, while a changed brake weight makes the settings count as new.
    auto probe = s;
    probe.SetSeatHeight(14);
    probe.SetPersonWeight(90);
    probe.SetStartFoot(1);
    EXPECT_TRUE(settings.Exists(probe));
    probe.SetBrakeWeight(0);
    EXPECT_FALSE(settings.Exists(probe));
    EXPECT_FALSE(settings.Insert(probe));  // one row per person

    // A person without a row makes the read return false, and the object keeps its default foot.
    CIxoPerson other;
    other.SetID(8);
    CIxoTesvalZorqTestSettings none(&other);
    EXPECT_FALSE(settings.ReadSettingsOfPerson(none));
    EXPECT_EQ(none.StartFoot, 1);
}

// Every bout of every test, in order, with the values the reads derive.
std::string Described(std::list<CIxoTesvalZorqTest>& read) {
    std::string text;
    for (CIxoTesvalZorqTest& test : read) {
        text += test.Name + ":";
        // Logs appear by length only. A bout whose pointer leads to a test other than the one
        // holding it is marked, so a wrong assignment changes the text even when the values agree.
        for (const CIxoTesvalZorqBout& b : test.Bouts())
            text += " " + std::to_string(b.ExecuteNumber) + "/" + std::to_string(b.BrakeWeight) + "/" +
                    std::to_string(b.Duration) + "/" + std::to_string(b.FlyWheelLog.size()) + "/" +
                    std::to_string(b.Created) + (b.Test == &test ? "" : "(foreign)");
        text += "\n";
    }
    return text;
}

// Reads the same rows once test by test and once in a single call, then compares the two as text,
// so the single call must follow the same rules for order, defaults and the single-bout form.
TEST_F(ZorqTablesTest, OneStatementReadsWhatThePerTestReadsRead) {
    CIxoTesvalZorqProtocol& protocol = protocols.emplace_back();
    protocol.BrakeWeights = {7.5, 5.0};
    // Bouts of different tests interleaved, one without a brake weight or start,
    // a test in the single-bout form, one with nothing, and another person's test.
    auto a = NewTest("a");
    a.SetProtocol(&protocol);
    auto single = NewTest("single");
    single.SetBrakeWeight(7500);
    single.FlyWheelLog = {1, 2, 3};
    auto none = NewTest("none");
    auto b = NewTest("b");
    CIxoPerson other;
    other.SetID(8);
    auto foreign = NewTest("foreign");
    foreign.SetPerson(&other);
    for (auto* test : {&a, &single, &none, &b, &foreign}) ASSERT_TRUE(tests.Insert(*test));
    // Zero for weight or created means none stored. The first bout of "a" should thus read as 7.5
    // from the protocol, with the start of its test, 45000.5.
    struct Row { CIxoTesvalZorqTest* test; int number; double weight; double created; };
    const Row rows[] = {{&b, 1, 4.0, 45001}, {&a, 0, 0, 0}, {&foreign, 0, 3.0, 1}, {&b, 0, 6.0, 45002},
                        {&a, 1, 2.5, 45003}, {&b, 1, 4.5, 0}};
    for (const Row& r : rows) {
        CIxoTesvalZorqBout bout(r.test);
        bout.SetExecuteNumber(r.number);
        bout.SetBrakeWeight(r.weight);
        bout.SetCreated(r.created);
        // The length depends on the number, two entries for bout 0 and three for bout 1, so
        // mixed-up logs show in the text.
        bout.FlyWheelLog.assign(static_cast<size_t>(r.number + 2), 9);
        ASSERT_TRUE(bouts.Insert(bout));
    }

    auto perTest = ReadAll();
    for (auto& test : perTest) ASSERT_TRUE(bouts.ReadBoutsOfTest(test));
    auto onePass = ReadAll();
    std::vector<CIxoTesvalZorqTest*> all;
    // The pointers lead into onePass, whose list nodes stay in place, so the bouts land in the
    // tests described below.
    for (auto& test : onePass) all.push_back(&test);
    ASSERT_TRUE(bouts.ReadBoutsOfTests(all, person->ID));
    EXPECT_EQ(Described(onePass), Described(perTest));
    // Guards against two equal but empty results. It also fixes the order: bout 1 of "b" was
    // inserted before its bout 0 and must come first.
    EXPECT_NE(Described(onePass).find("b: 1/4.0"), std::string::npos);
}

}  // namespace
