// Readers of the old database's anaerobic tests and their settings.
#include <algorithm>
#include <utility>

#include "data/IxoPerson.h"
#include "data/anaerobic/IxoTesvalZorqTestDataCtrl.h"
#include "data/anaerobic/IxoTesvalZorqTestSettingsDataCtrl.h"
#include "data/old/OldBlobs.h"
#include "data/old/OldTable.h"
#include "data/old/OldTestDate.h"

namespace {

// Time stamps are counts the ergometer never gives below zero; only the markers
// -1 and -2 of a raw log and the -1 of a stored one are negative. Anything
// lower is a damaged record, and the analysis would read part of the bout.
bool PossibleOldFlywheelLog(const std::vector<int32_t>& log) {
    // A log of {-1, 0, 35, -2} passes and one holding -3 does not. An empty log passes too, so a
    // test without flywheel samples is still imported.
    return std::none_of(log.begin(), log.end(), [](int32_t entry) { return entry < -2; });
}

}  // namespace

// Tests and damaged row numbers gather in local lists and reach the caller only after the last row
// has been read, which is what makes a failure halfway leave both arguments untouched.
bool CIxoTesvalZorqTestDataCtrl::ImportParadoxTests(const OldTable& table, CIxoPerson& person,
                                                    std::list<CIxoTesvalZorqTest>& tests, std::vector<int>* damaged) {
    std::list<CIxoTesvalZorqTest> read;
    std::vector<int> damagedRows;
    try {
        for (int r : table.RowsWhere("PersonID", person.OldID)) {
            const double created = table.AsDateTime(r, "DateTime");
            std::vector<int32_t> flywheelLog = OldBlobs::Int32s(table.AsBlob(r, "FlywheelLog"));
            // Both checks come before a test is added to the list, so a rejected row leaves no
            // half-filled record behind. Such a row does not end the import; the loop goes on with
            // the next one.
            if (!PossibleOldTestDate(created) || !PossibleOldFlywheelLog(flywheelLog)) {
                damagedRows.push_back(r);
                continue;
            }
            CIxoTesvalZorqTest& test = read.emplace_back(&person);
            test.SetOldID(table.AsString(r, "TestID"));
            test.SetCreated(created);
            // The old table's date text serves as the test's name, while Created holds the same
            // field as a number.
            test.SetName(table.AsString(r, "DateTime"));
            test.SetSupervisor(table.AsString(r, "Supervisor"));
            test.SetAdditionalInfo(table.AsString(r, "AdditionalInfo"));
            test.SetBrakeWeight(static_cast<int>(table.AsInteger(r, "BrakeWeight")));
            test.SetPersonWeight(static_cast<double>(table.AsInteger(r, "PersonWeight")));
            test.SetTestDuration(static_cast<int>(table.AsInteger(r, "TestDuration")));
            // The log was already decoded for the check above, so it is moved rather than read
            // from the table again.
            test.FlyWheelLog = std::move(flywheelLog);
            test.HeartRateLog = OldBlobs::Int16s(table.AsBlob(r, "HeartrateLog"));
        }
    } catch (const OldTableError&) {
        return false;
    }
    // Splicing relinks the list nodes without copying the logs, and tests already in the caller's
    // list stay where they are.
    tests.splice(tests.end(), read);
    if (damaged) damaged->insert(damaged->end(), damagedRows.begin(), damagedRows.end());
    return true;
}

bool CIxoTesvalZorqTestSettingsDataCtrl::ImportParadoxSettings(const OldTable& table, CIxoPerson& person,
                                                               CIxoTesvalZorqTestSettings& settings) {
    try {
        CIxoTesvalZorqTestSettings read;
        for (int r : table.RowsWhere("PersonID", person.OldID)) {
            // Also marks that a row was found: Person stays null when the loop never runs, and the
            // test after the loop relies on this.
            read.SetPerson(&person);
            read.SetSeatHeight(static_cast<int>(table.AsInteger(r, "SeatHeight")));
            read.SetTestTime(static_cast<int>(table.AsInteger(r, "TestDuration")));
            read.SetBrakeWeight(0);
            // Taken from the person, not from the old row. The factor turns grams into kilograms:
            // a Weight of 72500 gives 72.5.
            read.SetPersonWeight(person.Weight * 0.001);
            read.SetStartFoot(1);
        }
        // Without a matching row the caller's settings keep their values and the result is still
        // true, so true does not mean that settings were found.
        if (read.Person) settings = read;
        return true;
    } catch (const OldTableError&) {
        return false;
    }
}
