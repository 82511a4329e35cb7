/*
 * Runs three levels of four minutes as a chain of alarms, each step arming the next until a bad
 * entry or the reading at 12:15 ends it. The constructor fixes the power limits for the person,
 * and the typed workloads are checked against them. Workloads and heart rates collect in two
 * arrays indexed by level - 1, and FinishTest copies them into the record. The current level has
 * to be set before an entry is opened, because the entry's range and start position come from it.
 */
#include "guided/GuidedWhoScript.h"

#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"

// The order matters: the age gives the age group, and the group together with the weight class
// picks the three ranges. They are looked up once, so the limits stay the same for the whole test.
// The derived view_ refers to the same object as the base class's, but with the WHO hints
// available.
GuidedWhoScript::GuidedWhoScript(WhoGuideView& view, CIxoBDataManager& data, const CIxoPerson& person,
                                 GuidedRunSettings run, const WhoPowerLimits& menLimits,
                                 const WhoPowerLimits& womenLimits, double today)
    : GuidedScript(view, data, person, run), view_(view) {
    const bool man = IsMan(person);
    age_ = DateTime::AgeInYears(person.DateOfBirth, today);
    ageGroup_ = WhoPowerLimits::AgeGroup(age_);
    weightClass_ = WhoPowerLimits::WeightClass(man, person.Weight / 1000);
    limits_ = (man ? menLimits : womenLimits).For(weightClass_, ageGroup_);
}

// The base rates are 125, 140 and 155 for levels 1 to 3. At level 1, age group 0 is shown
// "130-135", group 1 "about" 125 and the others "115-120". HeartRateAdvice and SetEntryMode shift
// the same base by age group, so a change to the offsets here belongs there too.
void GuidedWhoScript::ShowTestInfo() {
    std::array<std::string, 3> power, heartRate;
    const std::string about = TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_About");
    for (int level = 1; level <= 3; ++level) {
        const int b = BaseHeartRate(level);
        const WhoPowerLimits::Range& range = limits_[static_cast<size_t>(level - 1)];
        const auto i = static_cast<size_t>(level - 1);
        heartRate[i] = ageGroup_ == 0   ? std::to_string(b + 5) + "-" + std::to_string(b + 10)
                       : ageGroup_ == 1 ? about + " " + std::to_string(b)
                                        : std::to_string(b - 10) + "-" + std::to_string(b - 5);
        // Only level 1 turns a range of equal ends into a single "about" figure; the later levels
        // print both ends even when they are equal.
        power[i] = level == 1 && range.low == range.high
                       ? about + " " + std::to_string(range.low)
                       : std::to_string(range.low) + "-" + std::to_string(range.high);
    }
    view_.ShowLevelHints(power, heartRate);
}

// Converts any integer without checking the level's range: 100 W at 50 rpm gives "2.00".
std::string GuidedWhoScript::ForceOfTyped(const std::string& text) const {
    const std::optional<long long> watts = Format::ParseInt(text);
    if (!watts) return "???";
    return ForceText(static_cast<double>(*watts) / Run().rpm);
}

// Lists the limits with a comma instead of a dash: for level 2 in age group 0 the base is 140 and
// the figures are "145, 150".
std::string GuidedWhoScript::HeartRateAdvice(int level) const {
    const int b = BaseHeartRate(level);
    const std::string figures = ageGroup_ == 0   ? std::to_string(b + 5) + ", " + std::to_string(b + 10)
                                : ageGroup_ == 1 ? std::to_string(b)
                                                 : std::to_string(b - 10) + ", " + std::to_string(b - 5);
    return TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_HrNotTooMuch") + figures + ".";
}

