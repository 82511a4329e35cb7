/*
 * Builds known databases and reduces them to text that can be compared. SyncFixture opens a and b,
 * and FillWithEveryKind stores a fixed set of records through a manager's own Add calls. Contents
 * reads a manager back and turns its records into lines that leave out database IDs, so two
 * databases with the same records give equal lines even where their IDs differ. RowCounts goes
 * past the managers to the SQLite handle and counts plain rows per table, which also shows rows
 * that Contents has no line for.
 */
#pragma once
// Two data managers over two temporary files, a way to fill one with records
// of every kind, and a description of a database's contents by the rules
// that make two records of two databases the same record.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

namespace sync_fixture {

using Samples = std::vector<TestParams::TestData>;

// A time is a day number plus a fraction of a day, so Day(3) is 3 March 2024 at 10:00 and Day(3,
// 12) lies half a day after that date's midnight. Dividing by 24.0 keeps the fraction; an integer
// division would drop it.
inline double Day(int day, int hour = 10) { return DateTime::EncodeDate(2024, 3, day) + hour / 24.0; }

// Each value is followed by a comma, the last one too: {11, 13} gives "11,13," and an empty vector
// gives "". Floating point values print with the stream's default six significant digits, so
// smaller differences do not show.
template <class T>
std::string Join(const std::vector<T>& values) {
    std::ostringstream out;
    for (const T& v : values) out << v << ',';
    return out.str();
}

// A sample with Second 1, HeartRate 90, Power 100, Force 0 and Rpm 60 becomes "1/90/100/0/60".
inline std::string Describe(const TestParams::TestData& d) {
    std::ostringstream out;
    out << d.Second << '/' << d.HeartRate << '/' << d.Power << '/' << d.Force << '/' << d.Rpm;
    return out.str();
}

// Identifies a person by group name, names, sex and date of birth instead of by ID, since each
// database numbers its own rows. The same person in another group therefore has another key. A
// person without a group gets "?" in that place.
inline std::string PersonKey(const CIxoPerson& p) {
    return (p.Group ? p.Group->Name : std::string("?")) + "|" + p.LastName + "|" + p.FirstName + "|" + p.Sex + "|" +
           std::to_string(p.DateOfBirth);
}

// Every record of the database that a transfer carries, one line each, sorted.
class Contents {
public:
    // Does all the work at once: lines is a snapshot, and later changes to the manager need a new
    // Contents.
    explicit Contents(CIxoBDataManager& m) : m_(m) {
        // Steps enter by their number alone. Two custom protocols that differ just in the values
        // of equally many steps give the same line.
        for (const auto& p : m.CustomProtocols())
            Add("custom protocol " + p.Name + "|" + p.Creator + "|" + p.AdditionalInfo + "|" +
                std::to_string(p.Mode) + "|" + std::to_string(p.Created) + "|" + std::to_string(p.Steps.size()));
        for (const auto& p : m.RampProtocols())
            Add("ramp protocol " + p.Name + "|" + p.Creator + "|" + std::to_string(p.Created) + "|" +
                std::to_string(p.StepWorkload));
        for (const auto& p : m.ZorqProtocols())
            Add("anaerobic protocol " + p.Name + "|" + p.Creator + "|" + std::to_string(p.WorkTime) + "|" +
                Join(p.BrakeWeights));
        // Tags and signals are read for the whole database, not through their tests, so those
        // whose test does not exist get a line as well. They name their test by creation time and
        // table.
        std::vector<TestTag> tags;
        m.GetAllTags(tags);
        for (const auto& t : tags)
            Add("tag " + std::to_string(t.TestCreated) + "|" + t.TableName + "|" + std::to_string(t.Seconds) + "|" +
                t.Info);
        std::vector<TestSignal> signals;
        m.GetAllSignals(signals);
        for (const auto& s : signals)
            Add("signal " + std::to_string(s.TestCreated) + "|" + s.TableName + "|" + s.SignalName + "|" +
                Join(s.Data));
        // NextGroup takes no argument, so the manager itself keeps the position of the walk.
        // Collecting the pointers first finishes that walk before AddPerson calls back into the
        // manager.
        std::vector<CIxoGroup*> groups;
        for (CIxoGroup* g = m.FirstGroup(); g; g = m.NextGroup()) groups.push_back(g);
        for (CIxoGroup* g : groups) {
            Add("group " + g->Name + "|" + g->ContactLastName + "|" + g->ContactFirstName + "|" + g->AdditionalInfo);
            for (CIxoPerson& p : g->Members) AddPerson(p);
        }
        // Sorting removes the influence of storage order. Equal lines are kept, so a record that
        // was carried over twice shows up as an extra line.
        std::sort(lines.begin(), lines.end());
    }

