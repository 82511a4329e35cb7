#pragma once
// The test of one ergometer in a multi-ergometer test: its panel, its person
// and (incremental tests) its protocol, the one test object of the chosen
// kind, the 500 ms tick, the start and the end. The person and the protocol
// are kept as IDs with copies, resolved through the data manager when they
// are stored, so a reload of the database never leaves a dangling record.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/IxoPerson.h"
#include "data/IxoProtocols.h"
#include "exercise/frame/Test.h"
#include "multi/BikeOwner.h"
#include "multi/MultiPanel.h"
#include "multi/MultiTestKind.h"
#include "multi/PanelOwner.h"

class AstrandTest;
class ManualTest;
class RampTest;
class WHOTest;
class YMCATest;

class SingleMultiTestCtrl : public PanelOwner {
public:
    // Builds the panel, places and shows it with its idle beat running, and
    // the test for a man of 30 years, 70 kg and 170 cm until a person is chosen.
    SingleMultiTestCtrl(BikeOwner& owner, const std::string& port, const std::string& deviceName,
                        int index, int count);
    // Stores the person's seat height, cadence and protocol when the test
    // finished; stops the ergometer.
    ~SingleMultiTestCtrl() override;
    SingleMultiTestCtrl(const SingleMultiTestCtrl&) = delete;
    SingleMultiTestCtrl& operator=(const SingleMultiTestCtrl&) = delete;

    // recreate: builds the test anew for the person; otherwise only the
    // cadence reference is refreshed. Sets the panel's workload range and
    // start value. False for a manual force or oxygen-uptake mode on a
    // connected version-3 ergometer, which cannot hold it.
    bool CreateTest(bool recreate);
    // Always true. A start that finds no ergometer, or that the test refuses,
    // leaves the bike on its panel with its reason shown, finished with
    // nothing to store, so the other bikes' results can still be stored.
    bool Start();
    // The test cannot even be started (StartAll's refusal): as a failed start.
    void RefuseStart(const std::string& reason);
    // The 500 ms test tick.
    void OnTick() override;
    // Once: a second call changes nothing.
    void FinishTest(bool success);
    // Before the start, on the idle beat.
    void ShowIdleReadings() override;
    void ApplyWorkloadChange() override;
    // The menus' choices, by ID; an ID that is gone chooses nothing.
    void OnPersonSelected(int personId) override;
    void OnProtocolSelected(int protocolId) override;
    // Age, maximal heart rate and the person's stored seat height, cadence and protocol.
    void UpdateMaxHeartRate();
    void TakeMaxHrFromPanel() override;
    // Åstrand only: the final heart-rate band of the workload; others leave both.
    void GetFinalHrLimits(int& low, int& high) const;
    std::string GetSupervisor() const;
    // The panel's text, and for a stopped test the line that says so.
    std::string GetAdditionalInfo() const;
    // Adds the panel's Borg rating as the final one, once.
    void TakeFinalBorg();
    void StopPanelTimers();
    void BringToFront();
    // The panel's Stop button: ends a manual test as a success, starts an
    // incremental protocol's cool-down, or stops an incremental test. An
    // Åstrand, WHO or YMCA test ends with its next tick as the test decides
    // at that second: stopped before its end, it is stored as a stopped test.
    void Stop() override;
    // The bar closes: a running test ends now, as its Stop would end it but
    // without a cool-down still to run.
    void EndNow();

