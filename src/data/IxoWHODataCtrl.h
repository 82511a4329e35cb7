#pragma once
#include "data/IxoTestDataCtrl.h"

// The table of WHO tests. Its Misc column carries the recorded flag; the
// workloads are stored as whole numbers.
class CIxoWHODataCtrl : public CaIxoTestDataCtrl<CIxoWHO> {
public:
    explicit CIxoWHODataCtrl(CaIxoDatabase* db);

    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoWHO>& cache);

protected:
    void AddKindColumns(RowBinder& row, const CIxoWHO& test) override;
};
