#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// One entry of the last-used lists. ObjectType: 0 person, 1 test, 2 comparison.
class CIxoLastObject {
public:
    CIxoLastObject();

    int32_t ID = 0;
    int32_t ObjectType = 0;
    int32_t ReferenceID = 0;
    double Created = 0;
    std::vector<int32_t> Data;

    void SetData(std::vector<int32_t> v) { Data = std::move(v); }
    void AppendData(int32_t v) { Data.push_back(v); }
};
