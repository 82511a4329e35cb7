/*
 * Builds a controller for several bikes with the fixture's Run() and checks what it does to the
 * bar, the panels and the main window. The usual path is AddErgometer(), Run(), a person for each
 * Bike(i), then StartBike() or StartAll(). Bike() and Panel() go through the controller and need
 * it alive, while bar, mainWindow and prompts belong to the fixture and can still be read after
 * controller.reset().
 */
#include <gtest/gtest.h>

#include "multi/MultiBar.h"
#include "multi/MultiFixture.h"

using MultiTest = MultiFixture;

TEST_F(MultiTest, NothingIsBuiltWithoutATickedErgometerOrAfterCancel) {
    EXPECT_FALSE(Run(Choice(MultiTestKind::WHO, 0)));
    // Run() assigns the new controller over the old one, which would build the second before
    // destroying the first. Resetting here finishes the first teardown, so the main window's state
    // below comes from the second controller alone.
    controller.reset();
    EXPECT_FALSE(Run(Choice(MultiTestKind::WHO, 2), false));
    EXPECT_FALSE(bar.shown);
    EXPECT_TRUE(controller->BikeControllers().empty());
    EXPECT_FALSE(mainWindow.enabled) << "until the caller deletes the controller";
    controller.reset();
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_EQ(mainWindow.waitCursors, 0);
}

TEST_F(MultiTest, TheBarNamesTheKindAndItsWorkloadUnit) {
    struct Case {
        MultiTestKind kind;
        int manualMode;
        std::string caption;
        const char* headingKey;
    };
    // Manual is listed twice because its heading follows manualMode: mode 1 gives kpm and mode 5
    // the target heart rate, while the caption stays the same.
    const Case cases[] = {
        {MultiTestKind::Astrand, 0, "Astrand Multi Ergometer Test", "_WorkloadKpm"},
        {MultiTestKind::WHO, 0, "WHO Multi Ergometer Test", "_WorkloadWatt"},
        {MultiTestKind::YMCA, 0, "YMCA Multi Ergometer Test", "_WorkloadKpm"},
        {MultiTestKind::Manual, 1, Text("MainMultiBikeCtrl", "_ManualProtocol") + " Multi Ergometer Test",
         "_WorkloadKpm"},
        {MultiTestKind::Manual, 5, Text("MainMultiBikeCtrl", "_ManualProtocol") + " Multi Ergometer Test",
         "_TargeHR"},
        {MultiTestKind::Incremental, 0, Text("MainMultiBikeCtrl", "_Incremental") + " Multi Ergometer Test",
         "_WorkloadWatt"},
    };
    AddErgometer("COM5");
    for (const Case& c : cases) {
        MultiChoice choice = Choice(c.kind, 1);
        choice.manualMode = c.manualMode;
        ASSERT_TRUE(Run(choice));
        EXPECT_EQ(bar.caption, c.caption);
        EXPECT_EQ(bar.workloadHeading, Text("MainMultiBikeCtrl", c.headingKey));
        controller.reset();
    }
}

TEST_F(MultiTest, SeparateWindowsTileUnderAStripAndRowsStackInTheBar) {
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 2)));
    EXPECT_TRUE(bar.shown);
    ASSERT_TRUE(bar.strip);
    const int b = bar.strip->height;
    // The fixture's monitor is 1920 pixels wide and each of two windows takes a third, so the
    // second starts at x = 640, directly under the strip.
    EXPECT_EQ(*Panel(1).placed, (ScreenRect{640, b, 640, 640}));
    EXPECT_TRUE(Panel(1).shown);
    EXPECT_EQ(Panel(1).beat, RecordingPanel::Beat::Idle);
    EXPECT_EQ(Panel(1).port, "COM6");
    EXPECT_EQ(Panel(1).relayouts, 1);
    EXPECT_FALSE(Panel(1).borgColumn) << "a window of its own has no Borg column to hide";
    controller.reset();

    // A fresh bar drops what the first layout recorded, so the checks below cannot pass on old
    // values.
    bar = FakeBar{};
    MultiChoice rows = Choice(MultiTestKind::WHO, 4, false);
    ASSERT_TRUE(Run(rows));
    ASSERT_TRUE(bar.stack);
    EXPECT_EQ(bar.stack->height, 120 + 170);
    EXPECT_EQ(bar.borgColumn, false);
    EXPECT_FALSE(Panel(3).placed);
    EXPECT_EQ(Panel(3).borgColumn, false);
    EXPECT_EQ(Panel(3).index, 3);
    EXPECT_FALSE(Panel(3).separateWindow);
}

TEST_F(MultiTest, AManualTestHasNeitherCooldownNorBorg) {
    AddErgometer("COM5");
    MultiChoice choice = Choice(MultiTestKind::Manual, 1);
    choice.cooldown = true;
    choice.borg = true;
    ASSERT_TRUE(Run(choice));
    EXPECT_FALSE(controller->Cooldown());
    EXPECT_FALSE(controller->Borg());
    EXPECT_FALSE(Suggested(0, Text("SingleMultiTestCtrl", "_CooldownOn")));
}

