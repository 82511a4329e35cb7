#pragma once
#include <cstdint>

class CIxoPerson;

// A person's test settings (one row per person).
class CIxoTestSettings {
public:
    CIxoTestSettings() = default;
    explicit CIxoTestSettings(CIxoPerson* person) : Person(person) {}

    CIxoPerson* Person = nullptr;  // not owned
    int32_t SeatHeight = 0;
    int32_t RPM = 50;
    bool Stored = false;  // the table holds a row for the person
    int32_t RampProtocolID = 0;

    bool SetPerson(CIxoPerson* v) { Person = v; return true; }
    bool SetSeatHeight(int v) { SeatHeight = v; return true; }
    bool SetRPM(int v) { RPM = v; return true; }
    bool SetStored(bool v) { Stored = v; return true; }
    bool SetRampProtocolID(int v) { RampProtocolID = v; return true; }
};
