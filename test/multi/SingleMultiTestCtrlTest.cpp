/*
 * Runs multi-ergometer tests against recording panels and checks what a bike's controller makes of
 * the person, protocol and ergometer it is given. A test stores its persons and protocols and adds
 * ergometers by COM port, and then Run must succeed before Bike(i) and Panel(i) can be used.
 * Choices enter through Bike(i), the common start through controller->StartAll, and test time
 * through TickSeconds. Outcomes are read from the panels, the bar's button states, the commands an
 * ergometer received and, once the controller has gone, the database.
 */
#include <gtest/gtest.h>

#include "base/TextFormat.h"
#include "config/Settings.h"
#include "data/IxoTestSettings.h"
#include "exercise/who_ymca/WHOTest.h"
#include "multi/MultiFixture.h"

using MultiBike = MultiFixture;

TEST_F(MultiBike, TheChosenPersonGivesAgeAndMaximalHeartRate) {
    const DateTime::Date today = DateTime::DecodeDate(DateTime::Today());
    CIxoPerson born(club);
    born.SetFirstName("Ola");
    born.SetSex("M");
    // Same day and month forty years back, so the age has just reached 40; a birth date one day
    // later would still give 39.
    born.SetDateOfBirth(DateTime::EncodeDate(today.year - 40, today.month, today.day));
    const int id = GetDataManager()->AddPerson(born)->ID;
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));

    // Formula 2 (210 - 0.65 x age) from 30 on.
    Settings::Instance().SetMaxHrFormulaRanges(0, 29, 30, 999, -1, -1);
    // 210 - 0.65 x 40 = 184. The formula ranges must be set before this call, because selecting
    // the person is what computes the maximum.
    Bike(0).OnPersonSelected(id);
    EXPECT_EQ(Bike(0).Age(), 40) << "40 on the birthday itself";
    EXPECT_EQ(Panel(0).maxHeartRate, 184);
    // The person has no last name, so the blank that joins the two names is left at the end.
    EXPECT_EQ(Panel(0).person, "Ola ");
    EXPECT_EQ(Panel(0).strip, PanelStrip::PersonChosen);
    EXPECT_TRUE(Panel(0).personSettingsShown);
    EXPECT_TRUE(bar.startButtons);

    // Ranges that overlap: 220 - age.
    Settings::Instance().SetMaxHrFormulaRanges(0, 50, 30, 999, -1, -1);
    // Choosing the same person again picks up the changed ranges. Age 40 lies in both 0 to 50 and
    // 30 to 999, so the result is 220 - 40 = 180.
    Bike(0).OnPersonSelected(id);
    EXPECT_EQ(Panel(0).maxHeartRate, 180);
}

TEST_F(MultiBike, AWhoTestTakesTheWeightInWholeKilograms) {
    // 72900 g is 72.9 kg: cutting off gives 72, rounding would give 73.
    const int id = AddPerson("Ola", "M", 35, 72900, 175);
    AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::WHO, 1)));
    Bike(0).OnPersonSelected(id);

    // Builds a separate WHO test with the same age and height, so that the expected workload
    // depends on the weight alone.
    auto suggestion = [&](unsigned kg) {
        return WHOTest("COM5", 50, 0, kg, static_cast<unsigned>(Bike(0).Age()), 175, false)
            .GetSuggestedWorkload();
    };
    // If both weights led to the same suggestion, the check below would pass for a rounded weight
    // too.
    ASSERT_NE(suggestion(72), suggestion(73)) << "the person must tell 72 from 73 kg";
    EXPECT_EQ(Panel(0).Workload().Value(), static_cast<unsigned>(suggestion(72)));
}

TEST_F(MultiBike, AnIncrementalPanelStartsAtTheProtocolsFirstWorkload) {
    const int plain = AddProtocol("Plain", {.start = 100});
    const int warm = AddProtocol("Warm", {.start = 100, .warmupSeconds = 120, .warmupWorkload = 50});
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    AddErgometer("COM5");
    AddErgometer("COM6");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 2)));
    EXPECT_TRUE(Panel(0).protocolChoiceShown);
    EXPECT_FALSE(Panel(0).workloadButtonsVisible) << "the protocol drives the workload";
    ASSERT_EQ(Panel(0).protocolMenu.size(), 2u);
    // The steps of 25 W every 60 s were not given above; they are the defaults AddProtocol fills
    // in.
    EXPECT_EQ(Panel(0).protocolMenu[0].caption, "Plain\t(Start 100W, Steps 25W/60s)");

    Bike(0).OnPersonSelected(ola);
    Bike(1).OnPersonSelected(eva);
    EXPECT_FALSE(bar.startButtons) << "no protocols yet";
    Bike(0).OnProtocolSelected(plain);
    Bike(1).OnProtocolSelected(warm);
    EXPECT_TRUE(bar.startButtons);
    EXPECT_EQ(Panel(1).protocolText, "Warm");

    // The plain protocol opens at its start workload of 100 W, the other at its warm-up workload
    // of 50 W although its start is also 100 W. Panel and ergometer must agree on the value.
    controller->StartAll();
    EXPECT_EQ(Panel(0).GetWorkload(), 100u);
    EXPECT_EQ(Panel(1).GetWorkload(), 50u);
    EXPECT_EQ(ergometers["COM5"]->Commands().back(), "SetPower 100");
    EXPECT_EQ(ergometers["COM6"]->Commands().back(), "SetPower 50");
    EXPECT_TRUE(Panel(0).stopEnabled);
}

