/*
 * Leads the operator through an Åstrand test as a chain of alarms, each step setting the alarm for
 * the next. For every minute AlarmReached calls Prepare 15 seconds ahead, BeginEntry on the full
 * minute and ReadMinute 15 seconds later, with minute_ naming the minute being worked on.
 * ReadMinute stores the typed heart rate and, from the sixth minute, either finishes, aborts or
 * moves on to another minute. FinishTest then turns the collected lists into the record and saves
 * it.
 */
#include "guided/GuidedAstrandScript.h"

#include <cstdlib>

#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/astrand/AstrandTest.h"

// workloads_ is computed from man_, which works because the header declares man_ first. The view
// is kept a second time in its Åstrand type, since SetWorkloadChoice is not part of the general
// one.
GuidedAstrandScript::GuidedAstrandScript(AstrandGuideView& view, CIxoBDataManager& data,
                                         const CIxoPerson& person, GuidedRunSettings run)
    : GuidedScript(view, data, person, run), view_(view), man_(IsMan(person)), workloads_(Workloads(man_)) {}

std::array<int, GuidedAstrandScript::kChoices> GuidedAstrandScript::Workloads(bool man) {
    std::array<int, kChoices> workloads{};
    // The last choice, i = 8, gives 1500 kpm/min for men and 900 for women.
    for (int i = 0; i < kChoices; ++i) workloads[static_cast<size_t>(i)] = 300 + i * (man ? 150 : 75);
    return workloads;
}

std::vector<std::string> GuidedAstrandScript::WorkloadTexts(bool man) {
    std::vector<std::string> texts;
    for (int w : Workloads(man)) {
        // Men's workloads are multiples of 150, so the whole-number division by 6 loses nothing
        // (450 gives 75). Women's steps of 75 do not always divide evenly (375 gives 62.5), hence
        // the one decimal.
        if (man)
            texts.push_back(std::string(w < 1000 ? "  " : "") + std::to_string(w) + "   (" +
                            std::to_string(w / 6) + " " +
                            TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_Watt") + ")");
        else
            texts.push_back(" " + std::to_string(w) + "  (" + Format::Fixed(w / 6.0, 1) + " watt)");
    }
    return texts;
}

// Lower end of the target band for the selected workload; it seeds the first minute's entry, when
// there is no earlier reading to start from.
int GuidedAstrandScript::BandLow() const {
    int low = 0, high = 0;
    AstrandTest::GetTargetHrBand(low, high, man_ ? 0 : 1, workloads_[static_cast<size_t>(selected_)]);
    return low;
}

bool GuidedAstrandScript::InBand(int heartRate) const {
    int low = 0, high = 0;
    AstrandTest::GetTargetHrBand(low, high, man_ ? 0 : 1, workloads_[static_cast<size_t>(selected_)]);
    // Both limits belong to the band.
    return heartRate >= low && heartRate <= high;
}

void GuidedAstrandScript::SelectWorkload(int index) {
    // Late or out-of-range choices are ignored, which keeps selected_ a valid index for all
    // lookups in workloads_.
    if (workloadFixed_ || index < 0 || index >= kChoices) return;
    selected_ = index;
    view_.ShowForce(PendulumForceKpm(workloads_[static_cast<size_t>(index)]));
}

