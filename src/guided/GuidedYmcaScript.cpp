/*
 * Runs three stages of three minutes in which the typed heart rates choose the later workloads.
 * Each alarm does one step and arms the next, until a bad entry, an early end or the reading at
 * 9:15. The first rate picks the second workload, and that workload with the second rate picks the
 * third; the tree in the view shows the possible branches beforehand. The test can also finish
 * after two stages, and passed3_ carries that difference into the closing message and the record.
 */
#include "guided/GuidedYmcaScript.h"

#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/who_ymca/YMCATest.h"

namespace {

// Where the men's third-stage branches split.
constexpr int kMenThirdLow = 120, kMenThirdHigh = 135;

}  // namespace

// The tree is drawn during construction, so the view must be able to take ShowTree by then. view_
// and man_ are set in the initializer list because ShowTreeAfter uses both.
GuidedYmcaScript::GuidedYmcaScript(YmcaGuideView& view, CIxoBDataManager& data, const CIxoPerson& person,
                                   GuidedRunSettings run)
    : GuidedScript(view, data, person, run), view_(view), man_(IsMan(person)) {
    ShowTreeAfter(FirstStageWorkload());
}

// Stages 2 and 3 have a meaningful workload only after ChooseSecondStage and ChooseThirdStage have
// run.
int GuidedYmcaScript::StageWorkload(int stage) const {
    return stage == 1 ? FirstStageWorkload() : stage == 2 ? workload2_ : workload3_;
}

// Finds each branch's force by asking YMCATest for the workload at a sample rate on that side of a
// limit. The limits here must therefore agree with those in YMCATest, or a label would stand
// beside the wrong force.
void GuidedYmcaScript::ShowTreeAfter(int current) {
    const bool woman = !man_;
    // The stage is inferred from the workload alone, which relies on no second-stage workload
    // being equal to the first.
    const bool second = current == FirstStageWorkload();
    const auto next = [&](int heartRate) {
        return static_cast<int>(second
                                    ? YMCATest::SecondStageWorkload(woman, static_cast<unsigned>(heartRate))
                                    : YMCATest::ThirdStageWorkload(woman, static_cast<unsigned>(current),
                                                                   static_cast<unsigned>(heartRate)));
    };
    const auto force = [&](int workload) { return "   " + PendulumForceKpm(workload); };
    YmcaWorkloadTree tree;
    tree.current = force(current);
    if (man_) {
        // For the second stage the samples are 89, 90 and 106, labelled "< 90", "90-105" and ">
        // 105". For the third they are 119, 120 and 136.
        const int low = second ? 90 : kMenThirdLow;
        const int high = second ? 105 : kMenThirdHigh;
        tree.left = force(next(low - 1));
        tree.middle = force(next(low));
        tree.right = force(next(high + 1));
        tree.heartRateLeft = "  < " + std::to_string(low);
        tree.heartRateMiddle = std::to_string(low) + "-" + std::to_string(high);
        tree.heartRateRight = "  > " + std::to_string(high);
    } else {
        // Women have a single split and no middle branch. After a second workload of 450 the
        // samples are 137 and 138, labelled "< 138" and "> 137".
        const int low = second ? 103 : current == 450 ? 138 : 123;
        tree.left = force(next(low - 1));
        tree.right = force(next(low));
        tree.heartRateLeft = "  < " + std::to_string(low);
        tree.heartRateRight = "  > " + std::to_string(low - 1);
        tree.middleShown = false;
    }
    view_.ShowTree(tree);
}

// Must run before ChooseThirdStage, which needs workload2_. The redrawn tree then shows the
// branches that lead to the third stage.
void GuidedYmcaScript::ChooseSecondStage() {
    workload2_ =
        static_cast<int>(YMCATest::SecondStageWorkload(!man_, static_cast<unsigned>(heartRates_[0])));
    ShowTreeAfter(workload2_);
}