// Both entries are switched off first, so at most one is open afterwards. Mode None leaves
// entryLow_ and entryHigh_ as they were, and ReadWorkload depends on that, because it runs after
// the entry has been closed.
void GuidedWhoScript::SetEntryMode(EntryMode mode) {
    view_.SetEntry(GuidedEntry::HeartRate, false, 0, 220, 0);
    view_.SetEntry(GuidedEntry::Workload, false, entryLow_, entryHigh_, 0);
    if (mode == EntryMode::HeartRate) {
        const int b = BaseHeartRate(level_);
        // Starts inside the advised band: at level 1 that is 133 for age group 0, 125 for group 1
        // and 117 for the others.
        const int start = ageGroup_ == 0 ? b + 8 : ageGroup_ == 1 ? b : b - 8;
        view_.SetEntry(GuidedEntry::HeartRate, true, 0, kMaxHeartRate, start);
    } else if (mode == EntryMode::Workload) {
        const WhoPowerLimits::Range& range = limits_[static_cast<size_t>(level_ - 1)];
        // A range of 75 to 100 W starts at 80. A single first workload of 50 W opens 45 to 55 and
        // starts at 50.
        int start = range.low + 5;
        entryLow_ = range.low;
        entryHigh_ = range.high;
        // A single proposed first workload leaves the operator 5 W either way.
        if (level_ == 1 && range.low == range.high) {
            entryLow_ = range.low - 5;
            entryHigh_ = range.low + 5;
            start = range.low;
        }
        view_.SetEntry(GuidedEntry::Workload, true, entryLow_, entryHigh_, start);
    }
}

