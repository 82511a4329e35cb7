/*
 * Stores, deletes and finds the signals of stored tests in one SQLite table, which the constructor
 * creates when it is missing. Both loading methods prepare their own statement and pass it to
 * ReadSignals, which appends a record to the caller's vector for each row. A record gets its ID
 * from Insert, and Delete goes by that ID alone.
 */
#include "data/IxoSignalsDataCtrl.h"

namespace {

const char kTable[] = "TesvalR60TestSignals";

bool ReadSignals(CtrlStatement& st, std::vector<TestSignal>& signals) {
    return st.ReadRows([&](const SqliteStatement& row) {
        TestSignal& signal = signals.emplace_back();
        // SELECT * is read by position, so these indexes hold only while the table's columns stay
        // in the order ID, TestCreated, TableName, SignalName, Data.
        signal.ID = row.ColumnInt(0);
        signal.TestCreated = row.ColumnDouble(1);
        signal.TableName = row.ColumnText(2);
        signal.SignalName = row.ColumnText(3);
        BlobCodec::AppendDecoded(row.ColumnBlob(4), signal.Data);
    });
}

}  // namespace

CIxoSignalsDataCtrl::CIxoSignalsDataCtrl(CaIxoDatabase* db) : CaIxoDataCtrl(db) {
    CreateIfMissing(own_schema::kTestSignals);
}

bool CIxoSignalsDataCtrl::Insert(TestSignal& signal) {
    Blob values = BlobCodec::Encode(signal.Data);
    // Without this a signal with no values would be bound as NULL instead of a zero-length blob.
    values.emptyAsNull = false;
    auto bind = [&](CtrlStatement& st, int id) {
        return st.Bind(id, signal.TestCreated, signal.TableName, signal.SignalName, values);
    };
    int id = 0;
    if (!InsertWithNextId(kTable,
                          "INSERT INTO TesvalR60TestSignals (ID, TestCreated, TableName, SignalName, Data) VALUES (?, "
                          "?, ?, ?, ?)",
                          bind, id))
        return false;
    signal.ID = id;
    return true;
}

bool CIxoSignalsDataCtrl::Delete(TestSignal& signal) {
    return Write("DELETE FROM TesvalR60TestSignals WHERE ID = ?", signal.ID);
}

bool CIxoSignalsDataCtrl::LoadSignalsOfTest(std::vector<TestSignal>& signals, double testCreated) {
    CtrlStatement st(*db_, "Select * FROM TesvalR60TestSignals WHERE TestCreated = ? ORDER BY TableName ASC");
    return st.Prepared() && st.Bind(testCreated) && ReadSignals(st, signals);
}

bool CIxoSignalsDataCtrl::LoadAllSignals(std::vector<TestSignal>& signals) {
    CtrlStatement st(*db_, "Select * FROM TesvalR60TestSignals ORDER BY TableName ASC");
    return st.Prepared() && ReadSignals(st, signals);
}

bool CIxoSignalsDataCtrl::SignalExists(const TestSignal& signal) {
    CtrlStatement st(*db_,
                     "Select * FROM TesvalR60TestSignals WHERE TestCreated = ? AND TableName = ? AND SignalName = ?");
    // HasRow gives no value when the query fails, so false means either no such signal or a check
    // that could not run.
    return st.Prepared() && st.Bind(signal.TestCreated, signal.TableName, signal.SignalName) &&
           st.HasRow().value_or(false);
}
