/*
 * Holds the part of a guided test that does not depend on its protocol: the state gate, the checks
 * on typed values and the ending. Start and Alarm hand control to the derived script's StartTest
 * and AlarmReached only while the state is Ready or Running. A bad heart rate goes through Abort
 * and closes the window. A completed test fills its record once and keeps the store call, so that
 * StoreAgain can repeat just the storing.
 */
#include "guided/GuidedScript.h"

#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "config/TextCtrl.h"
#include "data/IxoTests.h"

GuidedScript::GuidedScript(GuidedView& view, CIxoBDataManager& data, const CIxoPerson& person,
                           GuidedRunSettings run)
    : view_(view), data_(data), person_(person), run_(run) {}

void GuidedScript::Start() {
    if (state_ != State::Ready) return;
    state_ = State::Running;
    StartTest();
}

void GuidedScript::Alarm(int minute, int second) {
    if (state_ == State::Running) AlarmReached(minute, second);
}

std::string GuidedScript::ElapsedText(unsigned seconds) {
    const auto twoDigits = [](unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

// `value` is written only on Accepted. The range is tested on the long long, before the narrowing
// cast, so a parsed 4294967297 is OutOfRange and cannot wrap to 1.
GuidedScript::HeartRateCheck GuidedScript::CheckHeartRate(const std::string& text, int& value) {
    const std::optional<long long> parsed = Format::ParseInt(text);
    if (!parsed) return HeartRateCheck::NotInteger;
    if (*parsed < 0 || *parsed > kMaxHeartRate) return HeartRateCheck::OutOfRange;
    value = static_cast<int>(*parsed);
    return HeartRateCheck::Accepted;
}

bool GuidedScript::IsEntryKey(char key) { return (key >= '0' && key <= '9') || key == '\b' || key == '.'; }

std::string GuidedScript::ForceText(double kp) { return Format::Fixed(kp, 2); }

// 300 kpm/min at 50 rpm gives 300 / (6.0 * 50) = "1.00". The rpm must not be 0.
std::string GuidedScript::PendulumForceKpm(int kpmPerMinute) const {
    return ForceText(static_cast<double>(kpmPerMinute) / (6.0 * run_.rpm));
}

void GuidedScript::StopTest() {
    view_.StopPictures();
    view_.HidePacer();
    view_.ShowComment("");
    view_.StopClock();
}

// After false the state is already Aborted, so the caller must return without arming another
// alarm.
bool GuidedScript::ReadHeartRate(int& value) {
    switch (CheckHeartRate(view_.EntryText(GuidedEntry::HeartRate), value)) {
        case HeartRateCheck::Accepted: return true;
        case HeartRateCheck::OutOfRange: view_.ShowError("Heart Rate must be in limits 0 - 220"); break;
        case HeartRateCheck::NotInteger:
            view_.ShowError(TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_ValidInteger"));
            break;
    }
    Abort();
    return false;
}

// The state changes before the view is called, so an alarm raised while the window closes is
// dropped.
void GuidedScript::Abort() {
    state_ = State::Aborted;
    view_.RunPacer(false);
    view_.CloseAborted();
}

void GuidedScript::AskAndFillCommon(CIxoBaseTest& record) {
    std::string supervisor, additionalInfo;
    view_.AskTestInfo(supervisor, additionalInfo);
    record.SetCreated(DateTime::Now());
    // This is the address of the script's own copy. As a base class member it outlives a record
    // held by the derived script.
    record.SetPerson(&person_);
    record.SetSupervisor(std::move(supervisor));
    record.SetAdditionalInfo(std::move(additionalInfo));
    record.SetMaxHeartRate(run_.maxHeartRate);
    record.SetBorgOn(false);
    record.SetBorgScale({});
    record.SetPersonWeight(static_cast<double>(person_.Weight / 1000));
}

bool GuidedScript::StoreAgain() {
    if (state_ != State::SaveFailed) return false;
    EndWithStore(store_());
    return state_ == State::Finished;
}

void GuidedScript::EndWithStore(bool stored) {
    if (stored) {
        state_ = State::Finished;
        view_.ShowAnalyzeButton();
        return;
    }
    state_ = State::SaveFailed;
    view_.ShowError(TextCtrl::Instance().GetText("TesvalR20BaseTestForm", "_TestSaveFailed"));
}
