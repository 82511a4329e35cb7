/*
 * Sets up one ergometer's panel and test object, feeds the person and protocol choices into them,
 * and starts, stops and closes the test. A person choice leads through CreateTest, which refreshes
 * age, sex and maximal heart rate, builds the test from them and then gives the panel its workload
 * range. Start hands over to StartKind, the ticks then carry the test to FinishTest, and a start
 * that fails ends in FailStart. The object in test_ is shared through one typed pointer of its
 * kind, and most methods use test_ unchecked, so the constructor's CreateTest has to come before
 * them.
 */
#include "multi/SingleMultiTestCtrl.h"

#include "base/DateTime.h"
#include "base/IxoLogCtrl.h"
#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "data/IxoTestSettings.h"
#include "exercise/astrand/AstrandTest.h"
#include "exercise/frame/InterfaceVersion.h"
#include "exercise/frame/PredictedMaxHr.h"
#include "exercise/protocols/RampTest.h"
#include "exercise/manual/ManualMode.h"
#include "exercise/manual/ManualTest.h"
#include "exercise/who_ymca/WHOTest.h"
#include "exercise/who_ymca/YMCATest.h"
#include "multi/MultiBar.h"
#include "multi/MultiPlacement.h"
#include "multi/MultiScreens.h"
#include "multi/MultiWindowFactory.h"

namespace {

// Without a person the tests are built for a man of 30 years, 70 kg and 170 cm.
constexpr int kDefaultWeightGrams = 70000;
constexpr int kDefaultHeightCm = 170;

std::string FullName(const CIxoPerson& person) { return person.FirstName + " " + person.LastName; }

// Builds the menu line as name, tab and summary in brackets. The translated pieces are joined
// without a separator, so they have to bring their own leading spaces or commas. A start of 50,
// steps of 25 and 60 s give the start text, " 50W", the steps text and " 25W/60s", with the
// warm-up text in front and the cool-down text behind if the protocol has them.
std::string ProtocolCaption(const CIxoRampProtocol& p) {
    const TextCtrl& texts = TextCtrl::Instance();
    std::string summary;
    if (p.Warmup) summary += texts.GetText("SingleMultiTestCtrl", "_ProtocolWarmup");
    summary +=
        texts.GetText("SingleMultiTestCtrl", "_ProtocolStart") + " " + std::to_string(p.StartWorkload) + "W";
    summary += texts.GetText("SingleMultiTestCtrl", "_ProtocolSteps") + " " + std::to_string(p.StepWorkload);
    summary += "W/" + std::to_string(p.StepDuration) + "s";
    if (p.Cooldown) summary += texts.GetText("SingleMultiTestCtrl", "_ProtocolCooldown");
    return p.Name + "\t(" + summary + ")";
}

}  // namespace

// The panel comes first because everything after it writes to the panel or reads from it. The kind
// is copied from the owner and stays fixed for the life of the object.
SingleMultiTestCtrl::SingleMultiTestCtrl(BikeOwner& owner, const std::string& port,
                                         const std::string&, int index, int count)
    : owner_(owner), port_(port), kind_(owner.Kind()) {
    const TextCtrl& texts = TextCtrl::Instance();
    const bool separate = owner.SeparateWindows();
    panel_ = owner.Windows().CreatePanel(*this, separate, index);
    panel_->SetTestKind(kind_);
    panel_->ClearSuggestion();
    Suggest(texts.GetText("SingleMultiTestCtrl", "_InOrderToStart"));
    if (owner.Cooldown()) Suggest(texts.GetText("SingleMultiTestCtrl", "_CooldownOn"));
    // Set before CreateTest, which reads the cadence for the new test back from the panel.
    panel_->SetMetronomeRpm(owner.Metronome());
    CreateTest(true);
    BuildPersonMenu();
    BuildProtocolMenu();

    // A window of its own is placed by its index among the count of bikes and by the height of the
    // bar. Inside the bar there is nothing to place, and the Borg column follows the owner's
    // option.
    if (separate) {
        const MultiScreens& screens = owner.Screens();
        panel_->Place(SeparateWindowRect(index, count, screens.Monitors(), screens.MainWindowMonitor(),
                                         owner.Bar()->Geometry().height, panel_->DesignGeometry()));
    } else {
        panel_->ShowBorgColumn(owner.Borg());
    }
    panel_->Show();
    // The idle beat reads test_, which CreateTest has built by now.
    panel_->StartIdleTimer();
    panel_->SetPortText(port_);
    panel_->Relayout();
}