    const BikeOwner& Owner() const { return owner_; }
    // When this bike's test beat starts from `now` (MainMultiBikeCtrl::BeatStart).
    std::chrono::steady_clock::time_point BeatStart(std::chrono::steady_clock::time_point now) override;
    int ManualMode() const override;
    MultiPanel& Panel() const { return *panel_; }
    const std::string& Port() const { return port_; }
    MultiTestKind Kind() const { return kind_; }
    bool IsFinished() const override { return finished_; }
    // Started and not finished.
    bool IsRunning() const { return started_ && !finished_; }
    bool Succeeded() const { return success_; }
    // Stopped by the user before its end: stored, with a line saying so.
    bool StoppedEarly() const { return stoppedEarly_; }
    // Finished without ever starting: nothing to store.
    bool NeverStarted() const { return neverStarted_; }
    // What "Save && Analyse" stores: a success or a stopped test.
    bool IsStorable() const { return finished_ && (success_ || stoppedEarly_); }
    bool IsStored() const { return stored_; }
    void MarkStored() { stored_ = true; }
    bool HasPerson() const { return person_.has_value(); }
    int PersonId() const { return personId_; }
    // The chosen person as it was chosen, or null.
    const CIxoPerson* Person() const override { return person_ ? &*person_ : nullptr; }
    bool IsWoman() const { return women_ != 0; }
    int Age() const { return age_; }
    // The chosen incremental protocol as it was chosen, or null.
    const CIxoRampProtocol* Protocol() const override { return protocol_ ? &*protocol_ : nullptr; }
    // The workload last taken from the panel or announced by the test, in the kind's unit.
    unsigned CurrentWorkload() const override { return workload_; }
    int MaxHr() const override { return maxHr_; }
    int AcceptedHr() const { return acceptedHr_; }
    const std::vector<std::int32_t>& BorgValues() const { return borgValues_; }
    const std::vector<std::int32_t>& WorkloadPerSecond() const { return workloadPerSecond_; }
    const TestParams::TestData& LastSample() const { return sample_; }

    Test* GetTest() const { return test_.get(); }
    AstrandTest* Astrand() const { return astrand_; }
    WHOTest* Who() const { return who_; }
    YMCATest* Ymca() const { return ymca_; }
    ManualTest* Manual() const { return manual_; }
    RampTest* Ramp() const { return ramp_; }

private:
    void BuildTest(int rpm);
    void SetKindWorkload();
    bool StartKind();
    void FailStart(const std::string& reason);
    void PassWorkload(unsigned workload);
    void ShowLinkState(bool lost);
    void PromptBorg(int second);
    void ActOnMessage(bool inCooldown);
    void BuildPersonMenu();
    void BuildProtocolMenu();
    void StorePersonSettings();
    // The strip changes colour only from the state named as its source.
    void MoveStrip(PanelStrip from, PanelStrip to);
    void Suggest(const std::string& text) { panel_->ShowSuggestion(text); }

    BikeOwner& owner_;
    std::unique_ptr<MultiPanel> panel_;
    const std::string port_;
    const MultiTestKind kind_;
    unsigned workload_ = 0;
    std::vector<std::int32_t> borgValues_;
    TestParams::TestData sample_{};
    TestParams::Message message_{};
    int personId_ = 0;
    std::optional<CIxoPerson> person_;
    bool failed_ = false;
    int acceptedHr_ = 0;
    std::unique_ptr<Test> test_;
    AstrandTest* astrand_ = nullptr;
    WHOTest* who_ = nullptr;
    YMCATest* ymca_ = nullptr;
    ManualTest* manual_ = nullptr;
    RampTest* ramp_ = nullptr;
    // The test runs on this copy; a stored record names the data manager's protocol of its ID.
    std::optional<CIxoRampProtocol> protocol_;
    std::vector<std::int32_t> workloadPerSecond_;
    int age_ = 30;
    int maxHr_ = 220;
    int women_ = 0;
    bool connected_ = false;
    // The test's last recorded second: the per-second work follows the
    // test's clock, which holds while the ergometer gives no reading.
    int recordedSecond_ = 0;
    bool linkLost_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool success_ = false;
    bool userStopped_ = false;
    bool stoppedEarly_ = false;
    bool neverStarted_ = false;
    bool stored_ = false;
    bool finalBorgTaken_ = false;
    bool alarmShown_ = false;
    unsigned lockedWorkload_ = 0;
    PanelStrip strip_ = PanelStrip::NoPerson;
};
