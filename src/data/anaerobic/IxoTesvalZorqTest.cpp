/*
 * Keeps a test and its bouts tied together: whenever bouts enter a test by copy, move or AddBout,
 * their back pointer is set to that test. The same steps reset the cursor behind GetFirstBout and
 * GetNextBout, so a walk is never carried over to another object.
 */
#include "data/anaerobic/IxoTesvalZorqTest.h"

#include <utility>

CIxoTesvalZorqTest::CIxoTesvalZorqTest(const CIxoTesvalZorqTest& other)
    : CIxoBaseTest(other),
      BrakeWeight(other.BrakeWeight),
      TestDuration(other.TestDuration),
      FlyWheelLog(other.FlyWheelLog),
      HeartRateLog(other.HeartRateLog),
      Inertia(other.Inertia),
      Protocol(other.Protocol),
      SamplingMagnets(other.SamplingMagnets),
      bouts_(other.bouts_) {
    // Until this call the copied bouts still refer to `other`.
    AdoptBouts();
}

CIxoTesvalZorqTest::CIxoTesvalZorqTest(CIxoTesvalZorqTest&& other) noexcept
    : CIxoBaseTest(std::move(other)),
      BrakeWeight(other.BrakeWeight),
      TestDuration(other.TestDuration),
      FlyWheelLog(std::move(other.FlyWheelLog)),
      HeartRateLog(std::move(other.HeartRateLog)),
      Inertia(other.Inertia),
      Protocol(other.Protocol),
      SamplingMagnets(other.SamplingMagnets),
      bouts_(std::move(other.bouts_)) {
    AdoptBouts();
}

CIxoTesvalZorqTest& CIxoTesvalZorqTest::operator=(const CIxoTesvalZorqTest& other) {
    // The copy is made in full before it is moved in, so a copy that throws leaves this test
    // unchanged.
    if (this != &other) *this = CIxoTesvalZorqTest(other);
    return *this;
}

CIxoTesvalZorqTest& CIxoTesvalZorqTest::operator=(CIxoTesvalZorqTest&& other) noexcept {
    if (this == &other) return *this;
    // Moves the base part only; this class's own members are still intact in `other` for the lines
    // below.
    CIxoBaseTest::operator=(std::move(other));
    BrakeWeight = other.BrakeWeight;
    TestDuration = other.TestDuration;
    FlyWheelLog = std::move(other.FlyWheelLog);
    HeartRateLog = std::move(other.HeartRateLog);
    Inertia = other.Inertia;
    Protocol = other.Protocol;
    SamplingMagnets = other.SamplingMagnets;
    bouts_ = std::move(other.bouts_);
    AdoptBouts();
    return *this;
}

void CIxoTesvalZorqTest::AdoptBouts() {
    for (CIxoTesvalZorqBout& bout : bouts_) bout.Test = this;
    cursor_ = kNotWalking;
}

CIxoTesvalZorqBout* CIxoTesvalZorqTest::AddBout(const CIxoTesvalZorqBout& bout) {
    cursor_ = kNotWalking;
    CIxoTesvalZorqBout& stored = bouts_.emplace_back(bout);
    stored.Test = this;
    return &stored;
}

CIxoTesvalZorqBout* CIxoTesvalZorqTest::GetFirstBout() {
    if (bouts_.empty()) return nullptr;
    cursor_ = 1;
    return &bouts_.front();
}

CIxoTesvalZorqBout* CIxoTesvalZorqTest::GetNextBout() {
    // The cursor is the index of the next bout. kNotWalking is the largest size_t, so without a
    // GetFirstBout this gives null.
    if (cursor_ >= bouts_.size()) return nullptr;
    return &bouts_[cursor_++];
}

double CIxoTesvalZorqTest::GetSamplingVariable() const {
    double v = SamplingMagnets;
    // The default 2692 gives 0.2692, and so does a count of 1; a count of 6 gives 0.0449. Other
    // values are only scaled.
    if (v == 1) {
        v = kSamplingMagnets;
    } else if (v == 6) {
        v = 449;
    }
    return v * 0.0001;
}