SingleMultiTestCtrl::~SingleMultiTestCtrl() {
    // A failed start is marked finished too, so neverStarted_ is what keeps its panel values out
    // of the person's settings. This has to run before the panel goes, because seat height and
    // cadence are read from it.
    if (finished_ && !neverStarted_) StorePersonSettings();
    // The panel holds a reference to this object and calls back into it, so it goes before the
    // test its callbacks use.
    panel_.reset();
    if (test_) {
        test_->StopByUser();
        test_.reset();
    }
}

void SingleMultiTestCtrl::StorePersonSettings() {
    // Nothing escapes a destructor; a failed write has been reported by the data manager.
    try {
        CIxoBDataManager& data = *GetDataManager();
        // The record is looked up again by ID, since the copy in person_ may have outlived it. A
        // person who is gone gets no settings stored.
        CIxoPerson* person = data.FindPersonById(personId_);
        if (!person) return;
        CIxoTestSettings settings(person);
        // Loads the existing row first, so the fields not set below keep their stored values, and
        // Stored then decides between update and insert.
        data.GetTestSettings(&settings);
        settings.SetSeatHeight(panel_->SeatHeight());
        settings.SetRPM(panel_->MetronomeRpm());
        // Without a protocol the ID loaded above stays as it was.
        if (protocol_) settings.SetRampProtocolID(protocol_->ID);
        if (settings.Stored)
            data.UpdateTestSettings(&settings);
        else
            data.AddTestSettings(&settings);
    } catch (const std::exception& e) {
        CIxoLogCtrl::Instance().Write(std::string("The person's test settings were not stored: ") + e.what());
    }
}

// Lists the persons under their groups, each with the ID that OnPersonSelected gets back. The data
// manager keeps the position between FirstGroup and NextGroup, so nothing inside the loop may
// begin another walk over the groups. A group without members still gets its entry.
void SingleMultiTestCtrl::BuildPersonMenu() {
    std::vector<PersonMenuGroup> menu;
    CIxoBDataManager& data = *GetDataManager();
    for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup()) {
        if (group->IsRecycleBin()) continue;
        PersonMenuGroup entry{{group->Name, group->ID}, {}};
        for (const CIxoPerson& person : group->Members)
            entry.persons.push_back({FullName(person), person.ID});
        menu.push_back(std::move(entry));
    }
    panel_->SetPersonMenu(menu);
}

// The IDs entered here come back through OnProtocolSelected. The caption serves the menu alone;
// the panel's protocol text shows the bare name.
void SingleMultiTestCtrl::BuildProtocolMenu() {
    std::vector<MenuEntry> menu;
    for (const CIxoRampProtocol& protocol : GetDataManager()->RampProtocols())
        menu.push_back({ProtocolCaption(protocol), protocol.ID});
    panel_->SetProtocolMenu(menu);
}

