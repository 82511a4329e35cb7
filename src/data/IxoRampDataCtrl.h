#pragma once
#include <list>

#include "data/IxoProtocols.h"
#include "data/IxoTestDataCtrl.h"

// The table of incremental tests. Misc holds the record's Misc and IsManual
// the recorded flag; a test without a protocol stores ProtocolID NULL.
class CIxoRampDataCtrl : public CaIxoTestDataCtrl<CIxoRamp> {
public:
    explicit CIxoRampDataCtrl(CaIxoDatabase* db);

    // Rewrites the stored MaxHeartRate of the test's row, nothing else.
    bool Update(CIxoRamp& test) override;

    // Links each test to the element of `protocols` with its ProtocolID, else null.
    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoRamp>& cache,
                            std::list<CIxoRampProtocol>& protocols);

protected:
    void AddKindColumns(RowBinder& row, const CIxoRamp& test) override;
};
