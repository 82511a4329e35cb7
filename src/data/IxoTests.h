#pragma once
// Stored aerobic tests: what every kind shares, and the seven kinds.
// Plain values: copies are member-wise and share the person and protocol
// objects, which a test never owns.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/TestParams.h"

class CIxoPerson;
class CIxoCustomProtocol;
class CIxoRampProtocol;

class CIxoBaseTest {
public:
    CIxoBaseTest() = default;
    explicit CIxoBaseTest(CIxoPerson* person) : Person(person) {}

    int32_t ID = -1;
    std::string OldID = "0";  // ID in the old Paradox database; never stored
    double Created = 0;
    CIxoPerson* Person = nullptr;  // not owned
    std::string Name;
    std::string Supervisor;
    std::string AdditionalInfo;
    double PersonWeight = 0;  // whole kilograms
    int32_t MaxHeartRate = 0;
    int32_t Misc = 0;
    std::vector<TestParams::TestData> Data;  // newest first once stored
    std::vector<int32_t> WorkloadInfo;
    std::vector<int32_t> BorgScale;
    bool BorgOn = false;
    int32_t Recorded = 0;  // 1 when recorded from the ergometer

    void SetID(int v) { ID = v; }
    void SetOldID(std::string v) { OldID = std::move(v); }
    const std::string& GetOldID() const { return OldID; }
    void SetCreated(double v) { Created = v; }
    void SetPerson(CIxoPerson* v) { Person = v; }
    void SetName(std::string v) { Name = std::move(v); }
    void SetSupervisor(std::string v) { Supervisor = std::move(v); }
    void SetAdditionalInfo(std::string v) { AdditionalInfo = std::move(v); }
    void SetPersonWeight(double v) { PersonWeight = v; }
    void SetMaxHeartRate(int v) { MaxHeartRate = v; }
    void SetMisc(int v) { Misc = v; }
    void SetRecorded(int v) { Recorded = v; }
    void SetData(std::vector<TestParams::TestData> v) { Data = std::move(v); }
    void SetWorkloadInfo(std::vector<int32_t> v) { WorkloadInfo = std::move(v); }
    void SetBorgScale(std::vector<int32_t> v) { BorgScale = std::move(v); }
    void SetBorgOn(bool v) { BorgOn = v; }
};

class CIxoAstrand : public CIxoBaseTest {
public:
    using CIxoBaseTest::CIxoBaseTest;

    int32_t Workload = 0;  // kpm/min
    int32_t AcceptedHr = 0;

    void SetWorkload(int v) { Workload = v; }
    void SetAcceptedHr(int v) { AcceptedHr = v; }
};

// Workload and heart rate of three stages, shared by the WHO and ramp tests.
class CIxoThreeStages {
public:
    float Power1 = 0, Power2 = 0, Power3 = 0;  // W
    int32_t Rate1 = 0, Rate2 = 0, Rate3 = 0;

    void SetPower1(float v) { Power1 = v; }
    void SetPower2(float v) { Power2 = v; }
    void SetPower3(float v) { Power3 = v; }
    void SetRate1(int v) { Rate1 = v; }
    void SetRate2(int v) { Rate2 = v; }
    void SetRate3(int v) { Rate3 = v; }
};

class CIxoWHO : public CIxoBaseTest, public CIxoThreeStages {
public:
    using CIxoBaseTest::CIxoBaseTest;
};

class CIxoYMCA : public CIxoBaseTest {
public:
    using CIxoBaseTest::CIxoBaseTest;

    bool Passed3 = false;
    float Workload1 = 0, Workload2 = 0, Workload3 = 0;  // kpm/min
    int32_t Rate1 = 0, Rate2 = 0, Rate3 = 0;

    void SetPassed3(bool v) { Passed3 = v; }
    void SetWorkload1(float v) { Workload1 = v; }
    void SetWorkload2(float v) { Workload2 = v; }
    void SetWorkload3(float v) { Workload3 = v; }
    void SetRate1(int v) { Rate1 = v; }
    void SetRate2(int v) { Rate2 = v; }
    void SetRate3(int v) { Rate3 = v; }
};

class CIxoPWC : public CIxoBaseTest {
public:
    using CIxoBaseTest::CIxoBaseTest;

    int32_t TimePeriod = 0;  // seconds per stage
    int32_t StartWatt = 0;
    int32_t IncreaseWatt = 0;
    int32_t HRLimit = 0;

    void SetTimePeriod(int v) { TimePeriod = v; }
    // The three take a float, keep its whole part and return what was stored.
    int SetStartWatt(float v) { return StartWatt = static_cast<int32_t>(v); }
    int SetIncreaseWatt(float v) { return IncreaseWatt = static_cast<int32_t>(v); }
    int SetHRLimit(float v) { return HRLimit = static_cast<int32_t>(v); }
};

// The stages are the last three levels of the ramp.
class CIxoRamp : public CIxoBaseTest, public CIxoThreeStages {
public:
    using CIxoBaseTest::CIxoBaseTest;

    CIxoRampProtocol* Protocol = nullptr;  // not owned
    int32_t ElapsedSeconds = 0;            // kept by the run window, never stored

    void SetProtocol(CIxoRampProtocol* v) { Protocol = v; }
    void SetElapsedSeconds(int v) { ElapsedSeconds = v; }

    bool HasAllStages() const {
        return Rate1 != 0 && Rate2 != 0 && Rate3 != 0 && Power1 != 0.0f && Power2 != 0.0f && Power3 != 0.0f;
    }
};

class CIxoCustom : public CIxoBaseTest {
public:
    using CIxoBaseTest::CIxoBaseTest;

    int32_t KCal = 0;
    CIxoCustomProtocol* Protocol = nullptr;  // not owned

    void SetKCal(int v) { KCal = v; }
    void SetProtocol(CIxoCustomProtocol* v) { Protocol = v; }
};

class CIxoManual : public CIxoBaseTest {
public:
    using CIxoBaseTest::CIxoBaseTest;

    int32_t KCal = 0;
    int32_t Distance = 0;  // metres
    int32_t Mode = 0;      // workload mode 0 to 5

    void SetKCal(int v) { KCal = v; }
    void SetDistance(int v) { Distance = v; }
    void SetMode(int v) { Mode = v; }
};
