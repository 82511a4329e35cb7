/*
 * Runs whole multi-ergometer tests over simulated serial ports and follows the results into the
 * database. Setting fakeErgometers to false before Run() leaves the bikes to the program's own
 * factory, so real connections are opened. The link works in its own time while the test seconds
 * pass only when a panel is ticked by hand, which is why the tests wait for the link before they
 * tick on. SaveAndAnalyse() then stores the tests, opens their analyses and closes the bar, which
 * deletes the controller, so later checks read from the data manager by person ID.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/TextFormat.h"
#include "device/ComPortConnection.h"
#include "exercise/astrand/AstrandTest.h"
#include "multi/MultiFixture.h"
#include "support/RefusedPorts.h"
#include "support/SimulatedPort.h"
#include "support/SqliteTestFile.h"

using MultiOnSimulators = MultiFixture;

TEST_F(MultiOnSimulators, ThreeAstrandTestsRunStoreAndOpenTheirAnalyses) {
    SimulatedPorts ports(3);
    ScopedFlywheel flywheel{7};
    const int heartRates[] = {140, 140, 175};
    for (size_t i = 0; i < ports.Count(); ++i) {
        ports.At(i).SetHeartRate(heartRates[i]);
        ports.At(i).SetCadence(60);
    }
    fakeErgometers = false;
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 3)));
    // Ola weighs 80999 g and is stored below with 80.0 kg: the weight is cut to whole kilograms,
    // where rounding would give 81.
    const int persons[] = {AddPerson("Ola", "M", 35, 80999), AddPerson("Per"), AddPerson("Jon")};
    for (int i = 0; i < 3; ++i) {
        Bike(i).OnPersonSelected(persons[i]);
        ASSERT_TRUE(Panel(i).SetWorkload(900));
    }
    controller->StartAll();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Panel(i).strip, PanelStrip::Running) << i;
        // The beats below are run without pauses, so the simulator's pulse has to have arrived
        // first. Otherwise the test could record seconds with another value.
        ASSERT_TRUE(WaitUntil([&] { return Bike(i).GetTest()->Ergometer()->GetPulse() == heartRates[i]; }))
            << i;
    }
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(TickToEnd(i)) << i;
    EXPECT_TRUE(Bike(0).Succeeded());
    EXPECT_TRUE(Bike(1).Succeeded());
    EXPECT_FALSE(Bike(2).Succeeded());
    EXPECT_TRUE(Suggested(2, Text("SingleMultiTestCtrl", "_TestFailedHrHi")));
    ASSERT_TRUE(bar.save);

    // A store the database refuses: its message shows, nothing opens, the bar stays.
    ASSERT_EQ(ExecSql(GetDataManager()->GetDatabase()->GetHandle(), "PRAGMA query_only = ON"), 0);
    // Cleared by hand, so that the check after the refused store shows that saving is offered
    // again and not left over from before.
    bar.save = false;
    controller->SaveAndAnalyse();
    // Closing the bar would have reset this pointer through bar.onClose, and the second attempt
    // below needs the controller.
    ASSERT_TRUE(controller);
    EXPECT_FALSE(prompts.Texts().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(bar.closed);
    EXPECT_TRUE(bar.save);
    EXPECT_FALSE(mainWindow.enabled);

    ASSERT_EQ(ExecSql(GetDataManager()->GetDatabase()->GetHandle(), "PRAGMA query_only = OFF"), 0);
    // The main window's search may poll the ports again only once the test has let them go.
    std::vector<std::string> heldAtResume;
    // Runs at the moment the main window resumes its search and tries to open each port itself. A
    // port that the test still holds cannot be opened and is noted by name. Each connection ends
    // with its turn of the loop.
    mainWindow.onResume = [&] {
        for (size_t i = 0; i < ports.Count(); ++i) {
            ComPortConnection again;
            if (!again.OpenCom(ports.Name(i))) heldAtResume.push_back(ports.Name(i));
        }
    };
    controller->SaveAndAnalyse();
    EXPECT_FALSE(controller) << "the bar closed";
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].personId, persons[0]);
    EXPECT_EQ(opened[1].personId, persons[1]);
    EXPECT_TRUE(mainWindow.enabled);
    EXPECT_EQ(mainWindow.searchResumed, 1);
    // The message is evaluated only when the check fails, and then the list has a first element.
    EXPECT_TRUE(heldAtResume.empty()) << heldAtResume.front();

    CIxoPerson* ola = GetDataManager()->FindPersonById(persons[0]);
    ASSERT_EQ(GetDataManager()->GetAstrandTests(ola).size(), 1u);
    CIxoAstrand stored = GetDataManager()->GetAstrandTests(ola).front();
    EXPECT_TRUE(GetDataManager()->GetAstrandTests(GetDataManager()->FindPersonById(persons[2])).empty());
    ASSERT_TRUE(GetDataManager()->LoadAstrandTestData(stored));
    EXPECT_EQ(stored.ID, opened[0].testId);
    EXPECT_EQ(stored.Workload, 900);
    EXPECT_EQ(stored.AcceptedHr, 140);
    EXPECT_EQ(stored.PersonWeight, 80.0);
    EXPECT_EQ(stored.Recorded, 1);
    // Seconds 0 to 360 give 361 samples, while the workload list has no entry for second 0 and so
    // holds 360.
    ASSERT_EQ(stored.Data.size(), 361u);
    EXPECT_EQ(stored.Data.front().Second, 360) << "newest first";
    EXPECT_EQ(stored.Data.front().HeartRate, 140);
    EXPECT_EQ(stored.WorkloadInfo, std::vector<std::int32_t>(360, 900)) << "one per second";
}

TEST_F(MultiOnSimulators, ASilentErgometerCostsTheOthersNothingAndIsNamed) {
    SimulatedPorts ports(3);
    ports.At(2).SetProfile(*ergosim::Profile::Named("silent"));
    fakeErgometers = false;
    ASSERT_TRUE(Run(Choice(MultiTestKind::Manual, 3)));
    const int persons[] = {AddPerson("Ola"), AddPerson("Per"), AddPerson("Jon")};
    for (int i = 0; i < 3; ++i) Bike(i).OnPersonSelected(persons[i]);
    controller->StartAll();
    // The strip is read straight after StartAll() with no beat in between, so the failed
    // connection is already settled when that call returns.
    EXPECT_EQ(Panel(2).strip, PanelStrip::Failed);
    EXPECT_TRUE(Suggested(2, Text("SingleMultiTestCtrl", "_ConnectionFailed")));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Panel(i).strip, PanelStrip::Running) << i;
        ASSERT_TRUE(WaitUntil([&] {
            Panel(i).TestTick();
            return Bike(i).GetTest()->GetSamples().size() > 5;
        })) << i;
        // In the first round both working bikes still run, in the second only bike 1. Saving is
        // offered after the last of them stops, and the failed bike 2 does not hold it back.
        EXPECT_FALSE(bar.save) << i;
        Bike(i).Stop();
    }
    ASSERT_TRUE(bar.save);
    controller->SaveAndAnalyse();
    EXPECT_FALSE(controller) << "the bar closed";
    ASSERT_EQ(opened.size(), 2u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(GetDataManager()->GetManualTests(GetDataManager()->FindPersonById(persons[i])).size(), 1u);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{
                                   FormatText(Text("MainMultiBikeCtrl", "_NotStarted"), {ports.Name(2)})});
}

// A user outside the serial-port group reads on the row that the port is refused, not that no
// ergometer answered there.
TEST_F(MultiOnSimulators, ARowOnAPortTheSystemRefusesNamesTheRefusal) {
    SimulatedPorts ports(1);
    const RefusedPorts refused({ports.Name(0)});
    fakeErgometers = false;
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));
    Bike(0).OnPersonSelected(AddPerson("Ola"));
    ASSERT_TRUE(Panel(0).SetWorkload(900));
    controller->StartAll();
    EXPECT_EQ(Panel(0).strip, PanelStrip::Failed);
    EXPECT_TRUE(Suggested(0, RefusedPorts::Refusal(ports.Name(0))));
    EXPECT_FALSE(Suggested(0, Text("SingleMultiTestCtrl", "_ConnectionFailed")));
    EXPECT_EQ(ports.At(0).ReceivedBytes(), "") << "the port was never opened";
}

TEST_F(MultiOnSimulators, ALinkLostAtSixtySecondsIsShownRecordsNothingAndIsStoredAsAStoppedTest) {
    SimulatedPorts ports(1);
    ScopedLinkTiming timing(LinkLossTiming());
    ports.At(0).SetHeartRate(140);
    ports.At(0).SetCadence(60);
    fakeErgometers = false;
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));
    const int ola = AddPerson("Ola");
    Bike(0).OnPersonSelected(ola);
    ASSERT_TRUE(Panel(0).SetWorkload(900));
    controller->StartAll();
    ASSERT_EQ(Panel(0).strip, PanelStrip::Running);
    // The sample of second 0 is not counted, so 61 samples mean 60 recorded seconds. On an empty
    // list the unsigned subtraction would wrap to a huge number, not to -1.
    const auto recorded = [&] { return Bike(0).GetTest()->GetSamples().size() - 1; };
    ASSERT_TRUE(WaitUntil([&] {
        Panel(0).TestTick();
        return recorded() == 60;
    }));

    ports.At(0).Disconnect();
    // No beat is run until the loss is noticed, because a beat before that could still record a
    // second and break the count of 60.
    ASSERT_TRUE(WaitUntil([&] { return Bike(0).GetTest()->IsLinkLost(); }));
    TickSeconds(0, 20);
    EXPECT_EQ(recorded(), 60u);
    EXPECT_TRUE(Panel(0).IsLinkLostShown());
    EXPECT_TRUE(Suggested(0, Text("SingleMultiTestCtrl", "_ConnectionLost")));
    EXPECT_EQ(Bike(0).WorkloadPerSecond().size(), 60u);

    Bike(0).Stop();
    ASSERT_TRUE(TickToEnd(0, 1));
    ASSERT_TRUE(bar.save);
    controller->SaveAndAnalyse();
    EXPECT_FALSE(controller) << "the bar closed";
    CIxoAstrand stored = GetDataManager()->GetAstrandTests(GetDataManager()->FindPersonById(ola)).front();
    ASSERT_TRUE(GetDataManager()->LoadAstrandTestData(stored));
    EXPECT_EQ(stored.AdditionalInfo, Text("SingleMultiTestCtrl", "_TestFailedEarly"));
    EXPECT_EQ(stored.AcceptedHr, 0) << "not passed";
    std::vector<TestParams::TestData> samples = stored.Data;
    // Samples are stored newest first. Reversed, each index equals its second from 0 to 60, which
    // shows that no second is missing or doubled.
    std::reverse(samples.begin(), samples.end());
    ASSERT_EQ(samples.size(), 61u);
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i].Second, static_cast<int>(i));
    EXPECT_EQ(stored.WorkloadInfo, std::vector<std::int32_t>(60, 900)) << "one per recorded second";
}
