#pragma once
#include "data/IxoTestDataCtrl.h"

// The table of PWC tests. Misc carries the record's Misc; the recorded flag
// is not stored.
class CIxoPWCDataCtrl : public CaIxoTestDataCtrl<CIxoPWC> {
public:
    explicit CIxoPWCDataCtrl(CaIxoDatabase* db);

    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoPWC>& cache);

protected:
    void AddKindColumns(RowBinder& row, const CIxoPWC& test) override;
};