TEST_F(MultiBike, AnotherPersonRebuildsTheTestAndReleasesTheErgometer) {
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    auto ergometer = AddErgometer("COM5");
    ASSERT_TRUE(Run(Choice(MultiTestKind::Astrand, 1)));
    Bike(0).OnPersonSelected(ola);
    ASSERT_TRUE(Connect(0));
    EXPECT_EQ(Panel(0).liveHeartRate, 120);
    // Drops the commands of the connection, so that what is compared below comes from the change
    // of person alone.
    ergometer->Clear();

    Bike(0).OnPersonSelected(eva);
    EXPECT_EQ(ergometer->Commands(), std::vector<std::string>{"SetPower 50"});
    EXPECT_FALSE(Bike(0).GetTest()->IsConnected()) << "the new test looks for its ergometer again";
    EXPECT_EQ(Panel(0).Workload().Maximum(), 900u) << "a woman's range";
}

TEST_F(MultiBike, AFailedStartLeavesTheBikeRedWithoutHoldingTheOthersResultsBack) {
    // Mode 2 is the constant force protocol that bike 2's ergometer cannot follow.
    const int force = AddProtocol("Force", {.start = 20, .step = 5, .mode = 2});
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F"), ida = AddPerson("Ida", "F");
    // COM5 has no ergometer; COM7's is a version-3 one, which holds no constant force.
    AddErgometer("COM6", 130);
    AddErgometer("COM7", 130, 60, 3);
    ASSERT_TRUE(Run(Choice(MultiTestKind::Incremental, 3)));
    Bike(0).OnPersonSelected(ola);
    Bike(1).OnPersonSelected(eva);
    Bike(2).OnPersonSelected(ida);
    for (int i = 0; i < 3; ++i) Bike(i).OnProtocolSelected(force);
    controller->StartAll();
    EXPECT_TRUE(prompts.Texts().empty()) << "nothing beyond the panels";

    // Pairs a bike's index with the key of its message; the two keys live in different sections of
    // the language file.
    const std::pair<int, const char*> failed[] = {{0, "_ConnectionFailed"},
                                                  {2, "_ConstantForceNotSupported"}};
    for (const auto& [i, key] : failed) {
        const std::string text = i == 0 ? Text("SingleMultiTestCtrl", key) : Text("Restrictions", key);
        EXPECT_EQ(Panel(i).strip, PanelStrip::Failed) << i;
        EXPECT_EQ(Panel(i).suggestions, std::vector<std::string>{text}) << i;
        EXPECT_FALSE(Panel(i).workloadButtonsEnabled) << i;
        EXPECT_FALSE(Panel(i).stopEnabled) << i;
    }
    EXPECT_EQ(Panel(1).strip, PanelStrip::Running);

    // The bikes that failed are ticked as well, to show that ticks neither revive them nor disturb
    // bike 1.
    for (int s = 0; s < 10; ++s)
        for (int i = 0; i < 3; ++i) TickSeconds(i, 1);
    EXPECT_EQ(Bike(1).LastSample().Second, 10);
    EXPECT_EQ(Bike(1).LastSample().HeartRate, 130);
    // The bikes that never started are finished, with nothing to store.
    for (int i : {0, 2}) {
        EXPECT_TRUE(Bike(i).IsFinished()) << i;
        EXPECT_TRUE(Bike(i).NeverStarted()) << i;
        EXPECT_FALSE(Bike(i).IsStorable()) << i;
        EXPECT_TRUE(Panel(i).paused) << "the beat rests: " << i;
    }
    EXPECT_FALSE(bar.save) << "one test still runs";

    // With the 10 seconds above this makes 410, past the six minutes an incremental test needs for
    // a stop to count as a success.
    TickSeconds(1, 400);
    Bike(1).Stop();
    ASSERT_TRUE(TickToEnd(1));
    ASSERT_TRUE(bar.save);
    controller->SaveAndAnalyse();
    EXPECT_FALSE(controller) << "the bar closed";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].personId, eva);
    // Both ports that never started are named in one message, not in one message per bike.
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{FormatText(Text("MainMultiBikeCtrl", "_NotStarted"), {"COM5, COM7"})});
    CIxoTestSettings none(GetDataManager()->FindPersonById(ola));
    EXPECT_FALSE(GetDataManager()->GetTestSettings(&none)) << "no test, no settings to remember";
}

TEST_F(MultiBike, PersonSettingsAreWrittenOnlyForAFinishedTest) {
    const int ola = AddPerson("Ola"), eva = AddPerson("Eva", "F");
    AddErgometer("COM5");
    AddErgometer("COM6");
    MultiChoice choice = Choice(MultiTestKind::Manual, 2);
    choice.metronome = 70;
    ASSERT_TRUE(Run(choice));
    Bike(0).OnPersonSelected(ola);
    Bike(1).OnPersonSelected(eva);
    EXPECT_EQ(Panel(0).metronome, 70);
    controller->StartAll();
    Panel(0).seatHeight = 12;
    TickSeconds(0, 3);
    Bike(0).Stop();
    ASSERT_TRUE(Bike(0).IsFinished());
    // Eva's bike is still running when the controller goes, so her test never finishes and nothing
    // may be stored for her.
    controller.reset();

    CIxoTestSettings stored(GetDataManager()->FindPersonById(ola));
    ASSERT_TRUE(GetDataManager()->GetTestSettings(&stored));
    EXPECT_EQ(stored.SeatHeight, 12);
    EXPECT_EQ(stored.RPM, 70);
    CIxoTestSettings none(GetDataManager()->FindPersonById(eva));
    EXPECT_FALSE(GetDataManager()->GetTestSettings(&none));
}
