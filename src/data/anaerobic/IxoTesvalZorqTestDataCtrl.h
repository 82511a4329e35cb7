#pragma once
#include <list>
#include <string>
#include <vector>

#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"
#include "data/IxoDataCtrl.h"
#include "data/IxoTestDataCtrl.h"

class OldTable;

// The table of anaerobic tests, without their bouts. A test without a
// protocol stores ProtocolID 0.
class CIxoTesvalZorqTestDataCtrl : public CaIxoDataCtrl<CIxoTesvalZorqTest> {
public:
    explicit CIxoTesvalZorqTestDataCtrl(CaIxoDatabase* db);

    // Stores the test under the next free ID; on success the record takes
    // that ID and its Created (now, when it was 0).
    bool Insert(CIxoTesvalZorqTest& test) override;
    bool Delete(CIxoTesvalZorqTest& test) override;
    // Every column but ID and Created.
    bool Update(CIxoTesvalZorqTest& test) override;

    // Reads the persons' tests with their logs, each person's ordered by Name
    // (equal names by ID), into cache[person ID], linked to the element of
    // `protocols` with their ProtocolID: one statement for a person or for
    // many. No entry for a person without tests; the cache is left as it was
    // when reading fails.
    bool ReadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoTesvalZorqTest>& cache,
                            std::list<CIxoTesvalZorqProtocol>& protocols);
    int CountTests();
    int CountTestsOfProtocol(const CIxoTesvalZorqProtocol& protocol);
    // Equal person ID, Created (exactly), Supervisor and AdditionalInfo.
    bool Exists(const CIxoTesvalZorqTest& test, int personId);
    // Appends the person's tests read from the old table "WatTable" (rows whose
    // PersonID is the person's old ID), each in the single-bout form, without a
    // protocol. A row dated where no old test was recorded is left out and its
    // row number added to `damaged`. False, and nothing appended, when a field
    // cannot be read.
    static bool ImportParadoxTests(const OldTable& table, CIxoPerson& person, std::list<CIxoTesvalZorqTest>& tests,
                                   std::vector<int>* damaged = nullptr);
    // Adds a column that an older table lacks and sets it to `fill` in every row.
    bool AddColumn(const std::string& column, const std::string& type, const std::string& fill);

private:
    KeptQuery exists_;
    KeptQuery testsOfPerson_;
    KeptQuery testsOfPersons_;
};
