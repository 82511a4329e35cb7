#pragma once
#include "data/IxoTestDataCtrl.h"

// The table of manual tests. Misc carries the record's Misc; the recorded
// flag is not stored.
class CIxoManualDataCtrl : public CaIxoTestDataCtrl<CIxoManual> {
public:
    explicit CIxoManualDataCtrl(CaIxoDatabase* db);

    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoManual>& cache);

protected:
    void AddKindColumns(RowBinder& row, const CIxoManual& test) override;
};
