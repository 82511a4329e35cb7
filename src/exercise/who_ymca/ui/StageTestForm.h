#pragma once
// What the WHO and YMCA run windows share: one test object per run, the
// ergometer poll before the start, the stored record's common fields, the
// end messages and a time axis with room for the whole test.
#include <memory>
#include <string>

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "base/ui/WindowContext.h"
#include "data/IxoPerson.h"
#include "data/TestKind.h"
#include "exercise/frame/ui/BaseTestForm.h"

template <class TestType, class RecordType>
class TStageTestForm : public TBaseTestForm {
public:
    TStageTestForm(WindowContext& context, CIxoTimer::Clock clock, const char* formName,
                   const char* tableName, TestKind kind, int testHalfSeconds)
        : TBaseTestForm(context, Variant::Plain, std::move(clock)),
          tableName_(tableName),
          kind_(kind),
          testHalfSeconds_(testHalfSeconds) {
        setObjectName(formName);
    }

    const RecordType& Record() const { return record_; }
    TestType* CurrentTest() const override { return test_.get(); }

    static constexpr int kScrollMargin = 20;

protected:
    enum class KindText {
        Caption,
        TestInfo,
        TestSuccesfull,
        TestFailed,
        CooldownStart,
        CooldownFinish,
        HeartRateMissing
    };

    virtual std::unique_ptr<TestType> MakeTest() const = 0;
    // The kind's own wording of the texts both windows show.
    virtual std::string Text(KindText key) const = 0;

    std::string GetTableName() override { return tableName_; }
    int TimeAxisSpan() const override {
        // The base scrolls once the chart comes within ten points of the end: the margin keeps a
        // complete test, its last point included, on one screen.
        return testHalfSeconds_ + (Settings::Instance().GetCooldown() ? 120 : 0) + kScrollMargin;
    }

    void UpdateCaption() override {
        record_.SetPerson(Person());
        if (!Person()) return;
        setWindowTitle(QString::fromStdString(
            FormatText(Text(KindText::Caption), {Person()->FirstName, Person()->LastName})));
    }

    bool StopTest() override {
        if (test_) test_->StopByUser();
        return true;
    }

    // The end and cool-down messages both kinds send; false for any other code.
    bool ActOnCommonMessage(const TestParams::Message& message, unsigned second) {
        switch (message.Code) {
            case TestMessageCode::MinuteHeartRate:
                AddHeartRateRow(static_cast<int>(second), message.Value);
                return true;
            case TestMessageCode::TestPassed:
                AddInfoLine(Text(KindText::TestSuccesfull));
                AddHeartRateRow(static_cast<int>(second), message.Value);
                FinishTest(RunEnd::Passed);
                return true;
            case TestMessageCode::TestFailed:
                AddInfoLine(Text(KindText::TestFailed));
                FinishTest(RunEnd::FailedEarly);
                return true;
            case TestMessageCode::CooldownStarted:
                AddInfoLine(Text(KindText::CooldownStart));
                return true;
            case TestMessageCode::CooldownFinished:
                AddInfoLine(Text(KindText::CooldownFinish));
                FinishTest(RunEnd::Passed);
                return true;
            case TestMessageCode::PowerRaisedToMinimum:
                AddInfoLine(TextCtrl::Instance().GetText("Restrictions", "_SetPowerSmaller"));
                return true;
            case TestMessageCode::HeartRateMissing:
                AddInfoLine(Text(KindText::HeartRateMissing));
                return true;
            default:
                return false;
        }
    }

    // Ticks the test and shows its sample, the power measured in watts times powerFactor.
    void TickAndShow(int powerFactor) {
        lastTick_ = test_->Tick();
        const TestParams::TestData& data = lastTick_.Data;
        const bool cooldown = test_->IsInCooldown();
        if (cooldown) workload_ = 0;
        ShowSample(static_cast<unsigned>(data.Rpm), static_cast<unsigned>(data.HeartRate), data.Power * powerFactor,
                   data.Force, static_cast<unsigned>(data.Second), 0, cooldown, IsServoOff());
    }

    // Fills the fields every stored test has; answers the samples, oldest first.
    std::vector<TestParams::TestData> FillStageRecord() {
        std::vector<TestParams::TestData> samples = test_->GetSamples();
        FillCommonRecord(record_, samples);
        return samples;
    }

    bool OpenAnalysis() override { return OpenAnalysisWindow(kind_, record_.ID); }

    void PollBike() override {
        PollBetweenRuns(test_, [this] { return MakeTest(); });
    }

    std::unique_ptr<TestType> test_;
    RecordType record_;

private:
    const char* tableName_;
    TestKind kind_;
    int testHalfSeconds_;
};
