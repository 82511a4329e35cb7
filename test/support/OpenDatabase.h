#pragma once
#include <memory>
#include <string>

#include "data/IxoDatabase_BDE.h"

// A database object on `path` for a data manager to take over.
inline std::unique_ptr<CIxoDatabase_BDE> OpenDatabase(const std::string& path, UserPrompts& prompts) {
    auto db = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0", prompts);
    db->Open(path);
    return db;
}
