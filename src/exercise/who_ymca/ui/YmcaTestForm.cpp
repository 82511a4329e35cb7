/*
 * Runs a YMCA test from preparation to storage by filling in the steps of the stage window
 * template. PrepareTest creates the test object that the later steps need, StartTest sets it
 * going, OnTestTick turns its messages into info lines, and SaveTest copies its stages into the
 * record. Between them workload_ holds the current workload, from stage 1 until the test announces
 * another.
 */
#include "exercise/who_ymca/ui/YmcaTestForm.h"

#include <QGroupBox>
#include <QValueAxis>

#include "base/ui/Translate.h"
#include "data/IxoBDataManager.h"
#include "data/TestKindRecords.h"

TYmcaTestForm::TYmcaTestForm(WindowContext& context, CIxoTimer::Clock clock)
    : TStageTestForm(context, std::move(clock), "YmcaTestForm", TestKindOf<CIxoYMCA>::table, TestKind::YMCA,
                     2 * kStage3End) {
    setWindowTitle("YMCA Test");
    WorkloadAxis()->setTitleText(QString::fromStdString(TextCtrl::Instance().GetText("YmcaTestForm", "_RightAxisTitle")));
    TranslateControl("YmcaTestForm", AdjustedPowerGroupBox);
}

std::string TYmcaTestForm::Text(KindText key) const {
    switch (key) {
        case KindText::Caption: return TextCtrl::Instance().GetText("YmcaTestForm", "Caption");
        case KindText::TestInfo: return TextCtrl::Instance().GetText("YmcaTestForm", "_TestInfo");
        case KindText::TestSuccesfull: return TextCtrl::Instance().GetText("YmcaTestForm", "_TestSuccesfull");
        case KindText::TestFailed: return TextCtrl::Instance().GetText("YmcaTestForm", "_TestFailed");
        case KindText::CooldownStart: return TextCtrl::Instance().GetText("YmcaTestForm", "_CooldownStart");
        case KindText::CooldownFinish: return TextCtrl::Instance().GetText("YmcaTestForm", "_CooldownFinish");
        case KindText::HeartRateMissing:
            return TextCtrl::Instance().GetText("YmcaTestForm", "_HeartRateMissing");
    }
    // Reached only by a value outside the enumerators handled above.
    return "";
}

std::unique_ptr<YMCATest> TYmcaTestForm::MakeTest() const {
    const Settings& settings = Settings::Instance();
    // Port and cooldown are read from the settings at this moment, so a change applies to the next
    // prepared test. Sex is passed as 1 for female and 0 otherwise.
    return std::make_unique<YMCATest>(settings.GetComPortName(), testSettings_.RPM, personData_.Female ? 1 : 0,
                                      settings.GetCooldown());
}

bool TYmcaTestForm::PrepareTest() {
    test_ = MakeTest();
    // Already set before the start, so the first stage's workload is known while the test is only
    // prepared.
    workload_ = test_->GetStageWorkload(1);
    AddInfoLine(Text(KindText::TestInfo));
    return true;
}

bool TYmcaTestForm::StartTest() {
    if (!test_) return false;
    test_->Start();
    workload_ = test_->GetStageWorkload(1);
    return true;
}

void TYmcaTestForm::OnTestTick() {
    if (!test_) return;
    // Comes first because the message and second used below are taken from lastTick_. The factor
    // turns watts into the displayed unit: 100 W becomes 600 kpm/min.
    TickAndShow(kKpmPerWatt);
    const TestParams::Message& message = lastTick_.Msg;
    // A true result means that the message is dealt with; only the YMCA messages go on from here.
    if (ActOnCommonMessage(message, static_cast<unsigned>(lastTick_.Data.Second))) return;
    if (message.Code == TestMessageCode::NewWorkload) {
        AddInfoLine(FormatText(TextCtrl::Instance().GetText("YmcaTestForm", "_WorkloadChanged"), {message.Value}));
        workload_ = static_cast<unsigned>(message.Value);
    } else if (message.Code == TestMessageCode::FinishAfterStage2) {
        AddInfoLine(TextCtrl::Instance().GetText("YmcaTestForm", "_FinishAfter2nd"));
    }
}

bool TYmcaTestForm::SaveTest() {
    if (!test_) return false;
    const std::vector<TestParams::TestData> samples = FillStageRecord();
    // Whether stage 3 counts is judged from the recorded samples. Its workload and rate are stored
    // below in either case, so readers must look at Passed3 first.
    record_.SetPassed3(YMCATest::PassedStage3(samples));
    record_.SetWorkload2(static_cast<float>(test_->GetStageWorkload(2)));
    record_.SetWorkload3(static_cast<float>(test_->GetStageWorkload(3)));
    record_.SetRate1(test_->GetStageHeartRate(1));
    record_.SetRate2(test_->GetStageHeartRate(2));
    record_.SetRate3(test_->GetStageHeartRate(3));
    return StoreRecord([this] { return GetDataManager()->AddYMCATest(&record_, true); });
}
