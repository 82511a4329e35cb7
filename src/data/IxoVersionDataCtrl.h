#pragma once
// The version of each program that last opened a shared file, by program
// name. Texts are read back as stored.
#include <string>

#include "data/IxoDataCtrl.h"

class CIxoVersionDataCtrl : private IxoDataCtrlBase {
public:
    explicit CIxoVersionDataCtrl(CaIxoDatabase* db);

    // The Version of the last row of `software`; without a row `version` keeps
    // what it held. False when the table cannot be read.
    bool ReadVersion(const std::string& software, std::string& version);
    // A new row, created and changed now.
    bool Insert(const std::string& software, const std::string& version);
    // Version and LastChange of the program's rows; Created stays.
    bool Update(const std::string& software, const std::string& version);
};
