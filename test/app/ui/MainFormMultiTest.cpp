// The Multi command in the program: the main window's ergometer search and a
// multi-ergometer test on simulated ergometers, one after the other.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <memory>

#include "MainFormFixture.h"
#include "device/TesvalErgometerAccess.h"
#include "multi/MainMultiBikeCtrl.h"
#include "multi/ui/MainMultiForm.h"
#include "multi/ui/MultiProgramServices.h"
#include "multi/ui/MultiSettingsForm.h"
#include "multi/ui/ScopedMultiSettings.h"
#include "multi/ui/SeparateMultiForm.h"
#include "support/RecordingPrompts.h"
#include "support/SimulatedPort.h"
#include "support/ui/RunWindowHarness.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

class MainFormMulti : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // The program's search over the simulated ports, and its Multi entry.
        form = std::make_unique<TTesvalMainForm>(
            TTesvalMainForm::Services{ui, windows, shell, programErgometers});
        windows.Register(AppWindow::MultiErgometer, RunMultiErgometerTest);
        Button("MultiToolButton")->setEnabled(true);
    }

    static TMainMultiForm* OpenBar() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* bar = dynamic_cast<TMainMultiForm*>(w); bar && bar->Controller()) return bar;
        return nullptr;
    }
    // Three simulated ergometers at 120 bpm and 60 rpm for a manual test; the selected person.
    CIxoPerson* ThreeErgometers() {
        ports = std::make_unique<SimulatedPorts>(3);
        for (size_t i = 0; i < ports->Count(); ++i) {
            ports->At(i).SetHeartRate(120);
            ports->At(i).SetCadence(60);
        }
        Settings::Instance().MultiProtocol = 3;  // manual
        return SelectNewPerson();
    }
    // The Multi command over the three ports, a window per ergometer, every bike the person's:
    // the bar it opened, null when none.
    TMainMultiForm* OpenTestOf(const CIxoPerson& person) {
        ScriptedModalRunner dialogs;
        dialogs.steps.push_back([](QDialog& dialog) {
            auto& settings = dynamic_cast<TMultiSettingsForm&>(dialog);
            settings.ViewCheckBox->setChecked(true);
            ASSERT_EQ(settings.SerialDrawTree->topLevelItemCount(), 3);
            settings.OkBitBtnClick();
        });
        QTest::mouseClick(Button("MultiToolButton"), Qt::LeftButton);
        TMainMultiForm* bar = OpenBar();
        if (bar)
            for (const auto& bike : bar->Controller()->BikeControllers()) bike->OnPersonSelected(person.ID);
        return bar;
    }

    std::unique_ptr<SimulatedPorts> ports;
    TesvalErgometerAccess programErgometers;
    ScopedMultiSettings multiSettings;
    RecordingPrompts prompts;
};

}  // namespace

// A search polling the ports would take an ergometer from a bike at its start,
// leaving that panel red with no reading: the test holds its ports from its
// bar's opening until it closes.
TEST_F(MainFormMulti, EveryPanelStartsInTenRunsOfStartAllAndTheSearchWaitsForTheTestsEnd) {
    CIxoPerson* person = ThreeErgometers();
    form->StartDeviceSearch();
    form->ConnectionSearchTimerTimer();  // the search runs over the three ports

    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        QPointer<TMainMultiForm> bar = OpenTestOf(*person);
        ASSERT_TRUE(bar);
        EXPECT_FALSE(SearchEnabled()) << "the ports are the test's";
        MainMultiBikeCtrl& test = *bar->Controller();
        ASSERT_EQ(test.BikeControllers().size(), 3u);

        QTest::mouseClick(bar->StartSpeedButton, Qt::LeftButton);
        for (const auto& bike : test.BikeControllers()) {
            EXPECT_TRUE(bike->IsRunning()) << bike->Port();
            EXPECT_TRUE(ProcessUntil([&] { return bike->GetTest()->GetSamples().size() > 1; }))
                << bike->Port();
            EXPECT_EQ(bike->LastSample().HeartRate, 120) << bike->Port();
        }

        // Stopped and not saved: the test ends and the search comes back.
        prompts.ScriptYesNo({true, false});
        QTest::mouseClick(bar->CancelSpeedButton, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(bar.isNull());
        EXPECT_TRUE(SearchEnabled());
        EXPECT_TRUE(form->isEnabled());
        form->ConnectionSearchTimerTimer();
    }
}

// The main window a multi-ergometer test holds disabled still gets the window manager's close
// (Alt+F4): it is refused and brings the test's bar forward, and every test runs on; a panel
// window refuses it too, keeping its Stop. Once the bar has ended the test, the program closes.
TEST_F(MainFormMulti, AltF4OnTheMainWindowOrAPanelWindowChangesNothingWhileTheTestRuns) {
    CIxoPerson* person = ThreeErgometers();
    form->show();
    QPointer<TMainMultiForm> bar = OpenTestOf(*person);
    ASSERT_TRUE(bar);
    MainMultiBikeCtrl& test = *bar->Controller();
    QTest::mouseClick(bar->StartSpeedButton, Qt::LeftButton);
    const auto allRunOn = [&] {
        for (const auto& bike : test.BikeControllers()) {
            const size_t samples = bike->GetTest()->GetSamples().size();
            if (!bike->IsRunning() ||
                !ProcessUntil([&] { return bike->GetTest()->GetSamples().size() > samples; }))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(allRunOn());

    bar->showMinimized();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(ui.terminations, 0);
    EXPECT_FALSE(bar->isMinimized()) << "the bar comes forward";
    EXPECT_TRUE(allRunOn());

    std::vector<TSeparateMultiForm*> panels;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<TSeparateMultiForm*>(w)) panels.push_back(panel);
    ASSERT_EQ(panels.size(), 3u);
    for (TSeparateMultiForm* panel : panels) {
        EXPECT_FALSE(panel->close());
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->StopSpeedButton->isEnabled());
    }
    EXPECT_TRUE(allRunOn());

    // Stopped and not saved: the test ends, and with it the main window's refusal.
    prompts.ScriptYesNo({true, false});
    QTest::mouseClick(bar->CancelSpeedButton, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(bar.isNull());
    EXPECT_TRUE(form->close());
    EXPECT_EQ(ui.terminations, 1);
}