    std::vector<std::string> lines;

private:
    void Add(std::string line) { lines.push_back(std::move(line)); }

    void AddPerson(CIxoPerson& p) {
        Add("person " + PersonKey(p));
        CIxoTestSettings settings(&p);
        // A person without stored settings gets no settings line, which keeps that case apart from
        // settings that hold zeros.
        if (m_.GetTestSettings(&settings)) {
            // RampProtocolID is valid within one database only, so the line carries the protocol's
            // name, or "-" when no ramp protocol has that ID.
            const auto* ramp = FindRamp(settings.RampProtocolID);
            Add("settings " + PersonKey(p) + "|" + std::to_string(settings.SeatHeight) + "|" +
                std::to_string(settings.RPM) + "|" + (ramp ? ramp->Name : "-"));
        }
        CIxoTesvalZorqTestSettings anaerobic(&p);
        if (m_.GetZorqTestSettings(anaerobic))
            Add("anaerobic settings " + PersonKey(p) + "|" + std::to_string(anaerobic.SeatHeight) + "|" +
                std::to_string(anaerobic.BrakeWeight) + "|" + std::to_string(anaerobic.StartFoot));
        // Each call pairs the getter of one kind with the loader of the same kind; AddKind deduces
        // the test class from both, so a mismatched pair does not compile.
        AddKind(p, "Astrand", &CIxoBDataManager::GetAstrandTests, &CIxoBDataManager::LoadAstrandTestData);
        AddKind(p, "WHO", &CIxoBDataManager::GetWHOTests, &CIxoBDataManager::LoadWHOTestData);
        AddKind(p, "YMCA", &CIxoBDataManager::GetYMCATests, &CIxoBDataManager::LoadYMCATestData);
        AddKind(p, "PWC", &CIxoBDataManager::GetPWCTests, &CIxoBDataManager::LoadPWCTestData);
        AddKind(p, "Manual", &CIxoBDataManager::GetManualTests, &CIxoBDataManager::LoadManualTestData);
        AddKind(p, "Custom", &CIxoBDataManager::GetCustomTests, &CIxoBDataManager::LoadCustomTestData);
        AddKind(p, "Ramp", &CIxoBDataManager::GetRampTests, &CIxoBDataManager::LoadRampTestData);
        // The loop variable is a copy, and the bouts are loaded into that copy before Bouts() is
        // read. The manager's own list element is not the one handed to the loader.
        for (CIxoTesvalZorqTest test : m_.GetZorqTests(&p)) {
            m_.LoadZorqBouts(test);
            std::string line = "anaerobic " + TestKey(p, test) + "|" + (test.Protocol ? test.Protocol->Name : "-");
            for (const auto& bout : test.Bouts())
                line += "|bout " + std::to_string(bout.ExecuteNumber) + ":" + Join(bout.FlyWheelLog) + ":" +
                        Join(bout.HeartRateLog);
            Add(line);
        }
    }

    const CIxoRampProtocol* FindRamp(int id) {
        for (const auto& p : m_.RampProtocols())
            if (p.ID == id) return &p;
        return nullptr;
    }

    // The creation time is written with six decimals of a day, about 0.09 seconds, so two tests of
    // a person closer together than that can share a key.
    static std::string TestKey(const CIxoPerson& p, const CIxoBaseTest& t) {
        return PersonKey(p) + "|" + std::to_string(t.Created) + "|" + t.Supervisor + "|" + t.AdditionalInfo;
    }

    // Takes the getter and loader as member pointers so that one body serves the seven kinds with
    // plain samples. As with the anaerobic tests, samples are loaded into a copy of the list
    // element.
    template <class R>
    void AddKind(CIxoPerson& p, const char* kind, std::list<R>& (CIxoBDataManager::*list)(CIxoPerson*),
                 bool (CIxoBDataManager::*load)(R&)) {
        for (R test : (m_.*list)(&p)) {
            (m_.*load)(test);
            std::string line = std::string(kind) + " " + TestKey(p, test) + "|" + test.Name + "|";
            for (const auto& d : test.Data) line += Describe(d) + ",";
            line += "|" + Join(test.BorgScale);
            // Decided at compile time for each test class: one without a Protocol member skips the
            // branch and its line ends after the Borg values, while a test whose Protocol is null
            // ends in "-".
            if constexpr (requires { test.Protocol; })
                line += std::string("|") + (test.Protocol ? test.Protocol->Name : "-");
            Add(line);
        }
    }

