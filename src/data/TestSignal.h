#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An imported external signal of a stored test, which it names by Created and table name.
struct TestSignal {
    int32_t ID = 0;
    double TestCreated = 0;
    std::string TableName;
    std::vector<double> Data;
    std::string SignalName;
};
