#pragma once
// A stored anaerobic test and its bouts. A test owns its bouts, and every bout
// refers back to the test that holds it: copying or moving a test re-points
// the bouts of the new object.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/IxoTests.h"

class CIxoTesvalZorqProtocol;
class CIxoTesvalZorqTest;

class CIxoTesvalZorqBout {
public:
    CIxoTesvalZorqBout() = default;
    explicit CIxoTesvalZorqBout(CIxoTesvalZorqTest* test) : Test(test) {}

    int32_t ExecuteNumber = 0;  // 0-based within the test
    double BrakeWeight = 0;     // kg
    int32_t Duration = 0;       // planned work time, s
    std::vector<int32_t> FlyWheelLog;
    std::vector<int32_t> HeartRateLog;
    CIxoTesvalZorqTest* Test = nullptr;  // not owned; its ID is the bout's TestID
    double Created = 0;  // start of the bout, 0 when not recorded

    void SetExecuteNumber(int v) { ExecuteNumber = v; }
    void SetBrakeWeight(double v) { BrakeWeight = v; }
    double GetBrakeWeight() const { return BrakeWeight; }
    void SetDuration(int v) { Duration = v; }
    void SetTest(CIxoTesvalZorqTest* v) { Test = v; }
    void SetCreated(double v) { Created = v; }
};

// PersonWeight (of the base) is in grams here. A test taken over from the old
// database keeps its one bout in its own logs (the single-bout form).
class CIxoTesvalZorqTest : public CIxoBaseTest {
public:
    static constexpr int32_t kSamplingMagnets = 2692;

    CIxoTesvalZorqTest() = default;
    explicit CIxoTesvalZorqTest(CIxoPerson* person) : CIxoBaseTest(person) {}
    CIxoTesvalZorqTest(const CIxoTesvalZorqTest& other);
    CIxoTesvalZorqTest(CIxoTesvalZorqTest&& other) noexcept;
    CIxoTesvalZorqTest& operator=(const CIxoTesvalZorqTest& other);
    CIxoTesvalZorqTest& operator=(CIxoTesvalZorqTest&& other) noexcept;

    int32_t BrakeWeight = 0;   // grams, single-bout form
    int32_t TestDuration = 0;  // s of work per bout
    std::vector<int32_t> FlyWheelLog;   // single-bout form
    std::vector<int32_t> HeartRateLog;  // single-bout form
    bool Inertia = false;
    CIxoTesvalZorqProtocol* Protocol = nullptr;  // not owned
    // The sampling variable x 10000, or an old magnet count 1 or 6.
    int32_t SamplingMagnets = kSamplingMagnets;

    void SetBrakeWeight(int v) { BrakeWeight = v; }
    void SetTestDuration(int v) { TestDuration = v; }
    void SetInertia(bool v) { Inertia = v; }
    void SetProtocol(CIxoTesvalZorqProtocol* v) { Protocol = v; }
    void SetSamplingMagnets(int v) { SamplingMagnets = v; }

    // Stores a copy that refers to this test; the pointer is valid until the next AddBout.
    CIxoTesvalZorqBout* AddBout(const CIxoTesvalZorqBout& bout);
    // Frees the bouts' memory too; ends a walk.
    void ClearBouts() {
        std::vector<CIxoTesvalZorqBout>().swap(bouts_);
        cursor_ = kNotWalking;
    }
    // One walk at a time; AddBout ends it. Null at the end.
    CIxoTesvalZorqBout* GetFirstBout();
    CIxoTesvalZorqBout* GetNextBout();
    const std::vector<CIxoTesvalZorqBout>& Bouts() const { return bouts_; }
    size_t BoutCount() const { return bouts_.size(); }

    double GetSamplingVariable() const;

private:
    void AdoptBouts();

    static constexpr size_t kNotWalking = static_cast<size_t>(-1);
    std::vector<CIxoTesvalZorqBout> bouts_;
    size_t cursor_ = kNotWalking;
};
