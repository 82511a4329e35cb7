#pragma once
#include "data/IxoDataCtrl.h"

// The heart-rate correction factors of the Åstrand calculation. The table
// is filled with the built-in rows only when this control finds it missing,
// and is only read afterwards; its changes are never counted.
class CIxoHrFactorDataCtrl : private IxoDataCtrlBase {
public:
    explicit CIxoHrFactorDataCtrl(CaIxoDatabase* db);

    // The row for maxHr: true with age and factor of the last matching row,
    // or -1 and -1.0 when none matches. False, with the arguments untouched,
    // when the table cannot be read.
    bool Lookup(int& maxHr, int& age, double& factor);

private:
    bool InsertRow(int maxHr, int age, double factor);
};