void GuidedYmcaScript::ChooseThirdStage() {
    const int heartRate = heartRates_[1];
    workload3_ = static_cast<int>(YMCATest::ThirdStageWorkload(!man_, static_cast<unsigned>(workload2_),
                                                               static_cast<unsigned>(heartRate)));
    // Branches 0, 1 and 2 are left, middle and right. A man at 128 takes 1. A woman at 130 takes 0
    // after a workload of 450, otherwise 2. The limits repeat those of ShowTreeAfter, so the
    // marked branch matches its label.
    int branch = 0;
    if (man_)
        branch = heartRate < kMenThirdLow ? 0 : heartRate <= kMenThirdHigh ? 1 : 2;
    else
        branch = heartRate < (workload2_ == 450 ? 138 : 123) ? 0 : 2;
    view_.MarkBranchTaken(branch);
}

void GuidedYmcaScript::SetRateEntry(bool on) {
    // The first entry starts at 100 and each later one at the rate typed for the stage before, so
    // entry_ must be set before the entry is switched on.
    const int start = entry_ == 1 ? 100 : entry_ == 2 ? heartRates_[0] : heartRates_[1];
    view_.SetEntry(GuidedEntry::HeartRate, on, 0, 250, on ? start : 0);
}

void GuidedYmcaScript::ShowStageRow(int stage) {
    view_.ShowRow(stage, "", PendulumForceKpm(StageWorkload(stage)),
                  std::to_string(heartRates_[static_cast<size_t>(stage - 1)]));
}

void GuidedYmcaScript::StopTest() {
    GuidedScript::StopTest();
    // The state remains Running while the test info is asked and the record stored. Clearing this
    // flag keeps a late stop from finishing the test a second time.
    stopAllowed_ = false;
    view_.EnableStopButton(false);
    view_.SetEntry(GuidedEntry::HeartRate, false, 0, 250, 0);
}

