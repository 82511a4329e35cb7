#pragma once
#include "data/IxoTestDataCtrl.h"

// The table of YMCA tests. Its Misc column carries the recorded flag; the
// workloads are stored as whole numbers, and the first stage's is not stored.
class CIxoYMCADataCtrl : public CaIxoTestDataCtrl<CIxoYMCA> {
public:
    explicit CIxoYMCADataCtrl(CaIxoDatabase* db);

    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoYMCA>& cache);

protected:
    void AddKindColumns(RowBinder& row, const CIxoYMCA& test) override;
};
