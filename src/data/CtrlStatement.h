#pragma once
// A data control's statement: a failed prepare, a failed write and a read
// that ends in an error show SQLite's error text through the database's
// prompts. A failed bind is reported only by its result.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/BlobCodec.h"
#include "data/IxoDatabase.h"
#include "data/SqliteStatement.h"

// Binds values to consecutive parameters; after a failed bind the rest are skipped.
class RowBinder {
public:
    explicit RowBinder(SqliteStatement& st, int first = 1) : st_(st), pos_(first) {}

    template <class... V>
    RowBinder& Add(const V&... values) {
        (AddOne(values), ...);
        return *this;
    }
    bool Ok() const { return ok_; }

private:
    template <class V>
    void AddOne(const V& v) {
        if (ok_) ok_ = BindOne(v);
        ++pos_;
    }
    bool BindOne(int32_t v) { return st_.BindInt(pos_, v); }
    bool BindOne(bool v) { return st_.BindInt(pos_, v ? 1 : 0); }
    bool BindOne(double v) { return st_.BindDouble(pos_, v); }
    bool BindOne(const std::string& v) { return st_.BindText(pos_, v); }
    bool BindOne(const Blob& v) { return st_.BindBlob(pos_, v.bytes, v.emptyAsNull); }
    bool BindOne(const std::optional<int32_t>& v) { return v ? st_.BindInt(pos_, *v) : st_.BindNull(pos_); }
    // Anything else (float, literals, unsigned) must be converted by the caller on purpose.
    template <class V>
    bool BindOne(const V&) = delete;

    SqliteStatement& st_;
    int pos_;
    bool ok_ = true;
};

class CtrlStatement : public SqliteStatement {
public:
    CtrlStatement(CaIxoDatabase& db, std::string_view sql);

    // Binds parameters 1, 2, ... in order.
    template <class... V>
    bool Bind(const V&... values) {
        return RowBinder(*this).Add(values...).Ok();
    }

    // One step that must finish the statement.
    bool Write();
    // Calls onRow for every row; false when the rows ended in an error.
    template <class F>
    bool ReadRows(F&& onRow) {
        int rc;
        while ((rc = Step()) == SQLITE_ROW) onRow(static_cast<const SqliteStatement&>(*this));
        return Finished(rc);
    }
    // One step: a row, no row, or an error (shown, nullopt).
    std::optional<bool> HasRow();

    // True for SQLITE_DONE; otherwise shows the error.
    bool Finished(int rc);

private:
    CaIxoDatabase& db_;
};

// A statement a control runs again and again, such as whether a test is
// stored already (once for every test a synchronisation or an import brings):
// prepared at its first use and kept, and reset after every use so that it
// holds no read open between them.
class KeptQuery {
public:
    // `sql` must outlive the query (a literal).
    KeptQuery(CaIxoDatabase* db, const char* sql) : db_(db), sql_(sql) {}

    // Whether a row answers the values; false when the question failed (shown).
    template <class... V>
    bool HasRow(const V&... values) {
        if (!Ready()) return false;
        const bool found = st_->Bind(values...) && st_->HasRow().value_or(false);
        st_->Reset();
        return found;
    }

    // Runs a writing statement with the values; false when a value could not
    // be bound or the write failed (shown).
    template <class... V>
    bool Write(const V&... values) {
        if (!Ready()) return false;
        const bool written = st_->Bind(values...) && st_->Write();
        st_->Reset();
        return written;
    }

    // Calls onRow for every row answering the values; false when the reading
    // failed (shown) or a value could not be bound.
    template <class F, class... V>
    bool ReadRows(F&& onRow, const V&... values) {
        if (!Ready()) return false;
        const bool read = st_->Bind(values...) && st_->ReadRows(std::forward<F>(onRow));
        st_->Reset();
        return read;
    }

private:
    // Prepared on the database's connection of now: after the file was opened
    // again, an answer must come from the new file, not the one closed before.
    bool Ready() {
        if (!db_) return false;
        // A kept write moves to a connection that may write as a new statement would.
        if (st_ && st_->Writes()) db_->ReopenWritable();
        if (st_ && st_->Connection() != db_->GetHandle()) st_.reset();
        if (!st_) st_ = std::make_unique<CtrlStatement>(*db_, sql_);
        if (st_->Prepared()) return true;
        st_.reset();  // asked again next time, as the error is shown again
        return false;
    }

    CaIxoDatabase* db_;
    const char* sql_;
    std::unique_ptr<CtrlStatement> st_;
};
