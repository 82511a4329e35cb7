/*
 * Runs the main window's search through the real ergometer access against a simulated port, then
 * opens an Astrand test on the port that answered.
 */
#include <thread>

#include "MainFormFixture.h"
#include "device/TesvalErgometerAccess.h"
#include "support/SimulatedPort.h"
#include "support/WaitUntil.h"

using namespace std::chrono_literals;

namespace {
class MainFormErgometer : public MainFormFixture {};
}  // namespace

TEST_F(MainFormErgometer, FindsTheSimulatedErgometerAndTestsConnectWhereItAnswered) {
    ergosim::Profile profile;
    profile.id = "R60E 1V11R2";
    SimulatedPort port(profile, "COM5");
    // Starts away from 5, so the 5 expected below can only come from the search.
    Settings::Instance().ComPort = 1;
    TesvalErgometerAccess realErgometers;
    // Replaces the form SetUp built over the fake ergometers.
    form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, realErgometers});
    SelectNewPerson();

    ASSERT_TRUE(WaitUntil(
        [&] {
            if (form->IsOnline()) return true;
            form->ConnectionSearchTimerTimer();
            return false;
        },
        20s, 20ms));
    EXPECT_EQ(Settings::Instance().ComPort, 5);
    EXPECT_EQ(form->DeviceText(), "R60E (COM5)");
    EXPECT_EQ(form->ConnectionSearchTimer().interval(), 5000);

    Item("TestAstrandItem")->trigger();
    EXPECT_TRUE(ui.boxes.empty()) << ui.Texts().front();
    EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::AstrandTest});
    // The form refers to realErgometers, a local destroyed before TearDown runs, so the form has
    // to go first.
    form.reset();
}
