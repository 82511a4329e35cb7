#pragma once
// Stored anaerobic tests for the analysis window's core: a fixed two-bout
// test of Renée Lund and logs to build others from.
#include <memory>
#include <vector>

#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ZorqTestSupport.h"
#include "base/DateTime.h"

namespace zorq_test {

// 100 rpm at one magnet.
constexpr int32_t kSteadyInterval = 9305;

// Pedalling that slows down: each interval a little longer than the last. The
// last run-up pulse is on the start.
inline std::vector<int32_t> SlowingLog(int32_t interval, int32_t seconds, int32_t start = 5'000'000) {
    std::vector<int32_t> log = {start - interval, start, -1, start};
    double t = start;
    for (int k = 1; t <= start + double(seconds + 1) * kTicksPerSecond; ++k) {
        t += interval * (1.0 + k / 100.0);
        log.push_back(static_cast<int32_t>(t));
    }
    return log;
}

inline CIxoTesvalZorqBout MakeBout(double brakeWeight, std::vector<int32_t> log, int32_t duration,
                                   double created = 0) {
    CIxoTesvalZorqBout bout;
    bout.BrakeWeight = brakeWeight;
    bout.Duration = duration;
    bout.FlyWheelLog = std::move(log);
    bout.Created = created;
    return bout;
}

// Renée Lund of "Club", 172 cm, 80 999 g in the test, protocol "Sprints",
// tested on 15.06.2012 at 10:20:30: a steady 10-s bout at 7.5 kg and a
// slowing one at 7 kg a minute later.
inline std::unique_ptr<ZorqStoredTest> TwoBoutTest() {
    CIxoPerson person;
    person.ID = 4;
    person.FirstName = "Renée";
    person.LastName = "Lund";
    person.Height = 172;
    person.Weight = 80'000;
    person.Sex = "F";
    CIxoTesvalZorqProtocol protocol;
    protocol.Name = "Sprints";
    protocol.StartType = 1;
    const double created = DateTime::EncodeDate(2012, 6, 15) + DateTime::EncodeTime(10, 20, 30);
    CIxoTesvalZorqTest test;
    test.ID = 9;
    test.Created = created;
    test.Supervisor = "Sue";
    test.PersonWeight = 80'999;
    test.TestDuration = 10;
    test.SamplingMagnets = 2692;
    test.Protocol = &protocol;
    test.AddBout(MakeBout(7.5, ConstantLog(kSteadyInterval, 10), 10, created));
    test.AddBout(MakeBout(7.0, SlowingLog(kSteadyInterval, 10), 10, created + DateTime::EncodeTime(0, 1, 0)));
    auto stored = std::make_unique<ZorqStoredTest>();
    stored->Adopt(test, person, "Club");
    return stored;
}

}  // namespace zorq_test
