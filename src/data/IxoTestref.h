#pragma once
#include <cstdint>
#include <string>
#include <utility>

// Which program writes which test table (one row of TestReferences).
class CIxoTestref {
public:
    int32_t ID = 0;
    std::string Software;
    std::string TableName;
    double Created = 0;

    bool SetID(int v) { ID = v; return true; }
    bool SetSoftware(std::string v) { Software = std::move(v); return true; }
    bool SetTableName(std::string v) { TableName = std::move(v); return true; }
    bool SetCreated(double v) { Created = v; return true; }
};