// An unknown ID returns before anything has changed, so the person chosen earlier stays, unlike an
// unknown protocol ID, which clears the choice.
void SingleMultiTestCtrl::OnPersonSelected(int personId) {
    const CIxoPerson* person = GetDataManager()->FindPersonById(personId);
    if (!person) return;
    // ID and copy are set together and before CreateTest, which takes age, sex, weight and height
    // from the copy and the stored settings through the ID.
    personId_ = personId;
    person_ = *person;
    panel_->SetPersonText(FullName(*person_));
    panel_->ClearSuggestion();
    const TextCtrl& texts = TextCtrl::Instance();
    switch (kind_) {
        case MultiTestKind::Astrand: Suggest(texts.GetText("SingleMultiTestCtrl", "_AstrandTestInfo")); break;
        case MultiTestKind::WHO: Suggest(texts.GetText("SingleMultiTestCtrl", "_WHOTestInfo")); break;
        case MultiTestKind::YMCA: Suggest(texts.GetText("SingleMultiTestCtrl", "_YMCATestInfo")); break;
        case MultiTestKind::Manual: Suggest(texts.GetText("SingleMultiTestCtrl", "_ManualTestInfo")); break;
        case MultiTestKind::Incremental:
            Suggest(texts.GetText("SingleMultiTestCtrl", "_RampTestInfo"));
            break;
    }
    // This is the one move away from NoPerson. Inside the bar it is skipped, so strip_ stays
    // NoPerson and the later moves, which name PersonChosen or Running as their source, have no
    // effect there.
    if (owner_.SeparateWindows()) MoveStrip(PanelStrip::NoPerson, PanelStrip::PersonChosen);
    panel_->ShowPersonSettings(true);
    CreateTest(true);
    // Follows CreateTest because that call has just renewed the maximal heart rate the lines
    // depend on.
    panel_->DrawMaxHrLines();
    owner_.UpdateStartButtons();
}

void SingleMultiTestCtrl::OnProtocolSelected(int protocolId) {
    // Cleared before the search, so an ID without a match leaves no protocol, an empty protocol
    // text and a null pointer for the ramp test.
    protocol_.reset();
    for (const CIxoRampProtocol& protocol : GetDataManager()->RampProtocols()) {
        if (protocol.ID != protocolId) continue;
        protocol_ = protocol;
        panel_->DrawFutureWorkload();
        break;
    }
    owner_.UpdateStartButtons();
    panel_->SetProtocolText(protocol_ ? protocol_->Name : std::string());
    // The existing test gets the new protocol without being rebuilt. Protocol() points into
    // protocol_, or is null if nothing matched.
    if (ramp_) ramp_->SetProtocol(Protocol());
}

// Works out age, maximal heart rate and sex for the next test, and brings the person's stored
// settings to the panel on the way. CreateTest calls it before BuildTest, which uses all of these
// values.
void SingleMultiTestCtrl::UpdateMaxHeartRate() {
    if (!person_) {
        women_ = 0;
        age_ = 30;
        maxHr_ = 220;
        return;
    }
    panel_->EnablePersonSettings();
    CIxoBDataManager& data = *GetDataManager();
    // The record may be gone although the copy is still held. Then Person is null, the stored
    // settings are skipped, and age and sex still come from the copy.
    CIxoTestSettings settings(data.FindPersonById(personId_));
    // Without a stored row the panel keeps the seat height and the cadence chosen for the test.
    if (settings.Person && data.GetTestSettings(&settings)) {
        panel_->SetSeatHeight(settings.SeatHeight);
        // A stored cadence of 0 counts as none and leaves the panel's value alone.
        if (settings.RPM != 0) panel_->SetMetronomeRpm(settings.RPM);
        if (kind_ == MultiTestKind::Incremental) {
            for (const CIxoRampProtocol& protocol : data.RampProtocols()) {
                // If the stored ID matches no protocol, the loop ends without touching protocol_
                // or the panel.
                if (protocol.ID != settings.RampProtocolID) continue;
                protocol_ = protocol;
                panel_->SetProtocolText(protocol_->Name);
                panel_->DrawFutureWorkload();
                break;
            }
        }
    }
    age_ = DateTime::AgeInYears(person_->DateOfBirth, DateTime::Today());
    maxHr_ = PredictedMaxHr(age_);
    // A value other than "M", an empty one included, selects the women's variant.
    women_ = person_->Sex != "M" ? 1 : 0;
    panel_->SetMaxHeartRate(maxHr_);
}

