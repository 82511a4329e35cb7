#pragma once
// Another copy of the program holding the database file's exclusive lock, as
// one importing or synchronising a large set does, with this program's wait
// cut to a few retries so that a read gives up at once.
#include <gtest/gtest.h>

#include <string>

#include "data/IxoDatabase_BDE.h"
#include "support/SqliteTestFile.h"

class OtherProgramsLock {
public:
    OtherProgramsLock(CaIxoDatabase* db, const std::string& path, int busyLimit = 50)
        : db_(dynamic_cast<CIxoDatabase_BDE*>(db)), other_(path) {
        EXPECT_NE(db_, nullptr);
        if (db_) {
            formerLimit_ = db_->BusyLimit();
            db_->SetBusyLimit(busyLimit);
        }
        held_ = other_.Exec("BEGIN EXCLUSIVE") == SQLITE_OK;
        EXPECT_TRUE(held_);
    }
    ~OtherProgramsLock() {
        Release();
        if (db_) db_->SetBusyLimit(formerLimit_);
    }
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

    // The other program has finished without changing anything.
    void Release() {
        if (held_) other_.Exec("ROLLBACK");
        held_ = false;
    }

private:
    CIxoDatabase_BDE* db_;
    RawConnection other_;
    int formerLimit_ = 0;
    bool held_ = false;
};
