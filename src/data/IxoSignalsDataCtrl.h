#pragma once
#include <vector>

#include "data/IxoDataCtrl.h"
#include "data/TestSignal.h"

// The imported signals of stored tests. A signal names its test by the test's
// Created time and table name; its changes are never counted.
class OldTableReader;

class CIxoSignalsDataCtrl : public CaIxoDataCtrl<TestSignal> {
public:
    explicit CIxoSignalsDataCtrl(CaIxoDatabase* db);

    // Stores the signal under the next free ID; on success the record takes it.
    // The values are stored as little-endian doubles; none as a zero-length blob.
    bool Insert(TestSignal& signal) override;
    bool Delete(TestSignal& signal) override;
    // Signals are never rewritten.
    bool Update(TestSignal&) override { return true; }

    // Append (the list is not emptied), ordered by TableName. A test's signals
    // are those with its Created time in every table: the caller filters by table.
    bool LoadSignalsOfTest(std::vector<TestSignal>& signals, double testCreated);
    bool LoadAllSignals(std::vector<TestSignal>& signals);
    // Equal TestCreated, TableName and SignalName; the values are not compared.
    bool SignalExists(const TestSignal& signal);
    // Appends every signal of the old table "SignaR30" in `folder`; false when it cannot be read.
    static bool ImportOldSignals(OldTableReader& reader, const std::string& folder,
                                 std::vector<TestSignal>& signals);
};