// Without a person the default maximum stays until Start, which reads the panel in either case.
void SingleMultiTestCtrl::TakeMaxHrFromPanel() {
    if (person_) maxHr_ = panel_->MaxHeartRate();
}

int SingleMultiTestCtrl::ManualMode() const { return owner_.ManualMode(); }

// Rebuilding runs in a fixed order: person data, release of the old test, new test, workload
// range. The last step comes after the build because the WHO and YMCA start values are asked from
// the new test object.
bool SingleMultiTestCtrl::CreateTest(bool recreate) {
    if (recreate) {
        // May take the person's stored cadence into the panel.
        UpdateMaxHeartRate();
        // The old test's destructor leaves its ergometer at 50 W.
        astrand_ = nullptr;
        // These pointers refer to the object owned by test_, so they are cleared before it is
        // destroyed; BuildTest then sets the one of the current kind.
        who_ = nullptr;
        ymca_ = nullptr;
        manual_ = nullptr;
        ramp_ = nullptr;
        // The old test goes before the new one is built on the same port. The other way round, its
        // destructor would still set its load after the new test had taken over.
        test_.reset();
        // The connection state belonged to the old test, so the idle readings start over as
        // unconnected.
        connected_ = false;
        BuildTest(panel_->MetronomeRpm());
    } else {
        test_->SetRpmRef(panel_->MetronomeRpm());
    }
    SetKindWorkload();
    // The mode can be judged here just for a connected ergometer. If it is not connected yet, a
    // refusal can still come from the test's own Start, which StartKind reports. Returning false
    // leaves workload_ at its former value.
    if (kind_ == MultiTestKind::Manual && test_->IsConnected() && IsVersion3Link(test_->Ergometer()) &&
        IsRefusedOnVersion3(ModeOfIndex(owner_.ManualMode())))
        return false;
    workload_ = panel_->GetWorkload();
    return true;
}

// Creates the test object of the kind and keeps two references to it: the owning test_ and the
// typed pointer, which is taken before the move empties the local one.
void SingleMultiTestCtrl::BuildTest(int rpm) {
    // Weights are in grams. The WHO and manual tests get whole kilograms by integer division, so
    // 70900 becomes 70.
    const int weight = person_ ? person_->Weight : kDefaultWeightGrams;
    const int height = person_ ? person_->Height : kDefaultHeightCm;
    const bool cooldown = owner_.Cooldown();
    const Test::BikeSource& bikes = owner_.Bikes();
    switch (kind_) {
        case MultiTestKind::Astrand: {
            auto test = std::make_unique<AstrandTest>(port_, rpm, women_, age_, false, cooldown, bikes);
            astrand_ = test.get();
            test_ = std::move(test);
            break;
        }
        case MultiTestKind::WHO: {
            auto test = std::make_unique<WHOTest>(port_, rpm, women_, static_cast<unsigned>(weight / 1000),
                                                  static_cast<unsigned>(age_), static_cast<unsigned>(height),
                                                  cooldown, bikes);
            who_ = test.get();
            test_ = std::move(test);
            break;
        }
        case MultiTestKind::YMCA: {
            auto test = std::make_unique<YMCATest>(port_, rpm, women_, cooldown, bikes);
            ymca_ = test.get();
            test_ = std::move(test);
            break;
        }
        case MultiTestKind::Manual: {
            auto test = std::make_unique<ManualTest>(port_, rpm, women_, age_, cooldown, owner_.ManualMode(),
                                                     static_cast<float>(weight / 1000), bikes);
            manual_ = test.get();
            test_ = std::move(test);
            break;
        }
        case MultiTestKind::Incremental: {
            // Protocol() may be null here, as the test is built before a protocol is chosen;
            // OnProtocolSelected hands it over later.
            auto test = std::make_unique<RampTest>(port_, rpm, maxHr_, Protocol(), bikes);
            ramp_ = test.get();
            test_ = std::move(test);
            break;
        }
    }
    // The test follows this test's options, never the single-test settings, and
    // nobody here answers the automatic control's proposals.
    test_->SetDecisions({cooldown, false});
}

