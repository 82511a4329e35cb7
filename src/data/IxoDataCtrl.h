#pragma once
// Every table of the database file is read and written by one data control
// bound to the database object. A control keeps no state but the database
// and the statements it runs once for every stored row (kept prepared, and
// reset after every use so that none holds a read or a lock between calls);
// any other operation prepares, binds, steps and finalizes within the call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/CtrlStatement.h"
#include "data/IxoDatabase.h"
#include "data/OwnSchema.h"

// What all controls share, independent of their record type.
class IxoDataCtrlBase {
protected:
    explicit IxoDataCtrlBase(CaIxoDatabase* db) : db_(db) {}
    ~IxoDataCtrlBase() = default;

    // The usual constructor step: create the table when it is missing;
    // otherwise, or when creating failed, install the change counter. A table
    // created now gets its triggers when its control is constructed again.
    void CreateOrCount(const OwnTable& table);
    // For tables whose changes are not counted: creates the table only when it is missing.
    void CreateIfMissing(const OwnTable& table);
    // Upgrades a table of an older file: adds the column when a probe shows it
    // missing, then sets it to `fill` in every row when a fill is given. False
    // when the column could not be added or filled.
    bool AddColumnIfMissing(const std::string& table, const std::string& column, const std::string& type,
                            const char* fill = nullptr);
    // Runs a CREATE TABLE text; failures are silent.
    bool CreateTable(const char* createSql);

    // Inserts a row under MAX(ID)+1 of `table`. `bind` binds every parameter
    // with the given ID. Reads and inserts under the write lock (a transaction
    // of its own, or a savepoint in the caller's, which holds the lock), so no
    // other program takes the ID in between; an ID that is taken all the same
    // is tried once more with a fresh one. On success `id` is the ID used.
    // `mayInsert`, when given, is asked first under the same lock (a row the
    // new one refers to must still be there); false inserts nothing.
    // The INSERT stays prepared for the control's next row: a fill or an
    // import stores thousands with one text, and preparing it again for each
    // cost a tenth of storing a test.
    bool InsertWithNextId(const char* table, std::string_view sql,
                          const std::function<bool(CtrlStatement&, int id)>& bind, int& id,
                          const std::function<bool()>& mayInsert = {});

    // Runs a writing statement with the values bound to parameters 1, 2, ...
    template <class... V>
    bool Write(std::string_view sql, const V&... values) {
        CtrlStatement st(*db_, sql);
        return st.Prepared() && st.Bind(values...) && st.Write();
    }
    // SELECT COUNT(*) texts; 0 when the query fails.
    int CountRows(std::string_view sql, const std::function<bool(CtrlStatement&)>& bind = {});

    CaIxoDatabase* db_;  // not owned; outlives the control

private:
    // The INSERT of the last InsertWithNextId, with its text and the
    // connection it was prepared on (a reopened database needs a new one).
    std::unique_ptr<CtrlStatement> keptInsert_;
    std::string keptInsertSql_;
    sqlite3* keptInsertHandle_ = nullptr;
};

template <class T>
class CaIxoDataCtrl : protected IxoDataCtrlBase {
public:
    virtual ~CaIxoDataCtrl() = default;
    CaIxoDataCtrl(const CaIxoDataCtrl&) = delete;
    CaIxoDataCtrl& operator=(const CaIxoDataCtrl&) = delete;

    virtual bool Insert(T& record) = 0;
    virtual bool Delete(T& record) = 0;
    virtual bool Update(T& record) = 0;

protected:
    explicit CaIxoDataCtrl(CaIxoDatabase* db) : IxoDataCtrlBase(db) {}
};
