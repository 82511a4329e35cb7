#include <gtest/gtest.h>

#include "device/ComPortConnection.h"
#include "exercise/astrand/AstrandTest.h"
#include "multi/MultiFixture.h"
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
    const int persons[] = {AddPerson("Ola", "M", 35, 80999), AddPerson("Per"), AddPerson("Jon")};
    for (int i = 0; i < 3; ++i) {
        Bike(i).OnPersonSelected(persons[i]);
        ASSERT_TRUE(Panel(i).SetWorkload(900));
    }
    controller->StartAll();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Panel(i).strip, PanelStrip::Running) << i;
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
    bar.save = false;
    controller->SaveAndAnalyse();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(prompts.Texts().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(bar.closed);
    EXPECT_TRUE(bar.save);
    EXPECT_FALSE(mainWindow.enabled);

    ASSERT_EQ(ExecSql(GetDataManager()->GetDatabase()->GetHandle(), "PRAGMA query_only = OFF"), 0);
    controller->SaveAndAnalyse();
    EXPECT_FALSE(controller) << "the bar closed";
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].personId, persons[0]);
    EXPECT_EQ(opened[1].personId, persons[1]);
    EXPECT_TRUE(mainWindow.enabled);
    for (size_t i = 0; i < ports.Count(); ++i) {
        ComPortConnection again;
        EXPECT_TRUE(again.OpenCom(ports.Name(i))) << "port " << ports.Name(i) << " closed";
    }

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
    ASSERT_EQ(stored.Data.size(), 361u);
    EXPECT_EQ(stored.Data.front().Second, 360) << "newest first";
    EXPECT_EQ(stored.Data.front().HeartRate, 140);
    EXPECT_EQ(stored.WorkloadInfo, std::vector<std::int32_t>(360, 900)) << "one per second";
}
