#pragma once
#include <list>

#include "data/IxoProtocols.h"
#include "data/IxoTestDataCtrl.h"

// The table of custom-protocol tests. Its Misc column carries the recorded
// flag; a test without a protocol stores ProtocolID NULL.
class CIxoCustomDataCtrl : public CaIxoTestDataCtrl<CIxoCustom> {
public:
    explicit CIxoCustomDataCtrl(CaIxoDatabase* db);

    // Links each test to the element of `protocols` with its ProtocolID, else null.
    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoCustom>& cache,
                            std::list<CIxoCustomProtocol>& protocols);

protected:
    void AddKindColumns(RowBinder& row, const CIxoCustom& test) override;
    // The stored samples replace the record's, newest first whatever order the blob holds.
    void ReadLists(const SqliteStatement& row, CIxoCustom& test) override;
};