void GuidedYmcaScript::StartTest() {
    view_.RunPacer(true);
    view_.ClearInfo();
    view_.ShowPicture(GuidedPicture::Pedalling);
    view_.ShowIndicator(1);
    view_.ShowForce(PendulumForceKpm(FirstStageWorkload()));
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_SetWorkloadPendel"));
    view_.StartCountdown(30, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_Operation30seconds"));
    SetRateEntry(false);
    view_.SetAlarm(0, 30);
    view_.StartClock();
}

// Arms the alarm 15 seconds before the stage ends: 2:45, 5:45 or 8:45.
void GuidedYmcaScript::Continue(const std::string& comment, int alarmMinute) {
    view_.ClearInfo();
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_ContinuePedaling"));
    view_.ShowComment(comment);
    view_.ShowPicture(GuidedPicture::Still);
    view_.SetAlarm(alarmMinute, 45);
}

void GuidedYmcaScript::BeginEntry(int stage, const std::string& instruction) {
    // Set first, because SetRateEntry takes its start position from it.
    entry_ = stage;
    view_.ShowPicture(GuidedPicture::HeartRate);
    view_.ClearInfo();
    view_.AddInfo(instruction);
    if (stage == 1) view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_HRLess110"));
    view_.StartCountdown(15, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_Operation15seconds"));
    SetRateEntry(true);
    // Gives 15 seconds for typing: the reading comes at 3:15, 6:15 or 9:15.
    view_.SetAlarm(3 * stage, 15);
}

void GuidedYmcaScript::AlarmReached(int minute, int second) {
    switch (AlarmKey(minute, second)) {
        case 30: Continue(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_LastsTill3"), 2); break;
        case 3 * 60 + 45:
            Continue(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_LastsTill6"), 5);
            break;
        case 6 * 60 + 45:
            Continue(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_LastsTill9"), 8);
            break;
        case 2 * 60 + 45:
        case 5 * 60 + 45:
        case 8 * 60 + 45:
            view_.ShowPicture(GuidedPicture::Prepare);
            view_.SetAlarm(minute + 1, 0);
            break;
        case 3 * 60: BeginEntry(1, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_EnterHR3")); break;
        case 6 * 60: BeginEntry(2, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_EnterHR6")); break;
        case 9 * 60: BeginEntry(3, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_EnterHR9")); break;
        case 3 * 60 + 15:
            SetRateEntry(false);
            view_.ShowIndicator(2);
            // The test is aborted by now; going on would choose a workload from a rate that was
            // never accepted.
            if (!ReadHeartRate(heartRates_[0])) return;
            ChooseSecondStage();
            view_.ShowForce(PendulumForceKpm(workload2_));
            view_.ClearInfo();
            view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_SetCurrentWorkload"));
            view_.StartCountdown(
                30, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_Operation30seconds"));
            view_.ShowPicture(GuidedPicture::Pedalling);
            view_.SetAlarm(3, 45);
            ShowStageRow(1);
            break;
        case 6 * 60 + 15:
            SetRateEntry(false);
            view_.ClearInfo();
            view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_SetCurrentWorkload"));
            if (!ReadHeartRate(heartRates_[1])) return;
            ShowStageRow(2);
            // It is the first stage's rate that decides this, although the test ends only after
            // the second stage has been completed and its row shown. No third workload is chosen
            // and no alarm is armed.
            if (heartRates_[0] > kEarlyEndAbove) {
                passed3_ = false;
                FinishTest();
                return;
            }
            view_.ShowIndicator(3);
            ChooseThirdStage();
            view_.ShowForce(PendulumForceKpm(workload3_));
            // From here until the test ends the operator may stop it, even while the third stage
            // is being pedalled.
            stopAllowed_ = true;
            view_.EnableStopButton(true);
            view_.StartCountdown(
                30, TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_Operation30seconds"));
            view_.ShowPicture(GuidedPicture::Pedalling);
            view_.SetAlarm(6, 45);
            break;
        case 9 * 60 + 15:
            SetRateEntry(false);
            if (!ReadHeartRate(heartRates_[2])) return;
            // Set before FinishTest, which uses it to pick the message and to decide whether the
            // third rate is stored.
            passed3_ = true;
            view_.ClearInfo();
            view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_TestCompleted"));
            ShowStageRow(3);
            FinishTest();
            break;
        default: break;
    }
}

// Both checks are needed: an abort at 9:15 leaves stopAllowed_ set, while during saving the state
// is still Running.
void GuidedYmcaScript::StopBeforeThirdStage() {
    if (GetState() != State::Running || !stopAllowed_) return;
    passed3_ = false;
    FinishTest();
}

void GuidedYmcaScript::FinishTest() {
    StopTest();
    view_.ClearInfo();
    view_.RunPacer(false);
    view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_TestCompleted"));
    // The first rate is enough to tell the two short endings apart, because a stop is allowed only
    // after the early-end check has let the test go on.
    if (!passed3_)
        view_.ShowInformation(
            heartRates_[0] > kEarlyEndAbove
                ? TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_TestCompletedHrHi")
                : TextCtrl::Instance().GetText("TesvalR20YmcaTestForm", "_TestStopped2nd"));
    SaveResult(
        record_,
        [this] {
            record_.SetPassed3(passed3_);
            record_.SetWorkload2(static_cast<float>(workload2_));
            record_.SetWorkload3(static_cast<float>(workload3_));
            record_.SetRate1(heartRates_[0]);
            record_.SetRate2(heartRates_[1]);
            // A stopped test stores 0 here, while the third workload already chosen for it is
            // still recorded.
            record_.SetRate3(passed3_ ? heartRates_[2] : 0);
            record_.SetData({});
            record_.SetWorkloadInfo({});
            record_.SetRecorded(0);
        },
        [this] { return data_.AddYMCATest(&record_, true); });
}