// Both ends of the range are accepted, and `watts` keeps its old value on failure. The clock and
// the entries are stopped before the error box is shown, and after false the test is aborted.
bool GuidedWhoScript::ReadWorkload(int& watts) {
    const std::optional<long long> typed = Format::ParseInt(view_.EntryText(GuidedEntry::Workload));
    if (typed && *typed >= entryLow_ && *typed <= entryHigh_) {
        watts = static_cast<int>(*typed);
        return true;
    }
    StopTest();
    view_.ShowError(typed ? TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_BadWorkload")
                          : TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_HrInteger"));
    Abort();
    return false;
}

void GuidedWhoScript::ShowLevelRow(int level) {
    const auto i = static_cast<size_t>(level - 1);
    view_.ShowRow(level, "", ForceText(static_cast<double>(workloads_[i]) / Run().rpm),
                  std::to_string(heartRates_[i]));
}

// Closes the entries as well, so neither can be edited once the test has ended.
void GuidedWhoScript::StopTest() {
    GuidedScript::StopTest();
    SetEntryMode(EntryMode::None);
}

void GuidedWhoScript::StartTest() {
    view_.RunPacer(true);
    view_.ClearInfo();
    view_.ShowPicture(GuidedPicture::Pedalling);
    view_.ShowIndicator(1);
    const WhoPowerLimits::Range& first = limits_[0];
    if (first.low == first.high)
        view_.AddInfo(FormatText(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_SelectFirstPower"),
                                 {first.low}));
    else
        view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_SuitableWorkload"));
    view_.AddInfo(HeartRateAdvice(1));
    // Has to come before SetEntryMode, which reads level_ to find the range.
    level_ = 1;
    SetEntryMode(EntryMode::Workload);
    view_.StartCountdown(30, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_Operation30Seconds"));
    // The alarm falls at the end of the 30 second countdown and is armed before the clock starts.
    view_.SetAlarm(0, 30);
    view_.StartClock();
}

// Serves levels 2 and 3; StartTest opens level 1 itself. The alarm that closes this entry is armed
// by the caller, which knows the current minute.
void GuidedWhoScript::BeginWorkloadEntry(int level) {
    const WhoPowerLimits::Range& range = limits_[static_cast<size_t>(level - 1)];
    level_ = level;
    view_.ShowIndicator(level);
    SetEntryMode(EntryMode::Workload);
    view_.EnableForce(true);
    view_.ClearInfo();
    view_.AddInfo(level == 2
                      ? FormatText(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_SelectPowerFrom"),
                                   {range.low, range.high})
                      : FormatText(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_SelectPower3"),
                                   {range.low, range.high}));
    view_.AddInfo(HeartRateAdvice(level));
    view_.StartCountdown(30, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_Operation30Seconds"));
    view_.ShowPicture(GuidedPicture::Pedalling);
}

void GuidedWhoScript::EndWorkloadEntry(int level, const std::string& comment) {
    view_.EnableForce(false);
    SetEntryMode(EntryMode::None);
    // The entry is already switched off here, so the view must still return the typed text. A bad
    // workload has aborted the test, and returning now leaves no alarm armed.
    if (!ReadWorkload(workloads_[static_cast<size_t>(level - 1)])) return;
    if (level > 1) view_.ClearEntry(GuidedEntry::HeartRate);
    view_.ShowPicture(GuidedPicture::Still);
    view_.ClearInfo();
    view_.AddInfo(level == 1 ? TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_ContinuePedaling")
                             : TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_SubjectHasPedal"));
    view_.ShowComment(comment);
    // Wakes 15 seconds before the level ends: 3:45, 7:45 and 11:45 for levels 1, 2 and 3.
    view_.SetAlarm(4 * level - 1, 45);
}

void GuidedWhoScript::BeginHeartRateEntry(const std::string& instruction) {
    view_.ClearInfo();
    view_.AddInfo(instruction);
    view_.StartCountdown(15, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_Operation15seconds"));
    view_.ShowPicture(GuidedPicture::HeartRate);
    SetEntryMode(EntryMode::HeartRate);
    // level_ is still the level just pedalled, so the reading follows at 4:15, 8:15 or 12:15.
    view_.SetAlarm(4 * level_, 15);
}

// The cases are keyed in seconds, so 4:45 is 285. A time that is not listed does nothing and arms
// nothing.
void GuidedWhoScript::AlarmReached(int minute, int second) {
    switch (AlarmKey(minute, second)) {
        case 30:
            EndWorkloadEntry(1, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_LastsTill4th"));
            break;
        // The second workload is read at 4:45, 45 seconds into its level, because the first 15
        // seconds go to typing the previous level's heart rate.
        case 4 * 60 + 45:
            EndWorkloadEntry(2, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_LastsTill8th"));
            break;
        case 8 * 60 + 45:
            EndWorkloadEntry(3, TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_LastsTill12th"));
            break;
        case 3 * 60 + 45:
        case 7 * 60 + 45:
        case 11 * 60 + 45:
            view_.ShowPicture(GuidedPicture::Prepare);
            view_.SetAlarm(minute + 1, 0);
            break;
        case 4 * 60:
            BeginHeartRateEntry(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_EnterHR4minutes"));
            break;
        case 8 * 60:
            BeginHeartRateEntry(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_EnterHR8thMinute"));
            break;
        case 12 * 60:
            BeginHeartRateEntry(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_Enter12th"));
            break;
        case 4 * 60 + 15:
        case 8 * 60 + 15:
        case 12 * 60 + 15: {
            // Minutes 4, 8 and 12 give levels 1, 2 and 3.
            const int level = minute / 4;
            if (!ReadHeartRate(heartRates_[static_cast<size_t>(level - 1)])) return;
            ShowLevelRow(level);
            if (level < 3) {
                BeginWorkloadEntry(level + 1);
                // Thirty seconds after this alarm, matching the countdown that BeginWorkloadEntry
                // has just started.
                view_.SetAlarm(minute, 45);
                return;
            }
            view_.ClearInfo();
            view_.AddInfo(TextCtrl::Instance().GetText("TesvalR20WhoTestForm", "_TestCompleted"));
            SetEntryMode(EntryMode::None);
            FinishTest();
            break;
        }
        default: break;
    }
}

void GuidedWhoScript::FinishTest() {
    StopTest();
    view_.RunPacer(false);
    // The second lambda is kept for StoreAgain, so it works on the member record_, which is still
    // there after this call returns.
    SaveResult(
        record_,
        [this] {
            record_.SetPower1(static_cast<float>(workloads_[0]));
            record_.SetPower2(static_cast<float>(workloads_[1]));
            record_.SetPower3(static_cast<float>(workloads_[2]));
            record_.SetRate1(heartRates_[0]);
            record_.SetRate2(heartRates_[1]);
            record_.SetRate3(heartRates_[2]);
            record_.SetData({});
            record_.SetWorkloadInfo({});
            record_.SetRecorded(0);
        },
        [this] { return data_.AddWHOTest(&record_, true); });
}