// Gives the panel the limits and, for WHO, YMCA and incremental tests, a start value, with the
// range set before the value. It needs the typed pointer of the kind, so it runs after BuildTest.
void SingleMultiTestCtrl::SetKindWorkload() {
    switch (kind_) {
        case MultiTestKind::Astrand:
            // The upper limit is 900 for a woman and 1500 for a man, which is why a change of
            // person has to come through here again.
            if (women_)
                panel_->SetWorkloadRange(300, 900, 300, 150, 75, false);
            else
                panel_->SetWorkloadRange(300, 1500, 600, 300, 150, false);
            // The panel redraws for the person's sex.
            panel_->SetTestKind(kind_);
            break;
        case MultiTestKind::WHO: {
            panel_->SetWorkloadRange(0, 700, 20, 10, 5, false);
            // A negative suggestion leaves the panel's value alone; cast to unsigned it would turn
            // into a huge workload.
            const std::int32_t suggested = who_->GetSuggestedWorkload();
            if (suggested >= 0) panel_->SetWorkload(static_cast<unsigned>(suggested));
            break;
        }
        case MultiTestKind::YMCA:
            panel_->SetWorkloadRange(0, 1500, 125, 75, 50, false);
            // The first stage's workload, which the test sets at its start.
            panel_->SetWorkload(ymca_->ChooseStageWorkload());
            break;
        case MultiTestKind::Manual:
            // The panel's unit, set with its test kind, gives the range.
            break;
        case MultiTestKind::Incremental:
            panel_->SetWorkloadRange(0, 700, 20, 10, 5, false);
            // With a warm-up the panel begins at the warm-up workload: a warm-up of 40 before a
            // start of 75 shows 40. Without a protocol the value is left as it is.
            if (protocol_)
                panel_->SetWorkload(static_cast<unsigned>(protocol_->Warmup ? protocol_->WarmupWorkload
                                                                            : protocol_->StartWorkload));
            panel_->ShowProtocolChoice();
            // The protocol drives the workload.
            panel_->SetWorkloadButtonsVisible(false);
            break;
    }
}

// ReturnHrRpm is given the connection state seen on the previous beat, and the current state is
// then kept for the next one.
void SingleMultiTestCtrl::ShowIdleReadings() {
    int heartRate = 0, rpm = 0;
    test_->ReturnHrRpm(connected_, heartRate, rpm);
    panel_->ShowLiveReadings(heartRate, rpm);
    connected_ = test_->IsConnected();
}

// BuildTest sets a single typed pointer, so one of these lines acts. The manual test's answer is
// dropped here; ApplyWorkloadChange looks at it.
void SingleMultiTestCtrl::PassWorkload(unsigned workload) {
    if (astrand_) astrand_->SetWorkload(static_cast<int>(workload));
    if (who_) who_->SetWorkload(workload);
    if (ymca_) ymca_->SetWorkload(workload);
    if (manual_) manual_->SetWorkload(static_cast<int>(workload));
    if (ramp_) ramp_->SetWorkload(static_cast<std::int32_t>(workload));
}

void SingleMultiTestCtrl::ApplyWorkloadChange() {
    if (!panel_->IsWorkloadChanged()) return;
    // Taken before the test answers, so workload_ holds the panel's new value even after a
    // refusal.
    workload_ = panel_->GetWorkload();
    if (manual_) {
        // Only a refusal by the ergometer is about the mode; without one nothing was sent.
        if (!manual_->SetWorkload(static_cast<int>(workload_)) && manual_->Ergometer())
            Suggest(TextCtrl::Instance().GetText("Restrictions", "_CannotChangeForce"));
        return;
    }
    PassWorkload(workload_);
}

std::chrono::steady_clock::time_point SingleMultiTestCtrl::BeatStart(
    std::chrono::steady_clock::time_point now) {
    return owner_.BeatStart(now);
}

