#pragma once
#include <cstdint>
#include <string>

// A timed note on a stored test, which it names by Created and table name.
struct TestTag {
    int32_t ID = 0;
    double TestCreated = 0;
    std::string TableName;
    int32_t Seconds = 0;
    std::string Info;
};