    CIxoBDataManager& m_;
};

// Rows of every table of the file.
inline std::map<std::string, long long> RowCounts(sqlite3* db) {
    std::map<std::string, long long> counts;
    // If the statement cannot be prepared, st stays null, the first step does not return a row and
    // the result is an empty map.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr);
    // Names are copied out because SQLite's column text is valid just until the next step. The
    // listing is finalized before the counting queries start.
    std::vector<std::string> tables;
    while (sqlite3_step(st) == SQLITE_ROW) tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const auto& t : tables) counts[t] = QueryInt(db, "SELECT COUNT(*) FROM \"" + t + "\"");
    return counts;
}

class SyncFixture : public ::testing::Test {
protected:
    // Texts are loaded before the databases are opened. When loading fails, the assertion leaves
    // SetUp with a and b still null, and GoogleTest does not run the test body.
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        a = Open("a.s3db");
        b = Open("b.s3db");
    }
    // Opening by file name lets a test reopen a file or add a third database in the same
    // directory.
    std::unique_ptr<CIxoBDataManager> Open(const std::string& name) {
        return std::make_unique<CIxoBDataManager>(OpenDatabase(dir.File(name), prompts));
    }
    static sqlite3* Db(CIxoBDataManager& m) { return m.GetDatabase()->GetHandle(); }

    // The returned pointer is the manager's group, not the local g, which ends with this call.
    static CIxoGroup* AddGroup(CIxoBDataManager& m, const std::string& name) {
        CIxoGroup g;
        g.SetName(name);
        g.SetContactLastName("Coach");
        return m.AddGroup(g);
    }
    // The date of birth is the same for all persons made here, so their keys differ by group,
    // names or sex.
    static CIxoPerson* AddPerson(CIxoBDataManager& m, CIxoGroup* group, const std::string& last,
                                 const std::string& first = "Eva", const std::string& sex = "F") {
        CIxoPerson p(group);
        p.SetLastName(last);
        p.SetFirstName(first);
        p.SetSex(sex);
        p.SetDateOfBirth(DateTime::EncodeDate(1990, 5, 17));
        return m.AddPerson(p);
    }
    // Nothing is stored yet: the caller passes the result to the Add call of its kind. Samples and
    // Borg values are the same for each test, so the creation time, person and supervisor tell
    // tests of one kind apart.
    template <class R>
    static R NewTest(CIxoPerson* person, double created, const std::string& supervisor = "Sue") {
        R test(person);
        test.SetCreated(created);
        test.SetSupervisor(supervisor);
        test.SetName("test");
        test.SetData(Samples{{1, 90, 100, 0, 60}, {2, 95, 110, 0, 61}, {0, 80, 0, 0, 0}});
        test.SetBorgScale({11, 13});
        return test;
    }
    static CIxoAstrand* AddAstrand(CIxoBDataManager& m, CIxoPerson* person, double created,
                                   const std::string& supervisor = "Sue") {
        CIxoAstrand test = NewTest<CIxoAstrand>(person, created, supervisor);
        EXPECT_TRUE(m.AddAstrandTest(&test, false));
        // Relies on a new test being the last in the person's list. The list is a std::list, so
        // the pointer survives further additions.
        return &m.GetAstrandTests(person).back();
    }

    // Protocols of three kinds, two groups, three persons, tests of all eight
    // kinds with samples, Borg values, tags, signals, bouts and settings.
    static void FillWithEveryKind(CIxoBDataManager& m) {
        // The order matters: protocols come first because tests and settings refer to them, then
        // groups, persons and tests. A failed ASSERT leaves just this function, so the caller
        // continues with a partly filled database.
        CIxoCustomProtocol custom;
        custom.SetName("Steps");
        custom.SetCreator("Coach");
        custom.SetCreated(Day(1));
        custom.Steps = {{60, 50}, {60, 100}};
        ASSERT_TRUE(m.AddCustomProtocol(custom));
        CIxoRampProtocol ramp;
        ramp.SetName("Ramp 25");
        ramp.SetCreated(Day(2));
        ramp.SetStepWorkload(25);
        ASSERT_TRUE(m.AddRampProtocol(ramp));
        CIxoTesvalZorqProtocol wingate;
        wingate.SetName("Wingate");
        wingate.SetWorkTime(30);
        wingate.BrakeWeights = {7.5, 8.0};
        // The stored protocol comes back from the call, and a nonzero ID shows that it got a row.
        ASSERT_NE(m.AddZorqProtocol(wingate).ID, 0);

        CIxoGroup* club = AddGroup(m, "Club");
        CIxoGroup* team = AddGroup(m, "Team");
        CIxoPerson* eva = AddPerson(m, club, "Lund");
        CIxoPerson* tom = AddPerson(m, club, "Berg", "Tom", "M");
        CIxoPerson* ann = AddPerson(m, team, "Kay", "Ann");

        const CIxoAstrand* astrand = AddAstrand(m, eva, Day(3));
        AddAstrand(m, tom, Day(4));
        AddAstrand(m, ann, Day(5));
        CIxoWHO who = NewTest<CIxoWHO>(eva, Day(6));
        EXPECT_TRUE(m.AddWHOTest(&who, false));
        CIxoYMCA ymca = NewTest<CIxoYMCA>(eva, Day(7));
        EXPECT_TRUE(m.AddYMCATest(&ymca, false));
        CIxoPWC pwc = NewTest<CIxoPWC>(eva, Day(8));
        EXPECT_TRUE(m.AddPWCTest(&pwc, false));
        CIxoManual manual = NewTest<CIxoManual>(eva, Day(9));
        EXPECT_TRUE(m.AddManualTest(&manual, false));
        CIxoCustom customTest = NewTest<CIxoCustom>(eva, Day(10));
        // Points at the manager's protocol, which was stored above, instead of at the local
        // variable custom.
        customTest.SetProtocol(&m.CustomProtocols().back());
        EXPECT_TRUE(m.AddCustomTest(&customTest, false));
        CIxoRamp rampTest = NewTest<CIxoRamp>(eva, Day(11));
        rampTest.SetProtocol(&m.RampProtocols().back());
        EXPECT_TRUE(m.AddRampTest(&rampTest, false));
        CIxoTesvalZorqTest zorq(eva);
        zorq.SetCreated(Day(12));
        zorq.SetSupervisor("Sue");
        zorq.Protocol = &m.ZorqProtocols().back();
        // The bouts differ slightly, with 100, 200, 300 and 150, 160 in the first and 101, 201,
        // 301 and 150, 161 in the second, so exchanged or mixed logs change the line in Contents.
        for (int i = 0; i < 2; ++i) {
            CIxoTesvalZorqBout bout;
            bout.ExecuteNumber = i;
            bout.FlyWheelLog = {100 + i, 200 + i, 300 + i};
            bout.HeartRateLog = {150, 160 + i};
            zorq.AddBout(bout);
        }
        EXPECT_NE(m.AddZorqTest(&zorq), nullptr);

        // The link to the Astrand test is its creation time together with the table name; no test
        // ID is involved.
        m.AddTag({0, astrand->Created, "TesvalR60AstrandTests", 30, "Start"});
        m.AddSignal({0, astrand->Created, "TesvalR60AstrandTests", {1.5, 2.5}, "Lactate"});
        // Attachments whose test is in neither database travel too.
        m.AddTag({0, Day(20), "TesvalR60WHOTests", 5, "Orphan"});
        m.AddSignal({0, Day(20), "TesvalR60WHOTests", {3.0}, "Orphan"});

        CIxoTestSettings settings(eva);
        settings.SetSeatHeight(40);
        settings.SetRPM(70);
        // This ID belongs to m's database. Contents turns it back into "Ramp 25".
        settings.SetRampProtocolID(m.RampProtocols().back().ID);
        EXPECT_TRUE(m.AddTestSettings(&settings));
        CIxoTesvalZorqTestSettings anaerobic(eva);
        anaerobic.SeatHeight = 42;
        anaerobic.BrakeWeight = 7500;  // another program's value, which no window here edits
        anaerobic.StartFoot = 0;
        EXPECT_TRUE(m.AddZorqTestSettings(&anaerobic));
    }

    // Members are destroyed in reverse order, so both managers go before the prompts they were
    // opened with and before the directory that holds their files.
    TempDir dir;
    RecordingPrompts prompts;
    std::unique_ptr<CIxoBDataManager> a, b;
};

}  // namespace sync_fixture