// Clears the results of a run, takes the last inputs from the panel and then tries the ergometer.
// Both kinds of failure, a refusal by the test and a failed connection, end in FailStart instead
// of reaching the caller.
bool SingleMultiTestCtrl::Start() {
    // The tick records seconds greater than this one, so recording begins with second 1.
    recordedSecond_ = 0;
    linkLost_ = false;
    finished_ = false;
    success_ = false;
    userStopped_ = false;
    stoppedEarly_ = false;
    lockedWorkload_ = 0;
    workloadPerSecond_.clear();
    // The panel's figure counts from here on, in place of the one predicted from the age.
    maxHr_ = panel_->MaxHeartRate();
    panel_->SetBorgHeadingEnabled(owner_.Borg());
    panel_->LockPerson();
    panel_->HideChoices();
    // Moved to Running before the attempt, because FailStart turns the strip to Failed from
    // Running.
    MoveStrip(PanelStrip::PersonChosen, PanelStrip::Running);
    panel_->StartTestTimer();
    const TextCtrl& texts = TextCtrl::Instance();
    Suggest(texts.GetText("SingleMultiTestCtrl", "_TestStarted"));
    workload_ = panel_->GetWorkload();
    failed_ = false;
    try {
        if (StartKind())
            started_ = true;
        else
            FailStart(texts.GetText("Restrictions", "_ConstantForceNotSupported"));
    } catch (const Test::EConnectFailed& failure) {
        FailStart(failure.opening.RefusalOr(texts.GetText("SingleMultiTestCtrl", "_ConnectionFailed")));
    }
    return true;
}

// Starts the test first, then passes the workload, then enables the Stop button. A refused start
// returns before the last two steps, so no workload goes out and the button is not enabled.
bool SingleMultiTestCtrl::StartKind() {
    switch (kind_) {
        case MultiTestKind::Astrand:
            if (!test_->Start()) return false;
            astrand_->SetWorkload(static_cast<int>(workload_));
            panel_->SetStopEnabled(true);
            return true;
        case MultiTestKind::WHO:
            if (!test_->Start()) return false;
            who_->SetWorkload(workload_);
            panel_->SetStopEnabled(true);
            return true;
        case MultiTestKind::YMCA:
            // The test sets its workloads itself.
            panel_->SetWorkloadButtonsEnabled(false);
            if (!test_->Start()) return false;
            panel_->SetStopEnabled(true);
            return true;
        case MultiTestKind::Manual:
            if (!test_->Start()) return false;
            manual_->SetWorkload(static_cast<int>(workload_));
            // Only a started test may be stopped: a stop counts as its success.
            panel_->SetStopEnabled(true);
            return true;
        case MultiTestKind::Incremental:
            // The test was built with the maximum known at that time; Start has since read the
            // panel again.
            ramp_->SetMaxHeartRate(maxHr_);
            if (!test_->Start()) return false;
            ramp_->SetWorkload(static_cast<std::int32_t>(workload_));
            panel_->SetStopEnabled(true);
            return true;
    }
    return false;
}

// Marks the bike finished while started_ stays false. IsRunning is then false, so EndNow does
// nothing, and IsStorable is false because neither success_ nor stoppedEarly_ is set.
void SingleMultiTestCtrl::FailStart(const std::string& reason) {
    MoveStrip(PanelStrip::Running, PanelStrip::Failed);
    panel_->ClearSuggestion();
    Suggest(reason);
    panel_->SetWorkloadButtonsEnabled(false);
    // Nothing will come of this bike; the others' results must not wait for it.
    neverStarted_ = true;
    finished_ = true;
    owner_.UpdateSaveButton();
}

// A bike that is running or already finished keeps its state, so a late refusal cannot overwrite a
// result.
void SingleMultiTestCtrl::RefuseStart(const std::string& reason) {
    if (started_ || finished_) return;
    FailStart(reason);
}

