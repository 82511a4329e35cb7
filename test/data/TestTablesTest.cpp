/*
 * Runs one set of tests over seven test tables, each with its own control and record type. A Kind
 * struct names the table, holds flags for where the tables behave differently, and fills and
 * compares the fields special to that kind; the fixture and the typed tests use nothing else to
 * tell the kinds apart. The usual path is NewTest, InsertTest, a list load that leaves the samples
 * out, then LoadTestData for the samples and lists. Behaviour of single kinds, locked files and
 * dropped tables follows in fixtures derived for one kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>

#include "data/IxoAstrandDataCtrl.h"
#include "data/IxoCustomDataCtrl.h"
#include "data/IxoGroup.h"
#include "data/IxoManualDataCtrl.h"
#include "data/IxoPWCDataCtrl.h"
#include "data/IxoRampDataCtrl.h"
#include "data/IxoWHODataCtrl.h"
#include "data/IxoYMCADataCtrl.h"
#include "support/TestDatabase.h"

namespace {

using Samples = std::vector<TestParams::TestData>;

// Each sample can be told by its second: 5 gives {5, 105, 55, 10, 60}, where 105 is the heart
// rate.
Samples SamplesOfSeconds(std::initializer_list<int> seconds) {
    Samples s;
    for (int sec : seconds) s.push_back({sec, 100 + sec, 50 + sec, 10, 60});
    return s;
}

// Reduces samples to their seconds, which is enough to compare order and count.
std::vector<int> SecondsOf(const Samples& samples) {
    std::vector<int> out;
    for (const auto& s : samples) out.push_back(s.Second);
    return out;
}

// What differs between the test tables, as the tests below see it.
struct AstrandKind {
    using Protocols = std::list<CIxoCustomProtocol>;
    using Ctrl = CIxoAstrandDataCtrl;
    using Record = CIxoAstrand;
    // Goes unquoted into the SQL that the fixture builds, so it must be a plain table name.
    static constexpr const char* kTable = "TesvalR60AstrandTests";
    // When false, the list set on the record is expected back empty, and the column is not
    // queried.
    static constexpr bool kHasWorkloadInfo = true;
    // True if LoadTestData reads the ratings even while the record's BorgOn is false.
    static constexpr bool kBorgScaleAlways = true;
    // True if the record's own Misc is not kept: 5 goes in and 0 comes back, while Recorded comes
    // back as 1.
    static constexpr bool kMiscCarriesRecorded = true;
    // When false, a record inserted with Recorded 1 reads back with 0.
    static constexpr bool kStoresRecorded = true;
    static constexpr int kMisc = 5;  // the record's Misc when stored
    // All kinds take the protocol list so that the shared tests can call Load in one way; here it
    // is ignored.
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache, Protocols&) {
        return c.LoadTestsOfPersons(p, cache);
    }
    static void FillKind(Record& t, Protocols&) {
        t.SetWorkload(900);
        t.SetAcceptedHr(141);
    }
    static void ExpectSameKind(const Record& a, const Record& b) {
        EXPECT_EQ(a.Workload, b.Workload);
        EXPECT_EQ(a.AcceptedHr, b.AcceptedHr);
    }
};

// The samples of this kind are replaced by LoadTestData, where the other kinds append; the typed
// test on foreign lists asks for this type by name.
struct CustomKind {
    using Protocols = std::list<CIxoCustomProtocol>;
    using Ctrl = CIxoCustomDataCtrl;
    using Record = CIxoCustom;
    static constexpr const char* kTable = "TesvalR60CustomTests";
    static constexpr bool kHasWorkloadInfo = false;
    static constexpr bool kBorgScaleAlways = false;
    static constexpr bool kMiscCarriesRecorded = true;
    static constexpr bool kStoresRecorded = true;
    static constexpr int kMisc = 5;  // the record's Misc when stored
    // The control needs the list to turn a stored ProtocolID into a pointer to one of its entries.
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache,
                     Protocols& protocols) {
        return c.LoadTestsOfPersons(p, cache, protocols);
    }
    static void FillKind(Record& t, Protocols& protocols) {
        t.SetKCal(250);
        // The record points into the list. A std::list keeps its elements in place when others are
        // added, so the pointer stays good.
        t.SetProtocol(&protocols.back());
    }
    static void ExpectSameKind(const Record& a, const Record& b) {
        EXPECT_EQ(a.KCal, b.KCal);
        // Compares addresses: the loaded test must link to the very object in the list, not to an
        // equal one.
        EXPECT_EQ(a.Protocol, b.Protocol);
    }
};

struct ManualKind {
    using Protocols = std::list<CIxoCustomProtocol>;
    using Ctrl = CIxoManualDataCtrl;
    using Record = CIxoManual;
    static constexpr const char* kTable = "TesvalR60ManualTests";
    static constexpr bool kHasWorkloadInfo = true;
    static constexpr bool kBorgScaleAlways = false;
    static constexpr bool kMiscCarriesRecorded = false;
    // Recorded is lost here, and Misc comes back as it was set, 3.
    static constexpr bool kStoresRecorded = false;
    static constexpr int kMisc = 3;  // the record's Misc when stored
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache, Protocols&) {
        return c.LoadTestsOfPersons(p, cache);
    }
    static void FillKind(Record& t, Protocols&) {
        t.SetDistance(4200);
        t.SetKCal(180);
        t.SetMode(4);
    }
    static void ExpectSameKind(const Record& a, const Record& b) {
        EXPECT_EQ(a.Distance, b.Distance);
        EXPECT_EQ(a.KCal, b.KCal);
        EXPECT_EQ(a.Mode, b.Mode);
    }
};

struct PWCKind {
    using Protocols = std::list<CIxoCustomProtocol>;
    using Ctrl = CIxoPWCDataCtrl;
    using Record = CIxoPWC;
    static constexpr const char* kTable = "TesvalR60PWCTests";
    static constexpr bool kHasWorkloadInfo = false;
    static constexpr bool kBorgScaleAlways = false;
    static constexpr bool kMiscCarriesRecorded = false;
    // As for the manual tests, Recorded 1 comes back as 0 and Misc 7 unchanged.
    static constexpr bool kStoresRecorded = false;
    static constexpr int kMisc = 7;  // the record's Misc when stored
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache, Protocols&) {
        return c.LoadTestsOfPersons(p, cache);
    }
    static void FillKind(Record& t, Protocols&) {
        t.SetHRLimit(170);
        t.SetStartWatt(50);
        t.SetIncreaseWatt(25);
        t.SetTimePeriod(120);
    }
    static void ExpectSameKind(const Record& a, const Record& b) {
        EXPECT_EQ(a.HRLimit, b.HRLimit);
        EXPECT_EQ(a.StartWatt, b.StartWatt);
        EXPECT_EQ(a.IncreaseWatt, b.IncreaseWatt);
        EXPECT_EQ(a.TimePeriod, b.TimePeriod);
    }
};

struct WHOKind {
    using Protocols = std::list<CIxoCustomProtocol>;
    using Ctrl = CIxoWHODataCtrl;
    using Record = CIxoWHO;
    static constexpr const char* kTable = "TesvalR60WHOTests";
    static constexpr bool kHasWorkloadInfo = false;
    static constexpr bool kBorgScaleAlways = false;
    static constexpr bool kMiscCarriesRecorded = true;
    static constexpr bool kStoresRecorded = true;
    static constexpr int kMisc = 5;  // the record's Misc when stored
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache, Protocols&) {
        return c.LoadTestsOfPersons(p, cache);
    }
    static void FillKind(Record& t, Protocols&) {
        // The fractions are there to be lost: 99.9 and -150.7 show how powers are cut, 125.0 that
        // a whole number passes unchanged.
        t.SetPower1(99.9f);
        t.SetPower2(125.0f);
        t.SetPower3(-150.7f);
        t.SetRate1(110);
        t.SetRate2(125);
        t.SetRate3(141);
    }
    // The order of the arguments matters: a must be a record read from the table, because two
    // powers are checked against fixed results. Comparing with b would fail when b is the record
    // as it was filled, with 99.9.
    static void ExpectSameKind(const Record& a, const Record& b) {
        EXPECT_EQ(a.Power1, 99.0f);  // whole part of 99.9
        EXPECT_EQ(a.Power2, b.Power2);
        // Cut toward zero: -150.7 gives -150, where rounding down would give -151.
        EXPECT_EQ(a.Power3, -150.0f);
        EXPECT_EQ(a.Rate1, b.Rate1);
        EXPECT_EQ(a.Rate2, b.Rate2);
        EXPECT_EQ(a.Rate3, b.Rate3);
    }
};

struct YMCAKind {
    using Protocols = std::list<CIxoCustomProtocol>;
    using Ctrl = CIxoYMCADataCtrl;
    using Record = CIxoYMCA;
    static constexpr const char* kTable = "TesvalR60YMCATests";
    static constexpr bool kHasWorkloadInfo = false;
    static constexpr bool kBorgScaleAlways = false;
    static constexpr bool kMiscCarriesRecorded = true;
    static constexpr bool kStoresRecorded = true;
    static constexpr int kMisc = 5;  // the record's Misc when stored
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache, Protocols&) {
        return c.LoadTestsOfPersons(p, cache);
    }
    static void FillKind(Record& t, Protocols&) {
        t.SetPassed3(true);
        t.SetWorkload1(300);  // never stored
        t.SetWorkload2(450.7f);
        t.SetWorkload3(600);
        t.SetRate1(100);
        t.SetRate2(118);
        t.SetRate3(132);
    }
    static void ExpectSameKind(const Record& a, const Record& b) {
        EXPECT_EQ(a.Passed3, b.Passed3);
        // FillKind set 300, so a 0 here shows that the value did not travel through the table.
        EXPECT_EQ(a.Workload1, 0.0f);
        // 450.7 loses its fraction, as the powers of the WHO tests do.
        EXPECT_EQ(a.Workload2, 450.0f);
        EXPECT_EQ(a.Workload3, b.Workload3);
        EXPECT_EQ(a.Rate1, b.Rate1);
        EXPECT_EQ(a.Rate2, b.Rate2);
        EXPECT_EQ(a.Rate3, b.Rate3);
    }
};

// Has a protocol list of its own type. The other kinds name the custom list, though CustomKind
// alone makes use of it.
struct RampKind {
    using Protocols = std::list<CIxoRampProtocol>;
    using Ctrl = CIxoRampDataCtrl;
    using Record = CIxoRamp;
    static constexpr const char* kTable = "TesvalR60RampTests";
    static constexpr bool kHasWorkloadInfo = false;
    static constexpr bool kBorgScaleAlways = false;
    static constexpr bool kMiscCarriesRecorded = false;  // IsManual does
    // With Misc left to itself, both values return: Recorded 1 and Misc 7.
    static constexpr bool kStoresRecorded = true;
    static constexpr int kMisc = 7;  // the record's Misc when stored
    static bool Load(Ctrl& c, const std::vector<CIxoPerson*>& p, TestCache<Record>& cache,
                     Protocols& protocols) {
        return c.LoadTestsOfPersons(p, cache, protocols);
    }
    static void FillKind(Record& t, Protocols& protocols) {
        t.SetPower1(200.9f);
        t.SetPower2(225);
        t.SetPower3(250);
        t.SetRate1(160);
        t.SetRate2(170);
        t.SetRate3(180);
        t.SetProtocol(&protocols.back());
    }
    static void ExpectSameKind(const Record& a, const Record& b) {
        // 200.9 was set; the whole part is what the table keeps.
        EXPECT_EQ(a.Power1, 200.0f);
        EXPECT_EQ(a.Power2, b.Power2);
        EXPECT_EQ(a.Power3, b.Power3);
        EXPECT_EQ(a.Rate1, b.Rate1);
        EXPECT_EQ(a.Rate2, b.Rate2);
        EXPECT_EQ(a.Rate3, b.Rate3);
        EXPECT_EQ(a.Protocol, b.Protocol);
    }
};

// Gives each typed test a database, the control of kind K, a person with ID 7 and a protocol with
// ID 3. Those two IDs are relied on as literals in the tests below.
template <class K>
class TestTableTest : public ::testing::Test {
protected:
    using Record = typename K::Record;

    void SetUp() override {
        // The control is built here and not with the members, so that its construction runs inside
        // one transaction.
        t.InTransaction([&] { ctrl = std::make_unique<typename K::Ctrl>(&t.db); });
        CIxoPerson p;
        p.SetID(7);
        // The returned pointer must be used from here on: p ends with SetUp, while records refer
        // to their person by address.
        person = group.AddPerson(p);
        // The single entry, so protocols.back() is ID 3 wherever a test or FillKind uses it.
        protocols.emplace_back().SetID(3);
    }

    // Leaves ID and Created at their defaults, -1 and 0, until InsertTest fills them in.
    Record NewTest(const std::string& name = "Test") {
        Record r(person);
        r.SetName(name);
        r.SetSupervisor("Sue");
        r.SetAdditionalInfo("Info");
        r.SetPersonWeight(72);
        r.SetMaxHeartRate(190);
        K::FillKind(r, protocols);
        return r;
    }
    // Reads into a new cache each time, so nothing from an earlier load is mixed in. A person
    // without tests gets no entry from the control; the [] then makes an empty list to return.
    std::list<Record> LoadAll() {
        TestCache<Record> cache;
        EXPECT_TRUE(K::Load(*ctrl, {person}, cache, protocols));
        return cache[person->ID];
    }
    // For example, "SELECT Misc" and 4 give "SELECT Misc FROM TesvalR60WHOTests WHERE ID = 4". The
    // select part must come without its own FROM.
    std::string Sql(const std::string& select, int id) {
        return select + " FROM " + K::kTable + " WHERE ID = " + std::to_string(id);
    }
    // Decodes the column directly and so shows the order in the file, whatever LoadTestData would
    // do with it.
    Samples StoredSamples(int id) { return BlobCodec::Decode<TestParams::TestData>(t.Text(Sql("SELECT Data", id))); }

    // Members are destroyed from the last to the first, so the control goes before the database it
    // points to.
    TestDatabase t;
    std::unique_ptr<typename K::Ctrl> ctrl;
    CIxoGroup group;
    CIxoPerson* person = nullptr;
    typename K::Protocols protocols;
};

using Kinds = ::testing::Types<AstrandKind, CustomKind, ManualKind, PWCKind, WHOKind, YMCAKind, RampKind>;
// Each TYPED_TEST runs once for every kind listed. The base class depends on the type, which is
// why inherited members are reached through this->.
TYPED_TEST_SUITE(TestTableTest, Kinds);

// With reverse true, seconds 0, 1, 2 are stored as 2, 1, 0, and the caller's record is turned
// round as well. A Created of 0 is replaced by the current time; any other, here 45000.5, is kept.
TYPED_TEST(TestTableTest, InsertSetsIdCreatedAndSampleOrder) {
    struct Case { bool reverse; double created; std::vector<int> order; };
    const Case cases[] = {{true, 0, {2, 1, 0}}, {false, 45000.5, {0, 1, 2}}};
    int expectedId = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reverse);
        auto test = this->NewTest();
        test.SetData(SamplesOfSeconds({0, 1, 2}));
        test.SetCreated(c.created);
        ASSERT_TRUE(this->ctrl->InsertTest(test, c.reverse));
        EXPECT_EQ(test.ID, expectedId++);
        EXPECT_EQ(SecondsOf(test.Data), c.order);
        EXPECT_EQ(SecondsOf(this->StoredSamples(test.ID)), c.order);
        if (c.created == 0) {
            // Created counts days, so 5.0 / 86400 allows a difference of five seconds.
            EXPECT_LT(std::fabs(test.Created - DateTime::Now()), 5.0 / 86400);
        } else {
            EXPECT_EQ(test.Created, c.created);
        }
        const auto loaded = this->LoadAll();
        // Both tests are named Test, and equal names are listed by ID, so the one just inserted is
        // last.
        EXPECT_EQ(loaded.back().Created, test.Created);
    }
    EXPECT_TRUE(this->t.prompts.Texts().empty());
}

TYPED_TEST(TestTableTest, StoredValuesReadBack) {
    using K = TypeParam;
    // One character outside ASCII and one outside the basic plane: two and four bytes in UTF-8.
    auto test = this->NewTest("L\u00F6pning \U0001F600");
    test.SetCreated(45000.25);
    test.SetSupervisor("");
    // Recorded and Misc are both set, so a kind that keeps one at the cost of the other is found
    // out below.
    test.SetRecorded(1);
    test.SetMisc(K::kMisc);
    test.SetBorgOn(true);
    test.SetBorgScale({11, 13, 15});
    test.SetWorkloadInfo({100, 125});
    test.SetData(SamplesOfSeconds({9, 8}));
    ASSERT_TRUE(this->ctrl->InsertTest(test, false));

    auto loaded = this->LoadAll();
    ASSERT_EQ(loaded.size(), 1u);
    auto& back = loaded.front();
    EXPECT_EQ(back.ID, test.ID);
    EXPECT_EQ(back.Person, this->person);
    EXPECT_EQ(back.Created, 45000.25);
    EXPECT_EQ(back.Name, test.Name);
    EXPECT_EQ(back.Supervisor, "");
    EXPECT_EQ(back.AdditionalInfo, "Info");
    EXPECT_EQ(back.PersonWeight, 72);
    EXPECT_EQ(back.MaxHeartRate, 190);
    K::ExpectSameKind(back, test);
    EXPECT_EQ(back.Recorded, K::kStoresRecorded ? 1 : 0);
    EXPECT_EQ(back.Misc, K::kMiscCarriesRecorded ? 0 : K::kMisc);
    EXPECT_TRUE(back.BorgOn);
    // The list load leaves the samples to LoadTestData, called further down.
    EXPECT_TRUE(back.Data.empty());
    EXPECT_EQ(this->t.Text(this->Sql("SELECT typeof(Supervisor)", test.ID)), "text");  // '' and not NULL

    ASSERT_TRUE(this->ctrl->LoadTestData(back));
    // Seconds 9 and 8 return in that order, since the insert was told not to reverse.
    EXPECT_EQ(back.Data, test.Data);
    EXPECT_EQ(back.BorgScale, test.BorgScale);
    // Kinds without the column must leave the loaded list empty, although the inserted record had
    // two entries.
    EXPECT_EQ(back.WorkloadInfo, K::kHasWorkloadInfo ? test.WorkloadInfo : std::vector<int32_t>{});
}

TYPED_TEST(TestTableTest, EmptyListsAreStoredAsNull) {
    using K = TypeParam;
    auto test = this->NewTest();  // entered by hand: not recorded, no lists
    // Asks for the reversal although there are no samples, which must do no harm.
    ASSERT_TRUE(this->ctrl->InsertTest(test, true));
    // The conditions are joined with AND, so a 1 means that all three hold.
    EXPECT_EQ(this->t.Int(this->Sql("SELECT Data IS NULL AND BorgScale IS NULL AND Misc = 0", test.ID)), 1);
    if (K::kHasWorkloadInfo) {
        EXPECT_EQ(this->t.Int(this->Sql("SELECT WorkloadInfo IS NULL", test.ID)), 1);
    }

    // Without this, kinds that read the ratings only when BorgOn is set would not get as far as
    // the NULL column.
    test.SetBorgOn(true);
    ASSERT_TRUE(this->ctrl->LoadTestData(test));
    EXPECT_TRUE(test.Data.empty());
    EXPECT_TRUE(test.BorgScale.empty());
    EXPECT_TRUE(test.WorkloadInfo.empty());
}

TYPED_TEST(TestTableTest, ListsWrittenByAnotherProgramReadAsWholeEntries) {
    using K = TypeParam;
    auto test = this->NewTest();
    ASSERT_TRUE(this->ctrl->InsertTest(test, false));
    // 45 bytes: two samples (seconds 5 and 4) and five stray bytes; ratings 11, 12 in the blob.
    const std::string update = std::string("UPDATE ") + K::kTable +
                               " SET Data = X'050000004600000064000000000000003C000000"
                               "040000004700000064000000000000003C0000000102030405',"
                               " BorgScale = X'0B0000000C000000'";
    // A sample is five 32-bit numbers, low byte first, 20 bytes in all: 46000000 is heart rate 70
    // and 47000000 is 71. The update goes past the control, whose insert would not write a blob of
    // 45 bytes.
    ASSERT_EQ(this->t.Exec(update), SQLITE_OK);

    // Only the custom control replaces the record's samples; every list is otherwise appended to.
    const bool samplesReplaced = std::is_same_v<K, CustomKind>;
    for (bool borgOn : {false, true}) {
        SCOPED_TRACE(borgOn);
        // A new copy per round; otherwise the second round would append to what the first had
        // loaded.
        auto loaded = test;
        loaded.SetBorgOn(borgOn);
        // Second 99 and rating 6 mark what was in the record before the load.
        loaded.SetData(SamplesOfSeconds({99}));
        loaded.SetBorgScale({6});
        ASSERT_TRUE(this->ctrl->LoadTestData(loaded));
        EXPECT_EQ(SecondsOf(loaded.Data), samplesReplaced ? (std::vector<int>{5, 4}) : (std::vector<int>{99, 5, 4}));
        // 71 belongs to the second whole sample, so the five stray bytes made no third one.
        EXPECT_EQ(loaded.Data.back().HeartRate, 71);
        // The rating 6 stays in either case; 11 and 12 follow it if BorgOn is set or the kind
        // reads them regardless.
        const std::vector<int32_t> ratings = borgOn || K::kBorgScaleAlways ? std::vector<int32_t>{6, 11, 12}
                                                                           : std::vector<int32_t>{6};
        EXPECT_EQ(loaded.BorgScale, ratings);
    }
}

TYPED_TEST(TestTableTest, ListingCountingAndIdentity) {
    TestCache<typename TypeParam::Record> cache;
    EXPECT_TRUE(TypeParam::Load(*this->ctrl, {this->person}, cache, this->protocols));
    EXPECT_TRUE(cache.empty());  // no tests, no entry
    EXPECT_EQ(this->ctrl->CountTests(), 0);

    // Byte order of the stored text: capitals first.
    auto b = this->NewTest("a1");
    // Named against the insert order: a goes in second but is listed first, as Z (5A) is below a
    // (61).
    auto a = this->NewTest("Z1");
    b.SetCreated(45000.5);
    a.SetCreated(45001.5);
    ASSERT_TRUE(this->ctrl->InsertTest(b, true));
    ASSERT_TRUE(this->ctrl->InsertTest(a, true));
    auto loaded = this->LoadAll();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.front().Name, "Z1");
    EXPECT_EQ(loaded.back().Name, "a1");
    EXPECT_EQ(this->ctrl->CountTests(), 2);

    struct Case { const char* change; bool exists; };
    for (const Case c : {Case{"none", true}, Case{"name", true}, Case{"supervisor case", false},
                         Case{"created", false}, Case{"info", false}, Case{"person", false}}) {
        // Each round starts from the stored test and changes one thing, so the answer depends on
        // that one alone. A changed name still finds the test; the name is not part of its
        // identity.
        auto probe = a;
        const std::string what = c.change;
        int personId = 7;
        if (what == "name") probe.SetName("Other");
        if (what == "supervisor case") probe.SetSupervisor("SUE");
        // Doubles near 45000 lie about 7e-12 apart, so adding 1e-9 days, under a tenth of a
        // millisecond, gives a different value. Created is therefore compared exactly, without a
        // tolerance.
        if (what == "created") probe.SetCreated(a.Created + 1e-9);
        if (what == "info") probe.SetAdditionalInfo("Info ");
        if (what == "person") personId = 8;
        // The probe's own Person stays the one with ID 7; the person case shows that the ID passed
        // in decides.
        EXPECT_EQ(this->ctrl->TestExists(probe, personId), c.exists) << c.change;
    }

    ASSERT_TRUE(this->ctrl->Delete(a));
    EXPECT_EQ(this->ctrl->CountTests(), 1);
    // The test deleted is the one asked for; b is still in the table, with another created time.
    EXPECT_FALSE(this->ctrl->TestExists(a, 7));
}

// Read together, each person gets the list reading the person alone gives:
// the same records in the same order, equal names by ID whatever their Created.
TYPED_TEST(TestTableTest, PersonsReadTogetherGetWhatEachGetsAlone) {
    using K = TypeParam;
    CIxoPerson p;
    p.SetID(9);
    CIxoPerson* other = this->group.AddPerson(p);
    p.SetID(8);
    CIxoPerson* without = this->group.AddPerson(p);
    struct Stored {
        CIxoPerson* person;
        const char* name;
        double created;
    };
    // The rows get IDs 1 to 6 in this order. Names repeat with Created falling as the ID rises, so
    // sorting equal names by time would give another order than sorting by ID.
    const Stored stored[] = {{this->person, "B", 45004}, {other, "C", 45000}, {this->person, "A", 45003},
                             {this->person, "B", 45002}, {other, "A", 45000}, {this->person, "A", 45001}};
    for (const Stored& s : stored) {
        auto test = this->NewTest(s.name);
        // NewTest ties the record to the fixture's person, so tests of the other person are moved
        // here before the insert.
        test.Person = s.person;
        test.SetCreated(s.created);
        ASSERT_TRUE(this->ctrl->InsertTest(test, true));
    }
    // Asked for as 9, 8, 7, with the one without tests in the middle, so neither the order of IDs
    // nor a gap may shift rows to a neighbour.
    const std::vector<CIxoPerson*> persons = {other, without, this->person};
    TestCache<typename K::Record> alone, together;
    // All single loads go into one cache, each adding the entry of its own person.
    for (CIxoPerson* person : persons) ASSERT_TRUE(K::Load(*this->ctrl, {person}, alone, this->protocols));
    ASSERT_TRUE(K::Load(*this->ctrl, persons, together, this->protocols));

    EXPECT_EQ(together.count(without->ID), 0u);  // no tests, no entry
    // Checked before the loop, where together[id] would add an entry for an ID that is missing.
    ASSERT_EQ(together.size(), alone.size());
    for (const auto& [id, list] : alone) {
        SCOPED_TRACE(id);
        const auto& read = together[id];
        ASSERT_EQ(read.size(), list.size());
        // The sizes were asserted equal, so b can advance with a without passing its end.
        for (auto a = list.begin(), b = read.begin(); a != list.end(); ++a, ++b) {
            EXPECT_EQ(b->ID, a->ID);
            EXPECT_EQ(b->Person, a->Person);
            EXPECT_EQ(b->Created, a->Created);
            EXPECT_EQ(b->Name, a->Name);
            EXPECT_EQ(b->Supervisor, a->Supervisor);
            EXPECT_EQ(b->AdditionalInfo, a->AdditionalInfo);
            EXPECT_EQ(b->PersonWeight, a->PersonWeight);
            EXPECT_EQ(b->MaxHeartRate, a->MaxHeartRate);
            EXPECT_EQ(b->BorgOn, a->BorgOn);
            K::ExpectSameKind(*b, *a);
        }
    }
    std::vector<int> ids;
    for (const auto& test : together[this->person->ID]) ids.push_back(test.ID);
    // Person 7 has A as IDs 3 and 6 and B as IDs 1 and 4: by name first, then by ID.
    EXPECT_EQ(ids, (std::vector<int>{3, 6, 1, 4}));
    EXPECT_TRUE(this->t.prompts.Texts().empty());
}

TYPED_TEST(TestTableTest, AReadOnlyFileRefusesTheInsertAndLeavesTheRecord) {
    auto stored = this->NewTest("Stored");
    ASSERT_TRUE(this->ctrl->InsertTest(stored, true));
    // Makes SQLite refuse writes on this connection while reads go on working, as the count at the
    // end needs.
    ASSERT_EQ(this->t.Exec("PRAGMA query_only = 1"), SQLITE_OK);
    const std::string refused =
        DatabaseFailureMessage(this->t.Path(), SQLITE_READONLY, "attempt to write a readonly database");

    auto test = this->NewTest();
    test.SetData(SamplesOfSeconds({1, 2, 3}));
    EXPECT_FALSE(this->ctrl->InsertTest(test, true));
    EXPECT_EQ(this->t.prompts.Texts(), std::vector<std::string>{refused});
    // ID, Created and the reversed order may reach the record only once the row is stored. After a
    // failure the caller can try again with the record as it was, still 1, 2, 3.
    EXPECT_EQ(test.ID, -1);
    EXPECT_EQ(test.Created, 0);
    EXPECT_EQ(SecondsOf(test.Data), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(this->ctrl->CountTests(), 1);
}

// ---- custom-protocol tests ----

class CustomTableTest : public TestTableTest<CustomKind> {};

// The names come from the IDs, so the load order is known: "0" for NULL, then "3", then "4".
TEST_F(CustomTableTest, TestsLinkToTheProtocolOfTheirProtocolId) {
    struct Case { std::optional<int> storedProtocol; bool linked; };
    const Case cases[] = {{3, true}, {4, false}, {std::nullopt, false}};
    for (const auto& c : cases) {
        auto test = NewTest(std::to_string(c.storedProtocol.value_or(0)));
        if (c.storedProtocol) {
            CIxoCustomProtocol stored;
            stored.SetID(*c.storedProtocol);
            test.SetProtocol(&stored);  // a protocol that is not in the list unless its ID is
            // Must stay inside this block: the record holds just the address of stored, which ends
            // here.
            ASSERT_TRUE(ctrl->InsertTest(test, true));
        } else {
            test.SetProtocol(nullptr);
            ASSERT_TRUE(ctrl->InsertTest(test, true));
            EXPECT_EQ(t.Int(Sql("SELECT ProtocolID IS NULL", test.ID)), 1);
        }
    }
    auto loaded = LoadAll();
    ASSERT_EQ(loaded.size(), 3u);
    auto it = loaded.begin();
    EXPECT_EQ((it++)->Protocol, nullptr);  // "0": NULL
    // The insert used another object with ID 3, so the link was made by ID to the entry in the
    // list.
    EXPECT_EQ(it->Protocol, &protocols.back());
    EXPECT_EQ((it++)->KCal, 250);
    EXPECT_EQ(it->Protocol, nullptr);  // unknown ID
    EXPECT_EQ(it->KCal, 250);
    EXPECT_EQ(it->Supervisor, "Sue");
}

// The order follows from the seconds stored: 0, 1, 2 is turned round, while 2, 1, 0 stays. In the
// last case nothing is stored, and the record's samples are still cleared.
TEST_F(CustomTableTest, LoadedSamplesReplaceTheRecordsNewestFirst) {
    struct Case { std::vector<int> stored; std::vector<int> loaded; };
    const Case cases[] = {{{0, 1, 2}, {2, 1, 0}}, {{2, 1, 0}, {2, 1, 0}}, {{0}, {0}}, {{}, {}}};
    for (const auto& c : cases) {
        auto test = NewTest();
        Samples stored;
        for (int s : c.stored) stored.push_back({s, 90, 100, 10, 60});
        test.SetData(stored);
        // Inserted without reversal, so the file holds the order given in the case.
        ASSERT_TRUE(ctrl->InsertTest(test, false));
        test.SetData(SamplesOfSeconds({7, 8}));
        ASSERT_TRUE(ctrl->LoadTestData(test));
        EXPECT_EQ(SecondsOf(test.Data), c.loaded);
    }
}

// ---- failures ----

class AstrandTableTest : public TestTableTest<AstrandKind> {};

TEST_F(AstrandTableTest, ALockedFileFailsTheInsertAndLeavesTheRecord) {
    auto stored = NewTest("Stored");
    ASSERT_TRUE(ctrl->InsertTest(stored, true));
    t.db.SetBusyLimit(50);
    const std::string locked = LockedMessage(t.Path());
    RawConnection other(t.Path());
    // Holds the file until the ROLLBACK, so that first the insert and then the list load run into
    // the lock.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);

    auto test = NewTest();
    test.SetData(SamplesOfSeconds({0, 1, 2}));
    EXPECT_FALSE(ctrl->InsertTest(test, true));
    EXPECT_EQ(t.prompts.Texts(), std::vector<std::string>{locked});
    EXPECT_EQ(test.ID, -1);
    EXPECT_EQ(test.Created, 0);
    // The reversal was asked for, but a failed insert must leave the samples as they were.
    EXPECT_EQ(SecondsOf(test.Data), (std::vector<int>{0, 1, 2}));

    TestCache<CIxoAstrand> cache;
    // Filled beforehand to show that a failed load neither clears nor extends the person's entry.
    cache[7].push_back(stored);
    EXPECT_FALSE(ctrl->LoadTestsOfPersons({person}, cache));
    ASSERT_EQ(cache[7].size(), 1u);
    EXPECT_EQ(cache[7].front().Name, "Stored");

    other.Exec("ROLLBACK");
    // Counted after the lock is gone, because a count that fails returns 0. The 1 is the test
    // stored at the start.
    EXPECT_EQ(ctrl->CountTests(), 1);
}

TEST_F(AstrandTableTest, ADroppedTableIsReportedByItsReaders) {
    RawConnection other(t.Path());
    ASSERT_EQ(other.Exec("DROP TABLE TesvalR60AstrandTests"), SQLITE_OK);
    TestCache<CIxoAstrand> cache;
    // Loading one person and loading two are tried separately; both must fail and report it.
    EXPECT_FALSE(ctrl->LoadTestsOfPersons({person}, cache));
    CIxoPerson second;
    second.SetID(8);
    EXPECT_FALSE(ctrl->LoadTestsOfPersons({person, group.AddPerson(second)}, cache));
    EXPECT_TRUE(cache.empty());
    // The same 0 as for an empty table; the message is what tells the two apart.
    EXPECT_EQ(ctrl->CountTests(), 0);
    const auto texts = t.prompts.Texts();
    // One message from each reader: two loads and one count.
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& text : texts) EXPECT_NE(text.find("no such table"), std::string::npos) << text;
}

TEST_F(AstrandTableTest, TextsWrittenAsAnsiByAnotherProgramReadAsAnsi) {
    auto test = NewTest();
    ASSERT_TRUE(ctrl->InsertTest(test, true));
    RawConnection other(t.Path());
    // The last byte, E9, would open a longer UTF-8 sequence that does not follow, so the text is
    // not valid UTF-8. Read as ANSI, the byte is an e with an acute accent.
    ASSERT_EQ(other.Exec("UPDATE TesvalR60AstrandTests SET Supervisor = CAST(X'52656EE9' AS TEXT)"), SQLITE_OK);
    EXPECT_EQ(LoadAll().front().Supervisor, "Ren\u00E9");
}


// ---- ramp tests ----

class RampTableTest : public TestTableTest<RampKind> {};

TEST_F(RampTableTest, TestsLinkToTheProtocolOfTheirProtocolId) {
    CIxoRampProtocol unlisted;
    unlisted.SetID(4);
    struct Case { const char* name; CIxoRampProtocol* protocol; const char* storedId; CIxoRampProtocol* loaded; };
    const Case cases[] = {
        {"a", &protocols.back(), "3", &protocols.back()},
        {"b", &unlisted, "4", nullptr},
        {"c", nullptr, "NULL", nullptr},
    };
    for (const auto& c : cases) {
        auto test = NewTest(c.name);
        test.SetProtocol(c.protocol);
        // An unlisted protocol is stored by its ID all the same; it is the load that finds no
        // entry for 4 and leaves the pointer null.
        ASSERT_TRUE(ctrl->InsertTest(test, true));
        // quote() turns NULL into the text NULL, so a missing ID can be compared like the others.
        EXPECT_EQ(t.Text(Sql("SELECT quote(ProtocolID)", test.ID)), c.storedId);
    }
    auto loaded = LoadAll();
    ASSERT_EQ(loaded.size(), 3u);
    auto it = loaded.begin();
    // The names a, b, c are in sorted order, so the loaded list runs in step with the cases.
    for (const auto& c : cases) EXPECT_EQ((it++)->Protocol, c.loaded) << c.name;
}

TEST_F(RampTableTest, UpdateRewritesOnlyTheMaximalHeartRate) {
    auto test = NewTest();
    ASSERT_TRUE(ctrl->InsertTest(test, true));
    // A sample of the other columns as text, to be compared after the update.
    const std::string before = t.Text(Sql("SELECT quote(Name) || quote(Power1) || quote(Rate3) || quote(Misc)", test.ID));

    auto changed = test;
    changed.SetMaxHeartRate(185);
    // Name and power change in the record too, and must not reach the table.
    changed.SetName("Changed");
    changed.SetPower1(10);
    ASSERT_TRUE(ctrl->Update(changed));
    EXPECT_EQ(t.Int(Sql("SELECT MaxHeartRate", test.ID)), 185);
    EXPECT_EQ(t.Text(Sql("SELECT quote(Name) || quote(Power1) || quote(Rate3) || quote(Misc)", test.ID)), before);

    changed.SetID(99);  // not stored: nothing to change
    // An update that matches no row counts as success, and the count shows that none was added.
    EXPECT_TRUE(ctrl->Update(changed));
    EXPECT_EQ(ctrl->CountTests(), 1);
}

}  // namespace
