// The 500 ms test tick of one ergometer: the test's step, the workload between
// panel and test, the readings and Borg prompts, and the test's message.
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "exercise/astrand/AstrandTest.h"
#include "exercise/protocols/RampTest.h"
#include "exercise/who_ymca/WHOTest.h"
#include "multi/MainMultiBikeCtrl.h"
#include "multi/SingleMultiTestCtrl.h"

namespace {

constexpr int kBorgFirstPrompt = 50;  // no prompt in the first minute
constexpr int kBorgOpenSeconds = 15;  // the box takes a rating this long after a full minute
// Added to the item number to get the rating: item 0 is 6 and item 14 is 20.
constexpr int kBorgScaleLow = 6;      // item 0 of the box

}  // namespace

// Steps the test once, then works through the result in a fixed order: link state, workload,
// recording, message. The message comes last so that a final one finishes the test after the
// sample of the same second has been recorded.
void SingleMultiTestCtrl::OnTick() {
    const TestParams::TickResult tick = test_->Tick();
    // Kept as members because FinishTest and ActOnMessage read them after this step.
    sample_ = tick.Data;
    message_ = tick.Msg;
    const bool inCooldown = test_->IsInCooldown();
    ShowLinkState(test_->IsLinkLost());

    // The YMCA test sets its workloads itself.
    if (kind_ != MultiTestKind::YMCA && panel_->IsWorkloadChanged()) {
        // The test has already made its step, so a change on the panel takes effect from the next
        // tick on.
        workload_ = panel_->GetWorkload();
        PassWorkload(workload_);
    }
    if (inCooldown) {
        // During a cool-down the protocol's workload replaces the panel's in what is recorded. A
        // cool-down workload of 25 gives 25; zero, a negative value or another kind of test gives
        // 0.
        const std::int32_t cooldown =
            kind_ == MultiTestKind::Incremental && protocol_ ? protocol_->CooldownWorkload : 0;
        workload_ = cooldown > 0 ? static_cast<unsigned>(cooldown) : 0;
    }

    // A tick that held the test's clock recorded no sample: it records no
    // workload either, or the analyses would pair each sample with the
    // workload of an earlier second.
    if (sample_.Second > recordedSecond_) {
        // Ticks come every 500 ms while the clock counts seconds, so ticks at seconds 7, 7 and 8
        // add two entries. The Borg prompt sits in the same branch and so also runs once for a
        // recorded second.
        recordedSecond_ = sample_.Second;
        workloadPerSecond_.push_back(static_cast<std::int32_t>(workload_));
        panel_->UpdateReadings(sample_.Rpm, sample_.HeartRate, sample_.Power * 6, sample_.Force,
                               sample_.Second, 0, inCooldown);
        if (owner_.Borg()) PromptBorg(sample_.Second);
    }
    // A lost link's last cadence is no reading.
    if (!linkLost_ && (owner_.SeparateWindows() || kind_ == MultiTestKind::Manual))
        panel_->ShowCadence(sample_.Rpm);

    ActOnMessage(inCooldown);

    // Below 75 % of the maximal heart rate, compared exactly.
    if (alarmShown_ && static_cast<long long>(sample_.HeartRate) * 4 < static_cast<long long>(maxHr_) * 3) {
        // Clearing the flag makes the next alarm message switch the display on again. With a
        // maximum of 190 the alarm goes out at 142, as 568 is below 570, but not at 143, which
        // gives 572.
        alarmShown_ = false;
        panel_->SetHeartRateAlarm(false);
    }
}

// Acts on a change alone; otherwise the same suggestion would be added on each tick while the link
// is down.
void SingleMultiTestCtrl::ShowLinkState(bool lost) {
    if (lost == linkLost_) return;
    linkLost_ = lost;
    panel_->ShowLinkLost(lost);
    const TextCtrl& texts = TextCtrl::Instance();
    Suggest(lost ? texts.GetText("SingleMultiTestCtrl", "_ConnectionLost")
                 : texts.GetText("SingleMultiTestCtrl", "_ConnectionBack"));
}

// Opens the rating box at each full minute, blinks it and takes the rating when it closes. For the
// first minute, second 60 sets the heading to 1, seconds 60 to 75 keep the box open with the
// highlight on at even seconds, and second 76 closes it and stores the rating.
void SingleMultiTestCtrl::PromptBorg(int second) {
    // Seconds 51 to 59 pass this check but match none of the cases below, so the first prompt
    // comes at 60.
    if (second <= kBorgFirstPrompt) return;
    const int intoMinute = second % 60;
    if (intoMinute == 0)
        panel_->SetBorgHeading(
            FormatText(TextCtrl::Instance().GetText("SingleMultiTestCtrl", "_BorgIndexAt"), {second / 60}));
    if (intoMinute <= kBorgOpenSeconds) {
        // Checked throughout the open period, so the box still opens if the full minute itself was
        // not recorded.
        if (!panel_->IsBorgBoxEnabled()) panel_->SetBorgBoxEnabled(true);
        panel_->SetBorgHighlighted(second % 2 == 0);
    }
    if (intoMinute == kBorgOpenSeconds + 1) {
        // The rating is whatever item the box shows at this moment, whether or not it was touched.
        panel_->SetBorgBoxEnabled(false);
        borgValues_.push_back(panel_->BorgIndex() + kBorgScaleLow);
    }
}

