#pragma once
// A multi-ergometer test over a real database file, its windows recorded and
// its ergometers fake (FakeBike by port name) unless a test gives its own.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/DateTime.h"
#include "config/TextCtrl.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"
#include "multi/FakeMultiWindows.h"
#include "multi/MainMultiBikeCtrl.h"
#include "support/FakeBike.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/ScopedSettings.h"
#include "support/TempDir.h"
#include "support/WaitUntil.h"

class MultiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
        GetDataManager()->SetDatabase(OpenDatabase(dir.File("ixo.s3db"), prompts));
        CIxoGroup g;
        g.SetName("Club");
        club = GetDataManager()->AddGroup(g);
    }

    void TearDown() override {
        controller.reset();
        // The process-wide manager outlives this file and these prompts.
        static StderrPrompts quiet;
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }

    static std::string Text(const char* section, const char* key) {
        return TextCtrl::Instance().GetText(section, key);
    }

    // A member of the group "Club"; its ID.
    int AddPerson(const std::string& first, const std::string& sex = "M", int ageYears = 35,
                  int weightGrams = 80000, int heightCm = 180) {
        CIxoPerson p(club);
        p.SetFirstName(first);
        p.SetLastName("Berg");
        p.SetSex(sex);
        const DateTime::Date today = DateTime::DecodeDate(DateTime::Today());
        // Born on 1 January: the birthday of this year has come.
        p.SetDateOfBirth(DateTime::EncodeDate(today.year - ageYears, 1, 1));
        p.SetWeight(weightGrams);
        p.SetHeight(heightCm);
        return GetDataManager()->AddPerson(p)->ID;
    }

    struct ProtocolShape {
        int start = 100, step = 25, stepSeconds = 60;
        int warmupSeconds = 0, warmupWorkload = 50;      // no warm-up at 0 s
        int cooldownSeconds = 0, cooldownWorkload = 40;  // no cool-down at 0 s
        int mode = 0;                                    // 0 W, 1 kpm/min, 2 N
    };
    // A stored incremental protocol; its ID.
    int AddProtocol(const std::string& name, const ProtocolShape& shape) {
        CIxoRampProtocol p;
        p.SetName(name);
        p.SetStartWorkload(shape.start);
        p.SetStepWorkload(shape.step);
        p.SetStepDuration(shape.stepSeconds);
        p.SetWarmup(shape.warmupSeconds > 0);
        p.SetWarmupDuration(shape.warmupSeconds);
        p.SetWarmupWorkload(shape.warmupWorkload);
        p.SetCooldown(shape.cooldownSeconds > 0);
        p.SetCooldownDuration(shape.cooldownSeconds);
        p.SetCooldownWorkload(shape.cooldownWorkload);
        p.SetMode(shape.mode);
        EXPECT_TRUE(GetDataManager()->AddRampProtocol(p));
        return p.ID;
    }

    // A fake ergometer on each of the ports; a port missing from the map has none.
    std::shared_ptr<FakeErgometer> AddErgometer(const std::string& port, int pulse = 120, int rpm = 60,
                                                int interfaceVersion = 0) {
        auto e = std::make_shared<FakeErgometer>();
        e->pulse = pulse;
        e->rpm = rpm;
        e->interfaceVersion = interfaceVersion;
        ergometers[port] = e;
        return e;
    }
    ::Test::BikeSource FakeBikes() {
        return [this](bool, const std::string& port) -> std::unique_ptr<::Bike> {
            const auto it = ergometers.find(port);
            if (it == ergometers.end()) return nullptr;
            return std::make_unique<FakeBike>(it->second);
        };
    }

    static MultiChoice Choice(MultiTestKind kind, int bikes, bool separateWindows = true) {
        MultiChoice c;
        c.kind = kind;
        for (int i = 0; i < bikes; ++i) {
            c.ports.push_back("COM" + std::to_string(5 + i));
            c.devices.push_back("/dev/simulated" + std::to_string(i));
        }
        c.separateWindows = separateWindows;
        return c;
    }

    // Builds the controller over the fakes and runs it; the tests take FakeBikes()
    // unless fakeErgometers was switched off (then the program's factory).
    bool Run(const MultiChoice& choice, bool accept = true) {
        MultiServices s;
        s.settings = std::make_unique<ScriptedSettingsChoice>(choice, accept);
        s.windows = std::make_unique<FakeWindowFactory>(bar, makePanel);
        s.screens = std::make_unique<FakeScreens>(monitors);
        s.mainWindow = std::make_unique<RecordingMultiMainWindow>(mainWindow);
        s.analysis = std::make_unique<RecordingAnalysisOpener>(opened);
        if (fakeErgometers) s.bikes = FakeBikes();
        controller = std::make_unique<MainMultiBikeCtrl>(std::move(s));
        // As the program's bar does: closing it deletes the controller.
        bar.onClose = [this] { controller.reset(); };
        return controller->Run();
    }

    SingleMultiTestCtrl& Bike(int i) { return *controller->BikeControllers().at(static_cast<size_t>(i)); }
    RecordingPanel& Panel(int i) { return static_cast<RecordingPanel&>(Bike(i).Panel()); }

    // Idle beats until the bike's test holds a connected ergometer.
    bool Connect(int i) {
        return WaitUntil([&] {
            Panel(i).OnIdleTick();
            return Bike(i).GetTest()->IsConnected();
        });
    }
    // Test beats until the bike's test has finished; false when it never did.
    bool TickToEnd(int i, int maxSeconds = 1200) {
        for (int n = 0; n < 2 * maxSeconds && !Bike(i).IsFinished(); ++n) Panel(i).TestTick();
        return Bike(i).IsFinished();
    }
    // Test beats for `seconds` whole seconds.
    void TickSeconds(int i, int seconds) {
        for (int n = 0; n < 2 * seconds; ++n) Panel(i).TestTick();
    }
    bool Suggested(int i, const std::string& text) {
        const auto& all = Panel(i).allSuggestions;
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    TempDir dir;
    RecordingPrompts prompts;
    ScopedSettings settings;
    CIxoGroup* club = nullptr;
    std::map<std::string, std::shared_ptr<FakeErgometer>> ergometers;
    bool fakeErgometers = true;
    // Empty: RecordingPanels.
    PanelMaker makePanel;
    std::vector<ScreenRect> monitors{{0, 0, 1920, 1080}};
    FakeBar bar;
    MainWindowState mainWindow;
    std::vector<OpenedAnalysis> opened;
    std::unique_ptr<MainMultiBikeCtrl> controller;
};