// The first call decides the result. After that the manual Stop, a tick and EndNow may all arrive
// here again without changing it.
void SingleMultiTestCtrl::FinishTest(bool success) {
    if (finished_) return;
    // The heading names the full minutes reached: an end at 754 s gives 12.
    if (owner_.Borg())
        panel_->SetBorgHeading(FormatText(TextCtrl::Instance().GetText("SingleMultiTestCtrl", "_BorgIndexAt"),
                                          {sample_.Second / 60}));
    finished_ = true;
    success_ = success;
    if (success && !failed_) {
        MoveStrip(PanelStrip::Running, PanelStrip::Succeeded);
        panel_->ShowSavePanel();
    } else {
        MoveStrip(PanelStrip::Running, PanelStrip::Failed);
        // A stopped test is stored too, with what the supervisor writes.
        if (stoppedEarly_) panel_->ShowSavePanel();
    }
    owner_.UpdateSaveButton();
}

// The button goes off first, so a second press cannot repeat the request. A manual test finishes
// right here; the other kinds finish when a later tick brings their final message.
void SingleMultiTestCtrl::Stop() {
    panel_->SetStopEnabled(false);
    switch (kind_) {
        case MultiTestKind::Manual: FinishTest(true); break;
        case MultiTestKind::Incremental:
            // With a cool-down the test runs on and finishes when the cool-down does.
            if (protocol_ && protocol_->Cooldown)
                ramp_->StartCooldown();
            else
                ramp_->StopByUser();
            break;
        case MultiTestKind::Astrand:
        case MultiTestKind::WHO:
        case MultiTestKind::YMCA:
            // Has to be set before the next tick, because ActOnMessage copies it into
            // stoppedEarly_ when the test reports its failure.
            userStopped_ = true;
            test_->StopByUser();
            break;
    }
}

// Finishes the test before returning instead of waiting for the timer. Stop would not do for an
// incremental test, since it could start a cool-down.
void SingleMultiTestCtrl::EndNow() {
    if (!IsRunning()) return;
    if (kind_ == MultiTestKind::Manual) {
        Stop();
        return;
    }
    panel_->SetStopEnabled(false);
    // As in Stop, an incremental test is not marked as stopped by the user, so its failure does
    // not count as stopped early.
    userStopped_ = kind_ != MultiTestKind::Incremental;
    test_->StopByUser();
    // A stopped test gives its final status on the next tick, whatever the link does.
    OnTick();
}

void SingleMultiTestCtrl::MoveStrip(PanelStrip from, PanelStrip to) {
    if (strip_ != from) return;
    strip_ = to;
    panel_->SetStrip(to);
}

// Uses the current workload_, so the band changes with it. Callers set low and high beforehand, as
// the other kinds leave them untouched.
void SingleMultiTestCtrl::GetFinalHrLimits(int& low, int& high) const {
    if (astrand_) AstrandTest::GetTargetHrBand(low, high, women_, static_cast<int>(workload_));
}

std::string SingleMultiTestCtrl::GetSupervisor() const { return panel_->Supervisor(); }

std::string SingleMultiTestCtrl::GetAdditionalInfo() const {
    std::string info = panel_->AdditionalInfo();
    // Appended to a local copy of the panel's text, so repeated calls do not pile up the sentence.
    if (stoppedEarly_)
        AppendSentence(info, TextCtrl::Instance().GetText("SingleMultiTestCtrl", "_TestFailedEarly"));
    return info;
}

void SingleMultiTestCtrl::TakeFinalBorg() {
    // A store that failed and is tried again must not rate twice.
    if (finalBorgTaken_) return;
    finalBorgTaken_ = true;
    // The box counts its items from 0 while the scale begins at 6, so item 7 is stored as 13.
    borgValues_.push_back(panel_->BorgIndex() + 6);
}

void SingleMultiTestCtrl::StopPanelTimers() { panel_->StopTimers(); }

void SingleMultiTestCtrl::BringToFront() { panel_->BringToFront(); }
