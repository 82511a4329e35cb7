#pragma once
// Runs an AstrandTest second by second on a fake ergometer whose heart rate a
// script gives, and records every message its window would receive.
#include <functional>
#include <memory>
#include <vector>

#include "config/Settings.h"
#include "exercise/astrand/AstrandTest.h"
#include "support/FakeBike.h"

// The two settings the test reads when it decides, restored afterwards.
class ScopedAstrandSettings {
public:
    ScopedAstrandSettings(bool automatic, bool cooldown)
        : automatic_(Settings::Instance().AutomaticAstrand), cooldown_(Settings::Instance().Cooldown) {
        Settings::Instance().AutomaticAstrand = automatic;
        Settings::Instance().Cooldown = cooldown;
    }
    ~ScopedAstrandSettings() {
        Settings::Instance().AutomaticAstrand = automatic_;
        Settings::Instance().Cooldown = cooldown_;
    }
    ScopedAstrandSettings(const ScopedAstrandSettings&) = delete;
    ScopedAstrandSettings& operator=(const ScopedAstrandSettings&) = delete;

private:
    bool automatic_, cooldown_;
};

struct SeenMessage {
    int second;  // the displayed second when the window got it
    int code;
    int value;
};

struct AstrandSubject {
    int women = 0;
    int age = 40;
    int workload = 300;
};

class AstrandRun {
public:
    using Subject = AstrandSubject;

    AstrandRun() : AstrandRun(AstrandSubject{}) {}
    explicit AstrandRun(AstrandSubject subject)
        : test(std::make_unique<AstrandTest>("COM1", 60, subject.women, subject.age, false, false,
                                             [erg = ergometer](bool, const std::string&) {
                                                 return std::make_unique<FakeBike>(erg);
                                             })) {
        test->SetWorkload(subject.workload);
    }

    void Start() { test->Start(); }

    // Both ticks of the next second with this heart rate; true while the test runs.
    bool Second(int heartRate) {
        ergometer->pulse = heartRate;
        for (int half = 0; half < 2; ++half) {
            const auto r = test->Tick();
            if (r.Msg.Code == TestMessageCode::None) continue;
            // The test answers its final status (7 to 10) on every tick once it is over.
            if (r.Msg.Code >= TestMessageCode::TestPassed && r.Msg.Code <= TestMessageCode::TestFailed) {
                finalStatus = r.Msg;
                finalSecond = r.Data.Second;
                return false;
            }
            seen.push_back({r.Data.Second, r.Msg.Code, r.Msg.Value});
        }
        return true;
    }

    // Seconds up to and including `last` with the heart rate the script gives
    // for each; stops early when the test reports its final status.
    void RunTo(int last, const std::function<int(int)>& heartRateAt) {
        while (second() < last) {
            if (!Second(heartRateAt(second() + 1))) return;
        }
    }

    // Ticks on until the test answers its final status.
    TestParams::Message RunOut(int heartRate, int limit = 2000) {
        while (!finalStatusSeen() && second() < limit) Second(heartRate);
        return finalStatus;
    }

    int second() const { return test->GetSamples().back().Second; }
    bool finalStatusSeen() const { return finalStatus.Code != TestMessageCode::None; }

    std::vector<SeenMessage> Codes(std::initializer_list<int> codes) const {
        std::vector<SeenMessage> out;
        for (const auto& m : seen)
            for (int c : codes)
                if (m.code == c) out.push_back(m);
        return out;
    }

    std::shared_ptr<FakeErgometer> ergometer = std::make_shared<FakeErgometer>();
    std::unique_ptr<AstrandTest> test;
    std::vector<SeenMessage> seen;
    TestParams::Message finalStatus{};
    int finalSecond = -1;
};

inline bool operator==(const SeenMessage& a, const SeenMessage& b) {
    return a.code == b.code && a.value == b.value;
}
