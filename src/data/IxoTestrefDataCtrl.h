#pragma once
// Which program owns which test table of a shared file. Software and
// TableName are written by other programs too and read back as stored.
#include <vector>

#include "data/IxoDataCtrl.h"
#include "data/IxoPerson.h"
#include "data/IxoTestref.h"

class CIxoTestrefDataCtrl : private IxoDataCtrlBase {
public:
    enum class TestsOfPerson { None, Some, CheckFailed };

    explicit CIxoTestrefDataCtrl(CaIxoDatabase* db);

    // Appends every reference; false when the table cannot be read.
    bool LoadAll(std::vector<CIxoTestref>& refs);
    // Stores the reference under the next free ID; on success the record takes
    // that ID and its Created (now, when it was 0).
    bool Insert(CIxoTestref& ref);
    bool Delete(const CIxoTestref& ref);
    // Deletes the references of tables that no longer exist and drops them
    // from `refs`; a reference whose table cannot be checked is dropped from
    // `refs` only.
    bool PruneMissingTables(std::vector<CIxoTestref>& refs);
    // Whether the referenced table holds a row with the person's ID. A name
    // that is not exactly a table of the file, and a table without PersonID,
    // hold none. A check that could not run has shown SQLite's text.
    TestsOfPerson HasTestsOfPerson(const CIxoTestref& ref, const CIxoPerson& person);
};
