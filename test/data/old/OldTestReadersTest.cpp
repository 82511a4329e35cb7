/*
 * Builds old test tables in memory, runs them through the importers and compares the tests that
 * come out. Blobs are set into rows, MakeOldTable wraps the rows, and the importers fill a list
 * owned by the caller. Several checks are tables of cases where a template instance for one kind
 * stands as a function pointer, so that one loop serves several kinds. Two results are kept apart:
 * the returned bool tells whether the table could be read, and the optional list of row numbers
 * names the tests left out as damaged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>

#include "base/DateTime.h"
#include "data/IxoPerson.h"
#include "data/IxoProtocols.h"
#include "data/IxoTestDataCtrl.h"
#include "data/anaerobic/IxoTesvalZorqTestDataCtrl.h"
#include "data/anaerobic/IxoTesvalZorqTestSettingsDataCtrl.h"
#include "data/old/OldBlobs.h"
#include "support/FakeOldTableReader.h"
#include "support/OldTestRows.h"

namespace {

using namespace old_rows;

// The person's old ID is "10" and the one protocol's is "07"; rows with other IDs do not match
// them. Imported tests point at these very objects, so the objects have to outlive the tests read.
class OldTestReaders : public ::testing::Test {
protected:
    OldTestReaders() {
        person.SetOldID("10");
        protocols.emplace_back().SetOldID("07");
    }
    // Passes no list for damaged rows, so a test that needs their numbers calls ImportOldTests
    // itself. The result is false when a needed field is missing, and the list is then left as it
    // was.
    template <class R>
    bool Read(const OldTable& table, std::list<R>& tests) {
        return CaIxoTestDataCtrl<R>::ImportOldTests(table, person, protocols, tests);
    }
    CIxoPerson person;
    std::list<CIxoCustomProtocol> protocols;
};

struct Lists {
    std::vector<int> seconds;
    bool borgOn = false;
    std::vector<int32_t> ratings;
    std::vector<int32_t> workloads;
};

// Reads the table as kind R and reduces its one test to Lists. It is a free function with its own
// person and protocol, so that the instances for all kinds share one plain signature and fit the
// function pointer in the case table.
template <class R>
Lists ReadLists(const OldTable& table) {
    CIxoPerson person;
    person.SetOldID("10");
    std::list<CIxoCustomProtocol> protocols(1);
    protocols.front().SetOldID("07");
    std::list<R> tests;
    EXPECT_TRUE(CaIxoTestDataCtrl<R>::ImportOldTests(table, person, protocols, tests));
    // front() of an empty list is undefined, so a wrong number of tests is reported and empty
    // Lists go back. ASSERT macros do not fit here, since they return without a value.
    if (tests.size() != 1) {
        ADD_FAILURE() << tests.size() << " tests read";
        return {};
    }
    Lists lists;
    for (const auto& sample : tests.front().Data) lists.seconds.push_back(sample.Second);
    lists.borgOn = tests.front().BorgOn;
    lists.ratings = tests.front().BorgScale;
    lists.workloads = tests.front().WorkloadInfo;
    return lists;
}

// The blob starts with the last second and the imported list with the first, so expectations are
// turned round: {3, 2, 1} becomes {1, 2, 3}.
std::vector<int> OldestFirst(std::vector<int> seconds) { return {seconds.rbegin(), seconds.rend()}; }

TEST(OldTestBlobs, SamplesBorgRatingsAndWorkloadsAsTheKindHoldsThem) {
    struct Case {
        const char* what;
        Lists (*read)(const OldTable&);
        OldBlob data, borg, workloads;
        Lists expected;
    };
    // Reading stops at second 0, so {5, 4, 3, 2, 1, 0, 9} gives 0 to 5 and drops the 9. A sample
    // takes 20 bytes, so 19 give none. The ratings kept fit one per 60 samples: 150 samples keep 2
    // of 3, 180 keep 3, and no samples keep none although the flag stays on. Workloads are cut to
    // the number of samples, 4 values for 3 samples giving 50, 60, 70, and unlike the samples they
    // are not reversed. An incomplete value at the blob's end is dropped.
    const std::vector<Case> cases{
        {"seconds 5 to 0, then more bytes",
         ReadLists<CIxoAstrand>,
         Samples({5, 4, 3, 2, 1, 0, 9}, 7),
         {},
         {},
         {{0, 1, 2, 3, 4, 5}, false, {}, {}}},
        {"first sample of second 0", ReadLists<CIxoWHO>, Samples({0, 7, 8}), {}, {}, {{0}, false, {}, {}}},
        {"empty DataFile", ReadLists<CIxoYMCA>, {}, Borg(1, {13}), {}, {{}, true, {}, {}}},
        {"half a sample", ReadLists<CIxoPWC>, OldBlob(19, 1), {}, {}, {{}, false, {}, {}}},
        {"Borg flag 1 with 150 samples",
         ReadLists<CIxoWHO>,
         Samples(Countdown(150)),
         Borg(1, {11, 12, 13}),
         {},
         {OldestFirst(Countdown(150)), true, {11, 12}, {}}},
        {"Borg flag 0",
         ReadLists<CIxoPWC>,
         Samples(Countdown(150)),
         Borg(0, {11, 12}),
         {},
         {OldestFirst(Countdown(150)), false, {}, {}}},
        {"Åstrand ratings reversed",
         ReadLists<CIxoAstrand>,
         Samples(Countdown(120)),
         Borg(1, {11, 13}),
         {},
         {OldestFirst(Countdown(120)), true, {13, 11}, {}}},
        {"manual ratings in blob order",
         ReadLists<CIxoManual>,
         Samples(Countdown(125)),
         Borg(1, {12, 14}),
         {},
         {OldestFirst(Countdown(125)), true, {12, 14}, {}}},
        {"PWC ratings in blob order",
         ReadLists<CIxoPWC>,
         Samples(Countdown(180)),
         Borg(1, {11, 13, 15}),
         {},
         {OldestFirst(Countdown(180)), true, {11, 13, 15}, {}}},
        {"BorgScale cut short",
         ReadLists<CIxoCustom>,
         Samples(Countdown(180)),
         Borg(1, {11, 13}, 3),
         {},
         {OldestFirst(Countdown(180)), true, {11, 13}, {}}},
        {"WorkloadInfo one per sample",
         ReadLists<CIxoManual>,
         Samples({3, 2, 1}),
         {},
         Int32s({50, 60, 70, 80}),
         {{1, 2, 3}, false, {}, {50, 60, 70}}},
        {"WorkloadInfo cut short",
         ReadLists<CIxoAstrand>,
         Samples({3, 2, 1}),
         {},
         Int32s({50}, 2),
         {{1, 2, 3}, false, {}, {50}}},
        {"no WorkloadInfo for WHO",
         ReadLists<CIxoWHO>,
         Samples({2, 1}),
         {},
         Int32s({50, 60}),
         {{1, 2}, false, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Lists got = c.read(MakeOldTable("T", {TestRow("10", c.data, c.borg, c.workloads)}));
        EXPECT_EQ(got.seconds, c.expected.seconds);
        EXPECT_EQ(got.borgOn, c.expected.borgOn);
        EXPECT_EQ(got.ratings, c.expected.ratings);
        EXPECT_EQ(got.workloads, c.expected.workloads);
    }
}

// A record's seconds fall in the blob from the test's last second; what a
// damaged byte or pointer makes of them does not. Gaps are records too.
TEST(OldTestBlobs, SamplesCheckOutWhenTheirSecondsFallWithinATest) {
    struct Case {
        const char* what;
        OldBlob data;
        bool checksOut;
    };
    // The seconds must fall strictly and lie within 0 to 86400, a day: 86400 passes, 86401 does
    // not, and 2 after 2 fails. Steps need not be 1, as 540, 360, 180 shows, nor must second 0 be
    // there. Twenty zero bytes are one sample of second 0 and pass, yet 143, which are seven
    // samples and 3 bytes over, fail; so the check gets the blob beside the samples read from it.
    const std::vector<Case> cases{
        {"seconds 5 to 0, then more bytes", Samples({5, 4, 3, 2, 1, 0, 9}, 3), true},
        {"typed minutes of a guided test", Samples({180, 120, 60, 0}), true},
        {"stage ends of an older test, no second 0", Samples({540, 360, 180}), true},
        {"one sample of second 0", Samples({0}), true},
        {"first sample of second 0, then more samples", Samples({0, 7, 8}), true},
        {"a single sample of zeros", OldBlob(20, 0), true},
        {"empty", {}, true},
        {"a second never recorded among them", Samples({5, 4, 3, 2, 1, 20224, 9}), false},
        {"a second twice", Samples({3, 2, 2, 1, 0}), false},
        {"seconds rising in the blob", Samples({1, 2, 0}), false},
        {"a negative second", Samples({3, -2, 0}), false},
        {"a last second beyond a day", Samples({86401, 1, 0}), false},
        {"the last second of a long test", Samples({86400, 1, 0}), true},
        {"zeros where seven samples should be", OldBlob(143, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OldBlobs::SamplesCheckOut(c.data, OldBlobs::Samples(c.data)), c.checksOut) << c.what;
}

// Tests whose samples do not check out, or whose lists the blob file lost
// beside readable samples, are left out and named by their rows; samples lost
// with the blob file leave the test to be imported without them.
TEST_F(OldTestReaders, ATestWhoseDataDoNotCheckOutIsLeftOutAndNamedByItsRow) {
    // Borg and workloads come as OldValue, since a lost blob is a value of another type than
    // bytes. They are written over TestRow's empty ones by field name.
    const auto row = [](const OldBlob& data, OldValue borg, OldValue workloads, double created) {
        OldRow r = TestRow("10", data, {}, {}, "07", created);
        for (auto& [field, value] : r) {
            if (field == "BorgScale") value = borg;
            if (field == "WorkloadInfo") value = workloads;
        }
        return r;
    };
    // Each row is created as many days after kCreated as its number, which later tells the
    // imported tests apart. Row 1 jumps from 2 to 700, row 2 lost its workloads, row 3 its
    // ratings, and row 4 is three samples of zeros. Row 5 goes from 3 to 0, a gap but still
    // falling, so it is read.
    std::vector<OldRow> rows{
        row(Samples({2, 1, 0}), OldBlob{}, OldBlob{}, kCreated),
        row(Samples({2, 700, 0}), OldBlob{}, OldBlob{}, kCreated + 1),
        row(Samples({2, 1, 0}), OldBlob{}, OldLostBlob{}, kCreated + 2),
        row(Samples({2, 1, 0}), OldLostBlob{}, OldBlob{}, kCreated + 3),
        row(OldBlob(60, 0), OldBlob{}, OldBlob{}, kCreated + 4),
        row(Samples({3, 0}), OldBlob{}, OldBlob{}, kCreated + 5),
    };
    // Row 6 has lost all three blobs. With no samples left, the lost ratings and workloads do not
    // make it damaged, whereas in rows 2 and 3 one lost list beside good samples does.
    OldRow lostSamples = row({}, OldLostBlob{}, OldLostBlob{}, kCreated + 6);
    for (auto& [field, value] : lostSamples)
        if (field == "DataFile") value = OldLostBlob{};
    rows.push_back(lostSamples);
    const OldTable table = MakeOldTable("AstraR30", rows);

    std::list<CIxoAstrand> astrand;
    std::vector<int> damaged;
    ASSERT_TRUE(CaIxoTestDataCtrl<CIxoAstrand>::ImportOldTests(table, person, protocols, astrand, &damaged));
    EXPECT_EQ(damaged, (std::vector<int>{1, 2, 3, 4}));
    std::vector<long> imported;  // by the day added to their time
    // Created is a double counting days, so the difference is rounded: adding 5 to a date with a
    // time of day and taking the date off again need not give exactly 5.
    for (const CIxoAstrand& a : astrand) imported.push_back(std::lround(a.Created - kCreated));
    EXPECT_EQ(imported, (std::vector<long>{0, 5, 6}));
    EXPECT_TRUE(astrand.back().Data.empty());

    // A WHO table has no WorkloadInfo to lose: a lost one there is not asked about.
    std::list<CIxoWHO> who;
    damaged.clear();
    ASSERT_TRUE(CaIxoTestDataCtrl<CIxoWHO>::ImportOldTests(table, person, protocols, who, &damaged));
    // Row 2, damaged above by its lost WorkloadInfo alone, is missing here; row 3 stays, as WHO
    // does read ratings.
    EXPECT_EQ(damaged, (std::vector<int>{1, 3, 4}));
}

// How a kind reads a table of one test of person "10": the test, if it was not
// left out, and the rows left out as damaged.
struct OneTestRead {
    size_t tests = 0;
    std::vector<int> damagedRows;
    std::vector<TestParams::TestData> data;
    std::vector<int32_t> workloads;
};

template <class R>
OneTestRead ReadOneTest(const OldTable& table) {
    CIxoPerson person;
    person.SetOldID("10");
    // Empty, so this does not serve CIxoCustom, whose tests are left out when their old protocol
    // is not found.
    std::list<CIxoCustomProtocol> protocols;
    std::list<R> tests;
    OneTestRead read;
    EXPECT_TRUE(CaIxoTestDataCtrl<R>::ImportOldTests(table, person, protocols, tests, &read.damagedRows));
    read.tests = tests.size();
    if (!tests.empty()) {
        read.data = tests.front().Data;
        read.workloads = tests.front().WorkloadInfo;
    }
    return read;
}

// A sample or workload no ergometer, belt or brake gives, or a date no old test
// was recorded on, came from damaged bytes: the test is left out and named by
// its row. A value at the limits is read as it is, never clamped.
TEST(OldTestValues, ATestHoldingAValueNoErgometerGivesIsLeftOutAndNamedByItsRow) {
    // Second 1 with the values given, then second 0 with ordinary ones.
    const auto samples = [](int32_t heartRate, int32_t power, int32_t cadence) {
        OldBlob blob;
        // Ten numbers make two samples of five: second, heart rate, power, 0 and cadence. The last
        // five, 0, 100, 50, 0, 60, are second 0.
        for (int32_t v : {1, heartRate, power, 0, cadence, 0, 100, 50, 0, 60}) PutInt32(blob, v);
        return blob;
    };
    const OldBlob ordinary = samples(100, 50, 60);
    const OldBlob workloads = Int32s({50, 50});
    struct Case {
        const char* what;
        OldValue data;
        OldBlob workloads;
        double created;
        bool damaged;
    };
    const OldBlob highest = samples(300, 5000, 300);
    // The limits belong to the range: 300, 5000 and 30000 pass, 301 and 5001 do not, nor do
    // negative values. Two samples take two workloads, so a third of -1 does no harm. Dates run
    // from the start of 1900 to the end of 2099, so 0.99 of a day added to the last date still
    // passes. The date counts even where the samples are lost, though lost samples alone are no
    // damage.
    const Case cases[] = {
        {"the highest values of each", highest, Int32s({30000, 0}), kCreated, false},
        {"a heart rate above 300", samples(301, 50, 60), workloads, kCreated, true},
        {"a negative heart rate", samples(-704642968, 50, 60), workloads, kCreated, true},
        {"a power above 5,000 W", samples(100, 5001, 60), workloads, kCreated, true},
        {"a negative power", samples(100, -1, 60), workloads, kCreated, true},
        {"a cadence above 300", samples(100, 50, 1946157116), workloads, kCreated, true},
        {"a negative cadence", samples(100, 50, -1), workloads, kCreated, true},
        {"a workload above 30,000", ordinary, Int32s({738197554, 50}), kCreated, true},
        {"a negative workload", ordinary, Int32s({50, -1969815502}), kCreated, true},
        {"a workload beyond the samples, which is not read", ordinary, Int32s({50, 50, -1}), kCreated, false},
        {"the first day of 1900", ordinary, workloads, DateTime::EncodeDate(1900, 1, 1), false},
        {"the last day of 1899", ordinary, workloads, DateTime::EncodeDate(1899, 12, 31), true},
        {"the last evening of 2099", ordinary, workloads, DateTime::EncodeDate(2099, 12, 31) + 0.99, false},
        {"the year 3029", ordinary, workloads, 412659.66, true},
        {"the year 3029, the samples lost", OldLostBlob{}, workloads, 412659.66, true},
        {"the samples lost", OldLostBlob{}, workloads, kCreated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OldRow row = TestRow("10", {}, {}, c.workloads, "07", c.created);
        for (auto& [field, value] : row)
            if (field == "DataFile") value = c.data;
        const OldTable table = MakeOldTable("T", {row});
        for (const auto read : {&ReadOneTest<CIxoAstrand>, &ReadOneTest<CIxoManual>}) {
            const OneTestRead got = read(table);
            EXPECT_EQ(got.tests, c.damaged ? 0u : 1u);
            EXPECT_EQ(got.damagedRows, c.damaged ? std::vector<int>{0} : std::vector<int>{});
        }
    }
    const OneTestRead atTheLimits =
        ReadOneTest<CIxoAstrand>(MakeOldTable("T", {TestRow("10", highest, {}, Int32s({30000, 0}))}));
    ASSERT_EQ(atTheLimits.data.size(), 2u);
    // Index 1 holds second 1, the blob's first sample, because the list starts at second 0.
    EXPECT_EQ(atTheLimits.data[1], (TestParams::TestData{1, 300, 5000, 0, 300}));
    EXPECT_EQ(atTheLimits.workloads, (std::vector<int32_t>{30000, 0}));
}

TEST_F(OldTestReaders, ReadTheSharedAndEachKindsFieldsOfThePersonsRowsOnly) {
    // Three rows, the middle one for person "11": two tests are expected, in the order of the
    // rows. The same table serves all six kinds below, each taking its own fields from it.
    const OldTable table =
        MakeOldTable("T", {TestRow("10", Samples({1, 0}), {}, {}), TestRow("11", {}, {}, {}),
                           TestRow("10", {}, {}, {}, "07", kCreated + 1)});
    std::list<CIxoAstrand> astrand;
    ASSERT_TRUE(Read(table, astrand));
    ASSERT_EQ(astrand.size(), 2u);
    const CIxoAstrand& a = astrand.front();
    EXPECT_EQ(a.Person, &person);
    EXPECT_EQ(a.OldID, "10");
    EXPECT_DOUBLE_EQ(a.Created, kCreated);
    EXPECT_EQ(a.Name, "14.3.2003 10:25:00");
    EXPECT_EQ(a.Supervisor, "Sue");
    EXPECT_EQ(a.AdditionalInfo, "info");
    EXPECT_DOUBLE_EQ(a.PersonWeight, 72.0);
    EXPECT_EQ(a.MaxHeartRate, 190);
    EXPECT_EQ(a.ID, -1);
    EXPECT_EQ(a.Data[1].HeartRate, 101);
    EXPECT_EQ(a.Data[1].Power, 10);
    EXPECT_EQ(a.Data[1].Rpm, 60);
    EXPECT_EQ(std::make_tuple(a.Workload, a.AcceptedHr, a.Recorded, a.Misc), std::make_tuple(600, 140, 1, 0));
    EXPECT_DOUBLE_EQ(astrand.back().Created, kCreated + 1);

    std::list<CIxoWHO> who;
    ASSERT_TRUE(Read(table, who));
    const CIxoWHO& w = who.front();
    EXPECT_EQ(std::make_tuple(w.Power1, w.Power2, w.Power3, w.Rate1, w.Rate2, w.Rate3, w.Recorded),
              std::make_tuple(50.0f, 100.0f, 150.0f, 110, 125, 150, 1));
    std::list<CIxoYMCA> ymca;
    ASSERT_TRUE(Read(table, ymca));
    const CIxoYMCA& y = ymca.front();
    EXPECT_EQ(std::make_tuple(y.Passed3, y.Workload2, y.Workload3, y.Rate1, y.Rate3, y.Recorded),
              std::make_tuple(true, 450.0f, 600.0f, 110, 150, 1));
    std::list<CIxoPWC> pwc;
    ASSERT_TRUE(Read(table, pwc));
    const CIxoPWC& p = pwc.front();
    EXPECT_EQ(std::make_tuple(p.HRLimit, p.StartWatt, p.IncreaseWatt, p.TimePeriod, p.Misc, p.Recorded),
              std::make_tuple(170, 25, 25, 120, 1, 0));
    std::list<CIxoManual> manual;
    ASSERT_TRUE(Read(table, manual));
    const CIxoManual& m = manual.front();
    EXPECT_EQ(std::make_tuple(m.Distance, m.KCal, m.Mode, m.Misc, m.Recorded),
              std::make_tuple(3000, 210, 2, 1, 0));
    std::list<CIxoCustom> custom;
    ASSERT_TRUE(Read(table, custom));
    const CIxoCustom& c = custom.front();
    EXPECT_EQ(std::make_tuple(c.KCal, c.Recorded, c.Misc), std::make_tuple(210, 1, 0));
    // The row's "07" finds the protocol in the caller's list, and the test points into that list;
    // a std::list keeps the address valid while other protocols are added.
    EXPECT_EQ(c.Protocol, &protocols.front());
}

TEST_F(OldTestReaders, ACustomTestOfNoOldProtocolIsLeftOutAndTheNextRead) {
    // Protocol IDs are matched as text, so "7" is not "07", and the empty ID finds no protocol
    // either. Both rows are passed over, and the import goes on to the third and returns true.
    const OldTable table = MakeOldTable(
        "CustomR30", {TestRow("10", Samples({0}), {}, {}, "7"), TestRow("10", Samples({0}), {}, {}, ""),
                      TestRow("10", Samples({0}), {}, {}, "07", kCreated + 1)});
    std::list<CIxoCustom> custom;
    ASSERT_TRUE(Read(table, custom));
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_DOUBLE_EQ(custom.front().Created, kCreated + 1);
}

TEST_F(OldTestReaders, AMissingFieldReadsNothingAndAMissingWorkloadInfoReadsEmpty) {
    // The pop_back below relies on TestRow putting WorkloadInfo last.
    OldRow row = TestRow("10", Samples({2, 1}), {}, Int32s({5, 6}));
    row.pop_back();  // WorkloadInfo, which tables of older versions lack
    std::list<CIxoManual> manual;
    ASSERT_TRUE(Read(MakeOldTable("ManR30", {row}), manual));
    ASSERT_EQ(manual.size(), 1u);
    EXPECT_TRUE(manual.front().WorkloadInfo.empty());
    EXPECT_EQ(manual.front().Data.size(), 2u);

    OldRow noRate = TestRow("10", {}, {}, {});
    // Takes out a field that Åstrand tests need, by name, so that its place in the row does not
    // matter.
    std::erase_if(noRate, [](const auto& field) { return field.first == "Rate"; });
    // Starts with one test, so that a list cleared or added to by the failed import would show.
    std::list<CIxoAstrand> astrand(1);
    const OldTable withoutRate = MakeOldTable("AstraR30", {noRate, noRate});
    EXPECT_FALSE(Read(withoutRate, astrand));
    EXPECT_EQ(astrand.size(), 1u);
    // Old IDs are compared as text: "010" has no row, so no field is asked for.
    person.SetOldID("010");
    EXPECT_TRUE(Read(withoutRate, astrand));
    EXPECT_EQ(astrand.size(), 1u);
}

TEST_F(OldTestReaders, AnaerobicTestsReadTheirLogsInTheSingleBoutForm) {
    std::list<CIxoTesvalZorqTest> tests;
    // The flywheel log is made of 4-byte numbers, and the 2 bytes after 7 and -1 are dropped. The
    // heart rates are signed 2-byte numbers, low byte first: 01 00 is 1, FF FF is -1, and the
    // single 05 left over is dropped.
    const OldTable table =
        MakeOldTable("WatTable", {WatRow("10", Int32s({7, -1}, 2), {0x01, 0x00, 0xFF, 0xFF, 0x05}),
                                  WatRow("11", {}, {}), WatRow("10", {}, {})});
    ASSERT_TRUE(CIxoTesvalZorqTestDataCtrl::ImportParadoxTests(table, person, tests));
    ASSERT_EQ(tests.size(), 2u);
    const CIxoTesvalZorqTest& t = tests.front();
    EXPECT_EQ(t.FlyWheelLog, (std::vector<int32_t>{7, -1}));
    EXPECT_EQ(t.HeartRateLog, (std::vector<int32_t>{1, -1}));
    EXPECT_EQ(t.OldID, "3");
    EXPECT_DOUBLE_EQ(t.Created, kCreated);
    EXPECT_EQ(t.Name, "14.3.2003 10:25:00");
    EXPECT_EQ(std::make_tuple(t.BrakeWeight, t.PersonWeight, t.TestDuration),
              std::make_tuple(7500, 72000.0, 30));
    EXPECT_EQ(t.Protocol, nullptr);
    EXPECT_EQ(t.SamplingMagnets, 2692);
    EXPECT_TRUE(tests.back().FlyWheelLog.empty());
    EXPECT_TRUE(tests.back().HeartRateLog.empty());

    OldRow noDuration = WatRow("10", {}, {});
    // Index 7 has to stay the duration's place in WatRow; with a field added before it, another
    // one would be removed.
    noDuration.erase(noDuration.begin() + 7);
    EXPECT_FALSE(CIxoTesvalZorqTestDataCtrl::ImportParadoxTests(MakeOldTable("WatTable", {noDuration}),
                                                                person, tests));
    EXPECT_EQ(tests.size(), 2u);
}

TEST_F(OldTestReaders, AnaerobicSettingsTakeTheLastRowAndThePersonsWeight) {
    // A thousand times the 72.5 expected below, so the settings hold the person's weight divided
    // by 1000.
    person.SetWeight(72500);
    const OldTable table = MakeOldTable("TestSet", {{{"PersonID", std::string("10")},
                                                     {"SeatHeight", int64_t{5}},
                                                     {"TestDuration", int64_t{20}},
                                                     {"BrakeWeight", int64_t{900}}},
                                                    {{"PersonID", std::string("10")},
                                                     {"SeatHeight", int64_t{6}},
                                                     {"TestDuration", int64_t{30}},
                                                     {"BrakeWeight", int64_t{900}}}});
    CIxoTesvalZorqTestSettings settings;
    ASSERT_TRUE(CIxoTesvalZorqTestSettingsDataCtrl::ImportParadoxSettings(table, person, settings));
    EXPECT_EQ(settings.Person, &person);
    // 6 and 30 come from the second row. Its BrakeWeight of 900 is not taken over, as 0 is
    // expected, and StartFoot is 1 although the table has no such field.
    EXPECT_EQ(
        std::make_tuple(settings.SeatHeight, settings.TestTime, settings.BrakeWeight, settings.StartFoot),
        std::make_tuple(6, 30, 0, 1));
    EXPECT_DOUBLE_EQ(settings.PersonWeight, 72.5);

    // A person without a row is no failure: the import returns true and leaves Person unset, which
    // is how a caller can tell.
    CIxoPerson other;
    other.SetOldID("11");
    CIxoTesvalZorqTestSettings none;
    ASSERT_TRUE(CIxoTesvalZorqTestSettingsDataCtrl::ImportParadoxSettings(table, other, none));
    EXPECT_EQ(none.Person, nullptr);
}

}  // namespace
