/*
 * Creates and upgrades tables, counts rows and inserts rows under a new ID on behalf of the data
 * controls. InsertWithNextId is the involved part: inside a savepoint it asks the caller's check,
 * readies the kept statement, then picks an ID, binds and steps, and commits once the step has
 * succeeded.
 */
#include "data/IxoDataCtrl.h"

#include <sqlite3.h>

#include "data/Savepoint.h"
#include "data/SqliteStatement.h"

void IxoDataCtrlBase::CreateOrCount(const OwnTable& table) {
    if (db_->IsTableMissing(table.name) == 1 && CreateTable(table.create)) return;
    db_->InstallChangeCounter(table.name);
}

void IxoDataCtrlBase::CreateIfMissing(const OwnTable& table) {
    if (db_->IsTableMissing(table.name) == 1) CreateTable(table.create);
}

bool IxoDataCtrlBase::AddColumnIfMissing(const std::string& table, const std::string& column, const std::string& type,
                                         const char* fill) {
    // The probe is prepared but not run, since SQLite rejects an unknown column while compiling
    // the text. A missing table fails it too, but then the ALTER fails as well and the result is
    // false.
    if (SqliteStatement(db_->GetHandle(), "SELECT COUNT(" + column + ") FROM " + table).Prepared()) return true;
    CtrlStatement alter(*db_, "ALTER TABLE " + table + " ADD " + column + " " + type);
    if (!alter.Prepared() || !alter.Write()) return false;
    if (!fill) return true;
    CtrlStatement update(*db_, "UPDATE " + table + " SET " + column + " = " + fill);
    return update.Prepared() && update.Write();
}

bool IxoDataCtrlBase::CreateTable(const char* createSql) {
    return SqliteExec(db_->GetHandle(), createSql) == SQLITE_OK;
}

bool IxoDataCtrlBase::InsertWithNextId(const char* table, std::string_view sql,
                                       const std::function<bool(CtrlStatement&, int)>& bind, int& id,
                                       const std::function<bool()>& mayInsert) {
    // MAX(ID)+1 is read under the write lock, so no other program can take it before the insert.
    Savepoint write(*db_, "InsertWithNextId");
    if (!write.Begun() || (mayInsert && !mayInsert())) return false;
    if (!keptInsert_ || keptInsertSql_ != sql || keptInsertHandle_ != db_->GetHandle()) {
        keptInsert_ = std::make_unique<CtrlStatement>(*db_, sql);
        keptInsertSql_ = sql;
        keptInsertHandle_ = db_->GetHandle();
    }
    if (!keptInsert_->Prepared()) {
        keptInsert_.reset();  // prepared again next time, as the error is shown again
        return false;
    }
    CtrlStatement& st = *keptInsert_;
    for (int attempt = 1;; ++attempt) {
        const int next = db_->GetNextId(table);
        if (next <= 0) {
            if (next != CaIxoDatabase::kNoFreeId) db_->ShowLastError();
            return false;
        }
        if (!bind(st, next)) {
            st.Reset();
            return false;
        }
        const int rc = st.Step();
        if (rc == SQLITE_DONE) {
            st.Reset();
            if (!write.Commit()) return false;
            // Set only after the commit succeeded, so a failed insert leaves the caller's id as it
            // was.
            id = next;
            return true;
        }
        // The extended code tells a taken ID from other constraint failures such as NOT NULL,
        // which a new ID would not cure.
        const bool idTaken = sqlite3_extended_errcode(db_->GetHandle()) == SQLITE_CONSTRAINT_PRIMARYKEY;
        // The error is shown while it is still the connection's last.
        const bool finished = idTaken && attempt == 1 ? false : st.Finished(rc);
        st.Reset();
        // A taken ID on attempt 1 goes round again without a message; a taken ID on attempt 2, or
        // another error on either, ends here.
        if (!idTaken || attempt == 2) return finished;
    }
}

int IxoDataCtrlBase::CountRows(std::string_view sql, const std::function<bool(CtrlStatement&)>& bind) {
    CtrlStatement st(*db_, sql);
    if (!st.Prepared() || (bind && !bind(st))) return 0;
    // A missing row and a failed step both give 0, so the caller cannot tell them from an empty
    // table.
    return st.HasRow().value_or(false) ? st.ColumnInt(0) : 0;
}
