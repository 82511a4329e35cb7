#pragma once
#include <string>

#include "data/IxoDatabase_BDE.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/TempDir.h"

// A database object on a fresh temporary file whose messages are recorded.
struct TestDatabase {
    TestDatabase() { db.Open(Path()); }

    std::string Path() const { return dir.File("ixo.s3db"); }
    int Exec(const std::string& sql) { return ExecSql(db.GetHandle(), sql); }
    long long Int(const std::string& sql) { return QueryInt(db.GetHandle(), sql); }
    std::string Text(const std::string& sql) { return QueryText(db.GetHandle(), sql); }

    // Runs f in one transaction, as the program builds its data controls.
    template <class F>
    void InTransaction(F f) {
        Exec("BEGIN TRANSACTION");
        f();
        Exec("END TRANSACTION");
    }

    TempDir dir;
    RecordingPrompts prompts;
    CIxoDatabase_BDE db{"Ixo Database v.3.0", prompts};
};
