/*
 * Drives a test one sample at a time and holds what its kinds share: the samples, the message
 * queue, the heart-rate means and the common record fields. ProcessSample stores the sample, lets
 * the kind's StepSecond queue messages, adds the final status when the test is over, and then
 * hands the queue to HandleMessage in order. A kind's SaveTest fills its record through FillRecord
 * and reports through SavedAs.
 */
#include "guided/TesvalR40Test.h"

#include <algorithm>

#include "base/Beeper.h"
#include "base/DateTime.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "exercise/frame/StageHeartRate.h"

bool TesvalR40Test::ProcessSample(TestParams::TestData sample, std::string& message, bool& newRow,
                                  int workload) {
    newRow = false;
    samples_.push_back(sample);
    const bool finished = StepSecond(sample.Second, workload);
    // Queued behind the messages of this second, so the result is handled last and its text
    // replaces theirs.
    if (finished) messages_.push_back(GetFinalStatus());
    while (!messages_.empty()) {
        // Taken off first: a text lookup that throws loses only this message.
        const TestParams::Message next = messages_.front();
        messages_.pop_front();
        HandleMessage(next, message, newRow);
    }
    return finished;
}

int TesvalR40Test::GetMeanHeartRate(int second) const {
    // Tests the clock as well as the count, which MeanEndingAt checks for itself.
    if (second < kMeanSamples) return 0;
    return MeanEndingAt(samples_.size());
}

int TesvalR40Test::MeanEndingAt(std::size_t end) const {
    if (end < static_cast<std::size_t>(kMeanSamples) || end > samples_.size()) return 0;
    std::vector<int> rates;
    for (std::size_t i = end - kMeanSamples; i < end; ++i) rates.push_back(samples_[i].HeartRate);
    return StageHeartRate(rates).value_or(0);
}

void TesvalR40Test::FillRecord(CIxoBaseTest& record, CIxoPerson& person, int maxHeartRate,
                               const std::string& supervisor, const std::string& additionalInfo) const {
    record.SetCreated(DateTime::Now());
    record.SetPerson(&person);
    record.SetSupervisor(supervisor);
    record.SetAdditionalInfo(additionalInfo);
    record.SetBorgScale({});
    record.SetMaxHeartRate(maxHeartRate);
    record.SetBorgOn(false);
    record.SetData(samples_);
    record.SetRecorded(1);
    record.SetPersonWeight(static_cast<double>(person.Weight / 1000));
}

std::vector<std::int32_t> TesvalR40Test::WorkloadInfo(const std::vector<std::int32_t>& workloads) const {
    // A first sample at second 3 gives three zeros; a negative second gives none.
    const int leading = samples_.empty() ? 0 : std::max(samples_.front().Second, 0);
    std::vector<std::int32_t> info(static_cast<std::size_t>(leading), 0);
    info.insert(info.end(), workloads.begin(), workloads.end());
    return info;
}

TesvalR40Test::Saved TesvalR40Test::SavedAs(TestKind kind, bool stored, const CIxoBaseTest& record) {
    // Reads the ID from the record, so the kinds call it after the add. A record without a person
    // gives -1.
    return {stored, kind, record.Person ? record.Person->ID : -1, record.ID};
}

void TesvalR40Test::Beep() { Beeper::Instance().Beep(); }