TEST_F(MultiTest, StartButtonsWaitForEveryPersonAndIncrementalProtocol) {
    const int protocol = AddProtocol("Plain", {});
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 2)));
    Bike(0).OnPersonSelected(ola);
    Bike(0).OnProtocolSelected(protocol);
    Bike(1).OnPersonSelected(eva);
    // Three of the four choices are made here. The last one turns the buttons on, and taking it
    // back turns them off again.
    EXPECT_FALSE(bar.startButtons);
    Bike(1).OnProtocolSelected(protocol);
    EXPECT_TRUE(bar.startButtons);
    Bike(1).OnProtocolSelected(-1);
    EXPECT_FALSE(bar.startButtons) << "an ID that is gone chooses no protocol";
    EXPECT_EQ(Panel(1).protocolText, "");
}

TEST_F(MultiTest, TheDelayedStartStartsOneBikeAfterAnother) {
    AddErgometer("COM5");
    AddErgometer("COM6");
    AddErgometer("COM7");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 3)));
    for (int i = 0; i < 3; ++i) Bike(i).OnPersonSelected(AddPerson("P" + std::to_string(i)));
    for (unsigned i = 0; i < 3; ++i) {
        // Read before this bike's own start: the starts of the earlier bikes must leave it idle.
        EXPECT_EQ(Panel(static_cast<int>(i)).beat, RecordingPanel::Beat::Idle);
        EXPECT_TRUE(controller->StartBike(i)) << i;
        EXPECT_EQ(Panel(static_cast<int>(i)).beat, RecordingPanel::Beat::Test) << i;
        EXPECT_EQ(Panel(static_cast<int>(i)).strip, PanelStrip::Running) << i;
    }
    EXPECT_FALSE(controller->StartBike(3));
}

TEST_F(MultiTest, AForceModeOnAVersion3ErgometerIsNotStartedAndSaidOnce) {
    // Manual mode 2 is force in N.
    MultiChoice choice = Choice(MultiTestKind::Manual, 3);
    choice.manualMode = 2;
    AddErgometer("COM5", 120, 60, 3);
    AddErgometer("COM6", 120, 60, 11);
    AddErgometer("COM7", 120, 60, 3);
    // Both ways of starting have to refuse alike. With one call per bike the single message has to
    // hold across calls; a new controller in the second round says it again.
    for (bool delayed : {true, false}) {
        ASSERT_TRUE(Run(choice));
        for (int i = 0; i < 3; ++i) {
            Bike(i).OnPersonSelected(AddPerson("P" + std::to_string(i)));
            ASSERT_TRUE(Connect(i));
        }
        prompts.Clear();
        if (delayed) {
            // The result is true for the refused bikes 0 and 2 as well, so it does not tell
            // whether a test began; the beat below does.
            for (unsigned i = 0; i < 3; ++i) EXPECT_TRUE(controller->StartBike(i)) << i;
        } else {
            controller->StartAll();
        }
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{Text("Restrictions", "_UnableToStartForce")})
            << delayed;
        EXPECT_EQ(Panel(0).beat, RecordingPanel::Beat::Idle) << delayed;
        EXPECT_EQ(Panel(1).beat, RecordingPanel::Beat::Test) << delayed;
        EXPECT_EQ(Panel(2).beat, RecordingPanel::Beat::Idle) << delayed;
        // The refused bikes say why on their panels and hold nobody's results back.
        for (int i : {0, 2}) {
            EXPECT_TRUE(Bike(i).NeverStarted()) << delayed;
            EXPECT_EQ(Panel(i).suggestions.back(), Text("Restrictions", "_UnableToStartForce")) << delayed;
        }
        Bike(1).Stop();
        EXPECT_TRUE(bar.save) << delayed;
        controller.reset();
    }
}

TEST_F(MultiTest, DeletingTheControllerStopsEveryBikeAndFreesTheMainWindow) {
    auto ergometer = AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 2)));
    EXPECT_FALSE(mainWindow.enabled);
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    Bike(1).OnPersonSelected(AddPerson("Eva", "F"));
    controller->StartAll();
    TickSeconds(0, 5);
    // Forgets the commands of the start and the ride, leaving those the teardown sends.
    ergometer->Clear();

    controller.reset();
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_EQ(mainWindow.waitCursors, 0);
    // The bar outlives the controller, so deleting the controller has to stop the bar's start
    // timer and tell the bar that it is gone.
    EXPECT_TRUE(bar.startTimerStopped);
    EXPECT_TRUE(bar.controllerGone);
    EXPECT_EQ(bar.repaints, 2) << "once per bike";
    EXPECT_EQ(ergometer->Commands(), std::vector<std::string>{"SetPower 50"})
        << "the running test let go of its ergometer";
}

TEST_F(MultiTest, BringingThePanelsForwardStopsAtOneThatCannot) {
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 3)));
    // The call below is not wrapped in a try block, so the exception has to end inside
    // BringPanelsToFront(). Panel 0 comes before the failure and panel 2 after it.
    Panel(1).throwOnBringToFront = true;
    controller->BringPanelsToFront();
    EXPECT_EQ(Panel(0).broughtToFront, 1);
    EXPECT_EQ(Panel(2).broughtToFront, 0);
}