// Turns the test's message of this tick into suggestions, panel settings and, for the final codes,
// the end of the test. It also runs on ticks that recorded no sample.
void SingleMultiTestCtrl::ActOnMessage(bool inCooldown) {
    const TextCtrl& texts = TextCtrl::Instance();
    const std::int32_t value = message_.Value;
    switch (message_.Code) {
        case TestMessageCode::NewWorkload:
            if (kind_ == MultiTestKind::YMCA)
                Suggest(FormatText(texts.GetText("SingleMultiTestCtrl", "_WorkloadChangedKpm"), {value}));
            else if (kind_ == MultiTestKind::Incremental)
                Suggest(FormatText(texts.GetText("SingleMultiTestCtrl", "_WorkloadChangedWatt"), {value}));
            // A negative workload is never applied.
            if (value >= 0) {
                // Written directly as well, so the next recorded second carries the new workload.
                workload_ = static_cast<unsigned>(value);
                // Accepted, it counts as changed: the next tick hands it back to the test.
                panel_->SetWorkload(workload_);
            }
            break;
        case TestMessageCode::WorkloadLocked:
            // Åstrand and WHO tests both lock the buttons, but just the WHO test opens them again,
            // with its next level.
            if (astrand_) {
                panel_->SetWorkloadButtonsEnabled(false);
                Suggest(texts.GetText("SingleMultiTestCtrl", "_WorkloadSelectOver"));
                // The band is worked out from the workload that has just been locked.
                int low = 0, high = 0;
                GetFinalHrLimits(low, high);
                Suggest(FormatText(texts.GetText("SingleMultiTestCtrl", "_FinalHRLimits"), {low, high}));
            } else if (who_) {
                panel_->SetWorkloadButtonsEnabled(false);
                // Remembered because the next level's range starts above it.
                lockedWorkload_ = workload_;
            }
            break;
        case TestMessageCode::NextLevelSuggestion: {
            if (!who_) break;
            panel_->SetWorkloadButtonsEnabled(true);
            const std::int32_t w = who_->GetSuggestedWorkload();
            const std::int32_t hr = who_->GetTargetHeartRate();
            // The next level has to be harder: after a level locked at 100 the lowest choice is
            // 105. The range is set before the suggested value so that the value meets the new
            // limits.
            panel_->SetWorkloadRange(lockedWorkload_ + 5, WHOTest::kMaxWorkload, 20, 10, 5, false);
            if (w >= 0) panel_->SetWorkload(static_cast<unsigned>(w));
            Suggest(texts.GetText("SingleMultiTestCtrl", "_AdjustWorkload"));
            Suggest(
                FormatText(texts.GetText("SingleMultiTestCtrl", "_WorkloadSuggestion"), {w - 10, w + 10}));
            Suggest(
                FormatText(texts.GetText("SingleMultiTestCtrl", "_HeartRateSuggestion"), {hr - 10, hr + 10}));
            break;
        }
        case TestMessageCode::TestPassed:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_TestSuccesfull"));
            // With a cool-down the heart rate was already taken when the cool-down started, so a
            // pass reported during it does not replace that value.
            if (!inCooldown) acceptedHr_ = value;
            // FinishTest shows a success just while failed_ is false, so the flag is cleared
            // before the call.
            failed_ = false;
            FinishTest(true);
            break;
        // Leaving the band ends the test without stoppedEarly_ being set, so unlike a stopped test
        // it is not storable.
        case TestMessageCode::HeartRateAboveBand:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_TestFailedHrHi"));
            FinishTest(false);
            break;
        case TestMessageCode::HeartRateBelowBand:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_TestFailedHrLo"));
            FinishTest(false);
            break;
        case TestMessageCode::TestFailed:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_TestFailed"));
            // Both flags are set before FinishTest, which reads stoppedEarly_ to decide whether
            // the save panel appears.
            failed_ = true;
            // Åstrand, WHO and YMCA tests fail only when stopped before their end.
            stoppedEarly_ = userStopped_;
            FinishTest(false);
            break;
        case TestMessageCode::HeartRateNotSteady:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_HrNotSteady"));
            break;
        case TestMessageCode::FinishAfterStage2:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_FinishAfter2nd"));
            break;
        case TestMessageCode::HeartRateMissing:
            // What follows from the missing heart rate differs by kind.
            if (astrand_)
                Suggest(texts.GetText("SingleMultiTestCtrl", "_HeartRateMissingSteady"));
            else if (who_)
                Suggest(texts.GetText("SingleMultiTestCtrl", "_HeartRateMissingLevel"));
            else if (kind_ == MultiTestKind::YMCA)
                Suggest(texts.GetText("SingleMultiTestCtrl", "_HeartRateMissingStage"));
            else
                Suggest(texts.GetText("SingleMultiTestCtrl", "_HeartRateMissingStep"));
            break;
        case TestMessageCode::CooldownStarted:
            // The heart rate that counts is the one at the end of the load. The test stays
            // unfinished until the cool-down reports its own end.
            acceptedHr_ = value;
            Suggest(texts.GetText("SingleMultiTestCtrl", "_CooldownStart"));
            break;
        case TestMessageCode::CooldownFinished:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_CooldownFinish"));
            failed_ = false;
            FinishTest(true);
            break;
        case TestMessageCode::AutoKeepWorkload:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_AstrandControlNo"));
            break;
        case TestMessageCode::AutoControlEnds:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_AstrandControlDone"));
            break;
        case TestMessageCode::AutoControlStarts:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_AstrandControlStart"));
            break;
        case TestMessageCode::HeartRateAlarm:
            // Each message flips the display, so a run of them makes it blink; OnTick switches it
            // off once the heart rate has dropped far enough.
            alarmShown_ = !alarmShown_;
            panel_->SetHeartRateAlarm(alarmShown_);
            break;
        case TestMessageCode::PowerRaisedToMinimum:
            Suggest(texts.GetText("Restrictions", "_SetPowerSmaller"));
            break;
        // Codes without a case of their own need nothing from the panel.
        default: break;
    }
}
