#pragma once
// Many reads that follow each other, such as the tests of every member of a
// group: read under one shared lock instead of taking and checking it again
// for every statement. Inside a transaction someone else opened it does
// nothing; it never writes and never holds the write lock.
#include "data/IxoDatabase.h"

class ReadTransaction {
public:
    explicit ReadTransaction(CaIxoDatabase* db);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    CaIxoDatabase* db_;
    bool begun_ = false;
};
