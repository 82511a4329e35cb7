#pragma once
#include "data/IxoTestDataCtrl.h"

// The table of Åstrand tests. Its Misc column carries the recorded flag.
class CIxoAstrandDataCtrl : public CaIxoTestDataCtrl<CIxoAstrand> {
public:
    explicit CIxoAstrandDataCtrl(CaIxoDatabase* db);

    bool LoadTestsOfPersons(const std::vector<CIxoPerson*>& persons, TestCache<CIxoAstrand>& cache);

protected:
    void AddKindColumns(RowBinder& row, const CIxoAstrand& test) override;
    bool ReadsBorgScaleAlways() const override { return true; }
};
