#pragma once
#include <cstdint>

class CIxoPerson;

// A person's anaerobic test settings (one row per person).
class CIxoTesvalZorqTestSettings {
public:
    CIxoTesvalZorqTestSettings() = default;
    explicit CIxoTesvalZorqTestSettings(CIxoPerson* person) : Person(person) {}

    CIxoPerson* Person = nullptr;  // not owned
    int32_t SeatHeight = 0;
    int32_t TestTime = 0;     // only from the old database
    int32_t BrakeWeight = 0;  // only from the old database
    double PersonWeight = 0;  // kg, for brake weights in percent of body weight
    int32_t StartFoot = 1;    // 0 left, 1 right

    bool SetPerson(CIxoPerson* v) { Person = v; return true; }
    bool SetSeatHeight(int v) { SeatHeight = v; return true; }
    bool SetTestTime(int v) { TestTime = v; return true; }
    bool SetBrakeWeight(int v) { BrakeWeight = v; return true; }
    bool SetPersonWeight(double v) { PersonWeight = v; return true; }
    bool SetStartFoot(int v) { StartFoot = v; return true; }
};
