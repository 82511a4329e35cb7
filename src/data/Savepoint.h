#pragma once
// Several statements that stand or fall together, also inside a transaction
// that someone else opened. Rolled back unless committed.
//
// Outside any transaction it begins one with the write lock taken
// (BEGIN IMMEDIATE): reading first and asking for the lock later would be
// refused at once while another program writes, without waiting for it.
#include <string>

#include "data/IxoDatabase.h"

class Savepoint {
public:
    Savepoint(CaIxoDatabase& db, std::string name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    bool Begun() const { return begun_; }
    // False, with everything rolled back, when the statements cannot be kept.
    bool Commit();

private:
    bool Exec(const std::string& sql);
    void Rollback();

    CaIxoDatabase& db_;
    std::string name_;
    bool begun_ = false;
    // Began outside any transaction: the savepoint is the transaction.
    bool outermost_ = false;
};