void GuidedAstrandScript::StartTest() {
    view_.RunPacer(true);
    view_.ClearInfo();
    selected_ = 0;
    view_.SetWorkloadChoice(true, 0);
    view_.ShowForce(PendulumForceKpm(workloads_[0]));
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_AstrandInfo"));
    view_.ShowPicture(GuidedPicture::Pedalling);
    // Matches the first Prepare: minute_ starts at 1, so its condition is 0:45.
    view_.SetAlarm(0, 45);
    view_.StartClock();
    view_.ShowComment(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_3MINPROCESS"));
}

// The rules are tried in turn: 3:00 both fixes the workload and prepares minute 4.
void GuidedAstrandScript::AlarmReached(int minute, int second) {
    if (minute == 3 && second == 0) {
        workloadFixed_ = true;
        view_.SetWorkloadChoice(false, selected_);
        view_.EnableForce(false);
    }
    // With minute_ at 2 these three rules fire at 1:45, 2:00 and 2:15. ReadMinute then raises
    // minute_, which moves all three on by one minute.
    if (minute == minute_ - 1 && second == 45) Prepare();
    if (minute == minute_ && second == 0) BeginEntry();
    if (minute == minute_ && second == 15) ReadMinute();
}

void GuidedAstrandScript::Prepare() {
    view_.ClearInfo();
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_PrepareForHR"));
    view_.ShowComment("");
    view_.ShowPicture(GuidedPicture::Prepare);
    view_.SetAlarm(minute_, 0);
}

void GuidedAstrandScript::BeginEntry() {
    view_.ClearInfo();
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_GiveHR"));
    view_.ShowPicture(GuidedPicture::HeartRate);
    // The workload is noted on the full minute, so a change made during the 15 seconds of entry
    // does not alter this minute's row.
    const int workload = workloads_[static_cast<size_t>(selected_)];
    if (minute_ == 1) firstWorkload_ = workload;
    currentWorkload_ = workload;
    // The entry starts where the operator left it the minute before.
    view_.SetEntry(GuidedEntry::HeartRate, true, 0, 250, minute_ == 1 ? BandLow() : HeartRate(minute_ - 1));
    // The countdown shown to the operator and the alarm that closes the entry must last equally
    // long.
    view_.StartCountdown(15, TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_15SECONDPROCESS"));
    view_.SetAlarm(minute_, 15);
}

void GuidedAstrandScript::ReadMinute() {
    view_.SetEntry(GuidedEntry::HeartRate, false, 0, 250, 0);
    int heartRate = 0;
    // Without a reading no row is added, minute_ stays as it is and no further alarm is set here.
    if (!ReadHeartRate(heartRate)) return;
    // Both lists grow by one for each minute read, so entry minute_ - 1 belongs to minute_ and
    // HeartRate() can look back one minute.
    heartRates_.push_back(heartRate);
    const int rowWorkload = minute_ == 1 ? firstWorkload_ : currentWorkload_;
    rowWorkloads_.push_back(rowWorkload);
    view_.ShowRow(minute_, std::to_string(minute_), PendulumForceKpm(rowWorkload), std::to_string(heartRate));
    view_.ClearInfo();
    if (minute_ < 6)
        view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_ContinuePedaling"));
    if (minute_ >= 6) {
        // A difference equal to the tolerance still counts as steady: 140 then 144 ends the test,
        // 140 then 145 continues it. A steady rate outside the band aborts without saving.
        if (std::abs(heartRate - HeartRate(minute_ - 1)) <= kTolerance) {
            if (InBand(heartRate)) {
                FinishTest();
            } else {
                StopTest();
                view_.ShowError(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_HROutOfLimits"));
                Abort();
            }
            return;
        }
        view_.AddInfo(FormatText(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_TestContinues"),
                                 {kTolerance}));
    }
    // Raised only when the test goes on. After the reading at 1:15 minute_ becomes 2 and the alarm
    // is set to 1:45.
    ++minute_;
    view_.ShowComment(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_TillLastMinute"));
    view_.ShowPicture(GuidedPicture::Still);
    view_.SetAlarm(minute_ - 1, 45);
}

std::vector<int32_t> GuidedAstrandScript::WorkloadPerSecond() const {
    std::vector<int32_t> perSecond;
    // Six rows give 6 × 60 + 15 = 375 entries; no rows give an empty list.
    for (const int workload : rowWorkloads_) perSecond.insert(perSecond.end(), 60, workload);
    // The test ends with the reading at 15 s past the last minute.
    if (!rowWorkloads_.empty()) perSecond.insert(perSecond.end(), 15, rowWorkloads_.back());
    return perSecond;
}

void GuidedAstrandScript::FinishTest() {
    StopTest();
    view_.ClearInfo();
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20AstrandTestForm", "_TestCompleted"));
    view_.RunPacer(false);
    view_.SetEntry(GuidedEntry::HeartRate, false, 0, 250, 0);
    SaveResult(
        record_,
        [this] {
            std::vector<TestParams::TestData> samples;
            for (int i = 1; i < minute_; ++i) {
                TestParams::TestData sample;
                sample.Second = 60 * i;
                sample.HeartRate = HeartRate(i);
                samples.push_back(sample);
            }
            record_.SetData(std::move(samples));
            record_.SetWorkloadInfo(WorkloadPerSecond());
            // The choice has been locked since 3:00, so this is also the workload of the last row.
            record_.SetWorkload(workloads_[static_cast<size_t>(selected_)]);
            // ReadMinute calls FinishTest before raising minute_, so this is the reading that
            // ended the test.
            record_.SetAcceptedHr(HeartRate(minute_));
            record_.SetRecorded(1);
        },
        [this] { return data_.AddAstrandTest(&record_, true); });
}
