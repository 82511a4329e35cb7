#include "multi/MainMultiBikeCtrl.h"

#include <algorithm>
#include <exception>

#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "exercise/frame/UnstoredTestQuestion.h"
#include "multi/MultiBar.h"
#include "multi/MultiPlacement.h"
#include "multi/MultiResultRecords.h"

namespace {

// The hourglass for a scope, given back however the scope is left.
class WaitCursor {
public:
    explicit WaitCursor(MainWindowControl& window) : window_(window) { window_.SetWaitCursor(true); }
    ~WaitCursor() { window_.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    MainWindowControl& window_;
};

std::string ManualWorkloadHeading(int manualMode) {
    const TextCtrl& texts = TextCtrl::Instance();
    switch (manualMode) {
        case 1: return texts.GetText("MainMultiBikeCtrl", "_WorkloadKpm");
        case 2: return texts.GetText("MainMultiBikeCtrl", "_BrakeForceN");
        case 3: return texts.GetText("MainMultiBikeCtrl", "_O2UptakeLMIN");
        case 4: return texts.GetText("MainMultiBikeCtrl", "_O2UptakeMLKGMIN");
        case 5: return texts.GetText("MainMultiBikeCtrl", "_TargeHR");
        default: return texts.GetText("MainMultiBikeCtrl", "_WorkloadW");
    }
}

}  // namespace

MainMultiBikeCtrl::MainMultiBikeCtrl(MultiServices services) : services_(std::move(services)) {
    services_.mainWindow->Disable();
}

MainMultiBikeCtrl::~MainMultiBikeCtrl() {
    MainWindowControl& main = *services_.mainWindow;
    main.SetWaitCursor(true);
    main.Enable();
    if (bar_) bar_->StopStartTimer();
    while (!bikes_.empty()) {
        bikes_.back()->StopPanelTimers();
        bikes_.pop_back();
        if (bar_) {
            main.Repaint();
            bar_->Repaint();
        }
    }
    main.SetWaitCursor(false);
    if (bar_) {
        bar_->ControllerGone();
        // The ports were this test's from the bar's start; a search polling
        // them meanwhile would have taken an ergometer from its bike.
        main.ResumeDeviceSearch();
    }
}

bool MainMultiBikeCtrl::Run() {
    MultiChoice choice;
    const bool accepted = services_.settings->Ask(choice);
    if (!accepted || choice.ports.empty()) return false;
    // A manual test runs on without a cool-down or Borg ratings.
    if (choice.kind == MultiTestKind::Manual) {
        choice.cooldown = false;
        choice.borg = false;
    }
    options_ = choice;

    WaitCursor wait(*services_.mainWindow);
    bar_ = services_.windows->CreateBar(*this);
    const int count = static_cast<int>(options_.ports.size());
    if (options_.separateWindows)
        TileSeparateWindows();
    else
        StackPanels(count);
    LabelBar();
    bar_->Show();
    for (int i = 0; i < count; ++i) {
        const std::string device =
            static_cast<size_t>(i) < options_.devices.size() ? options_.devices[i] : "";
        bikes_.push_back(std::make_unique<SingleMultiTestCtrl>(*this, options_.ports[i], device, i, count));
    }
    return true;
}

void MainMultiBikeCtrl::LabelBar() {
    const TextCtrl& texts = TextCtrl::Instance();
    const std::string heading = bar_->Heading();
    switch (options_.kind) {
        case MultiTestKind::Astrand:
            bar_->SetCaption("Astrand " + heading);
            bar_->SetWorkloadHeading(texts.GetText("MainMultiBikeCtrl", "_WorkloadKpm"));
            break;
        case MultiTestKind::WHO:
            bar_->SetCaption("WHO " + heading);
            bar_->SetWorkloadHeading(texts.GetText("MainMultiBikeCtrl", "_WorkloadWatt"));
            break;
        case MultiTestKind::YMCA:
            // The YMCA test's workloads are in kpm/min.
            bar_->SetCaption("YMCA " + heading);
            bar_->SetWorkloadHeading(texts.GetText("MainMultiBikeCtrl", "_WorkloadKpm"));
            break;
        case MultiTestKind::Manual:
            bar_->SetCaption(texts.GetText("MainMultiBikeCtrl", "_ManualProtocol") + " " + heading);
            bar_->SetWorkloadHeading(ManualWorkloadHeading(options_.manualMode));
            break;
        case MultiTestKind::Incremental:
            bar_->SetCaption(texts.GetText("MainMultiBikeCtrl", "_Incremental") + " " + heading);
            bar_->SetWorkloadHeading(texts.GetText("MainMultiBikeCtrl", "_WorkloadWatt"));
            break;
    }
}

void MainMultiBikeCtrl::TileSeparateWindows() {
    bar_->PlaceAsStrip(
        StripBarRect(bar_->Geometry(), bar_->LabelPanelHeight(), services_.screens->Monitors().at(0)));
}

void MainMultiBikeCtrl::StackPanels(int count) {
    bar_->PlaceAsStack(
        StackedBarRect(bar_->Geometry(), services_.screens->Monitors().at(0), count, options_.borg),
        options_.borg);
}

bool MainMultiBikeCtrl::CreateAndStart(SingleMultiTestCtrl& bike) {
    if (!bike.CreateTest(false)) {
        bike.RefuseStart(TextCtrl::Instance().GetText("Restrictions", "_UnableToStartForce"));
        return false;
    }
    bike.Start();
    return true;
}

void MainMultiBikeCtrl::ShowUnableToStart() {
    if (unableToStartShown_) return;
    unableToStartShown_ = true;
    UserPrompts::Instance().ShowMessage(TextCtrl::Instance().GetText("Restrictions", "_UnableToStartForce"));
}

void MainMultiBikeCtrl::StartAll() {
    bool ok = true;
    startingAll_ = true;
    allStart_.reset();
    {
        const struct EndOfStartAll {
            bool& starting;
            ~EndOfStartAll() { starting = false; }
        } end{startingAll_};
        for (const auto& bike : bikes_) ok = CreateAndStart(*bike) && ok;
    }
    if (!ok) ShowUnableToStart();
}

std::chrono::steady_clock::time_point MainMultiBikeCtrl::BeatStart(
    std::chrono::steady_clock::time_point now) {
    // A bike whose start came later than this (an ergometer slow to answer)
    // beats from its own start: its first period is never cut short by more,
    // and never falls due at once to be caught up.
    constexpr std::chrono::milliseconds kJoinWindow{50};
    if (!startingAll_) return now;
    if (!allStart_) allStart_ = now;
    return now - *allStart_ <= kJoinWindow ? *allStart_ : now;
}

bool MainMultiBikeCtrl::StartBike(unsigned index) {
    if (index >= bikes_.size()) return false;
    // Like Start All: a refused bike stays unstarted, and the chain goes on.
    if (!CreateAndStart(*bikes_[index])) ShowUnableToStart();
    return true;
}

void MainMultiBikeCtrl::UpdateStartButtons() {
    if (!bar_) return;
    bool allPersons = true, allProtocols = true;
    for (const auto& bike : bikes_) {
        allPersons = allPersons && bike->HasPerson();
        allProtocols = allProtocols && bike->Protocol();
    }
    bar_->SetStartButtonsEnabled(options_.kind == MultiTestKind::Incremental ? allPersons && allProtocols
                                                                             : allPersons);
}

void MainMultiBikeCtrl::UpdateSaveButton() {
    if (!bar_) return;
    bool allFinished = true;
    for (const auto& bike : bikes_) allFinished = allFinished && bike->IsFinished();
    bar_->SetSaveEnabled(allFinished);
}

void MainMultiBikeCtrl::BringPanelsToFront() {
    try {
        for (const auto& bike : bikes_) bike->BringToFront();
    } catch (const std::exception&) {
        // A window that cannot come forward leaves the rest where they are.
    }
}

void MainMultiBikeCtrl::SaveAndAnalyse() {
    if (!StoreFinished()) {
        bar_->SetSaveEnabled(true);
        return;
    }
    // Its close handler deletes this controller: nothing of it may be used after.
    bar_->Close();
}

bool MainMultiBikeCtrl::StoreFinished() {
    bool allStored = true, anyStored = false;
    std::string notStarted;
    for (const auto& bike : bikes_) {
        if (bike->NeverStarted()) notStarted += (notStarted.empty() ? "" : ", ") + bike->Port();
        if (!bike->IsStorable() || bike->IsStored()) continue;
        if (StoreAndOpen(*bike))
            anyStored = true;
        else
            allStored = false;
    }
    storeFailed_ = !allStored;
    if (anyStored) services_.mainWindow->ShowNewTests();
    if (allStored && !notStarted.empty())
        UserPrompts::Instance().ShowMessage(
            FormatText(TextCtrl::Instance().GetText("MainMultiBikeCtrl", "_NotStarted"), {notStarted}));
    return allStored;
}

bool MainMultiBikeCtrl::MayClose() {
    const auto unstored = [this] {
        for (const auto& bike : bikes_)
            if (bike->IsRunning() || (bike->IsStorable() && !bike->IsStored())) return true;
        return false;
    };
    if (!unstored()) return true;
    const bool running =
        std::any_of(bikes_.begin(), bikes_.end(), [](const auto& bike) { return bike->IsRunning(); });
    if (storeFailed_ && !running)
        return unstored_test_question::MayClose([this] {
            if (StoreFinished()) return true;
            if (bar_) bar_->SetSaveEnabled(true);
            return false;
        });
    UserPrompts& prompts = UserPrompts::Instance();
    const TextCtrl& texts = TextCtrl::Instance();
    // A slip of the Enter key must not end the tests: going on is the default.
    if (!prompts.AskYesNo(texts.GetText("MainMultiForm", "_StopRunningTest"), false, PromptIcon::Question))
        return false;
    if (bar_) bar_->StopStartTimer();
    for (const auto& bike : bikes_) bike->EndNow();
    if (!unstored()) return true;
    if (!prompts.AskYesNo(texts.GetText("MainMultiForm", "_SaveBeforeClose"))) return true;
    if (StoreFinished()) return true;
    // A store that failed keeps the bar, and its test, for another try.
    if (bar_) bar_->SetSaveEnabled(true);
    return false;
}

bool MainMultiBikeCtrl::StoreAndOpen(SingleMultiTestCtrl& bike) {
    // A test stopped before its end has no final rating, as in the single test windows.
    if (options_.borg && !bike.StoppedEarly()) bike.TakeFinalBorg();
    CIxoBDataManager& data = *GetDataManager();
    const std::optional<int> id = StoreMultiResult(bike, {options_.borg, options_.manualMode}, data);
    if (!id) return false;
    bike.MarkStored();
    OpenAnalysis(StoredKindOf(options_.kind), bike.PersonId(), *id);
    return true;
}

void MainMultiBikeCtrl::OpenAnalysis(TestKind kind, int personId, int testId) {
    // The manual analysis always shows metric units.
    const bool metric = kind == TestKind::Manual || Settings::Instance().GetSIUnits();
    try {
        services_.analysis->Open(kind, personId, testId, metric);
    } catch (const std::exception&) {
        // That window is dropped; the other bikes' windows still open.
    }
}
