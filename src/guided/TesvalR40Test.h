#pragma once
// What the interpreters of the tests that the R40E ergometer runs by itself
// share. The ergometer keeps the time and the workloads; the window hands an
// interpreter one sample per new test second of the frames, and the
// interpreter follows the test's course from the seconds alone, tells the
// window what to show and, at the end, stores the result. Nothing is sent to
// the ergometer. The means count samples, not seconds: after gaps in the
// stream a 15-sample mean spans more time. A heart rate of 0 is no reading.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "data/TestKind.h"
#include "data/TestParams.h"

class CIxoBaseTest;
class CIxoBDataManager;
class CIxoPerson;

class TesvalR40Test {
public:
    static constexpr int kMeanSamples = 15;

    // What SaveTest stored: the store's answer and the IDs that find the test again.
    struct Saved {
        bool stored = false;
        TestKind kind = TestKind::Astrand;
        std::int32_t personId = -1;
        std::int32_t testId = -1;
    };

    virtual ~TesvalR40Test() = default;
    TesvalR40Test(const TesvalR40Test&) = delete;
    TesvalR40Test& operator=(const TesvalR40Test&) = delete;

    // The entry for one new second: records the sample, runs the kind's course
    // and handles what it queued. `message` becomes the last text to show,
    // `newRow` tells the window to add a row to its heart-rate table. `workload`
    // is this second's workload in the kind's unit. True when the test is over.
    bool ProcessSample(TestParams::TestData sample, std::string& message, bool& newRow, int workload);

    // The heart rate of the last 15 samples (StageHeartRate: the mean of those
    // that read one); 0, standing for none, before second 15, with fewer
    // samples, or while fewer than 10 of them read a heart rate.
    int GetMeanHeartRate(int second) const;

    bool Failed() const { return failed_; }
    std::size_t SampleCount() const { return samples_.size(); }
    const std::vector<TestParams::TestData>& Samples() const { return samples_; }

protected:
    explicit TesvalR40Test(int women) : women_(women) {}

    // The kind's course of one second; true when the test is over.
    virtual bool StepSecond(int second, int workload) = 0;
    // The result message queued when the course ends the test.
    virtual TestParams::Message GetFinalStatus() = 0;
    // What the window shows for one queued message.
    virtual void HandleMessage(const TestParams::Message& message, std::string& text, bool& newRow) = 0;

    void Queue(std::int32_t code, std::int32_t value) { messages_.push_back({code, value}); }
    // The heart rate of the 15 samples before index `end` of the samples (all
    // samples when `end` is their count), as GetMeanHeartRate; 0 when there
    // are fewer or it has none.
    int MeanEndingAt(std::size_t end) const;
    // The fields every kind's record shares, filled in the order of the stored
    // tests: created now, person, texts, no Borg ratings, the samples, recorded
    // from the ergometer, the weight in whole kilograms.
    void FillRecord(CIxoBaseTest& record, CIxoPerson& person, int maxHeartRate, const std::string& supervisor,
                    const std::string& additionalInfo) const;
    // The workload record as stored: index s holds the workload of second s, so
    // the seconds before the first sample are 0.
    std::vector<std::int32_t> WorkloadInfo(const std::vector<std::int32_t>& workloads) const;
    static Saved SavedAs(TestKind kind, bool stored, const CIxoBaseTest& record);
    static void Beep();

    std::vector<TestParams::TestData> samples_;
    std::deque<TestParams::Message> messages_;
    const int women_;
    bool failed_ = false;
};
