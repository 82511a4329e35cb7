/*
 * Checks how the main window turns search results into its online state, device text, port
 * setting, menu entries and test commands. No real time passes: Poll writes a result into the
 * fake's shared storage and calls the timer handler by hand. The first tick only creates the
 * search, and later ticks read from that same search, so successive polls in one test act like
 * devices appearing, changing and vanishing. Some effects follow the latest result, while others
 * stay once set.
 */
#include "MainFormFixture.h"

namespace {

class MainFormSearch : public MainFormFixture {
protected:
    // One tick creates the search, the next applies its results.
    void Poll(DeviceSearchResult result) {
        *ergometers.results = std::move(result);
        // Needed only for the first poll of a test. The count never goes back to zero, so after
        // StopDeviceSearch a Poll would merely create the new search and not apply the result.
        if (ergometers.searchesStarted == 0) form->ConnectionSearchTimerTimer();
        form->ConnectionSearchTimerTimer();
    }
    // Builds parallel lists with one entry each, in the order port, identification, version, servo
    // off; entries at the same index describe one ergometer.
    static DeviceSearchResult Found(std::string port, std::string id, int version, bool servoOff = false) {
        return {{std::move(port)}, {std::move(id)}, {version}, {servoOff}};
    }
    // The flags come in the order calibrate, terminal, service program, command type, so {false,
    // true, false, false} means that only the terminal is left.
    std::vector<bool> ErgometerMenu() const {
        std::vector<bool> visible;
        for (const char* item : {"CalibrateMenuItem", "TerminalMenuItem", "ServiceProgramMenuItem", "CmdTypeItem"})
            visible.push_back(Item(item)->isVisible());
        return visible;
    }
    // Lists buttons first, then menu items, each in the order written here; expected lists must
    // follow it.
    std::vector<std::string> HiddenTestCommands() const {
        std::vector<std::string> hidden;
        // Buttons are asked isHidden because the form is never shown in these tests: isVisible
        // would be false for every child widget. A QAction has its own visible flag, so the items
        // can be asked directly.
        for (const char* b : {"AstrandToolButton", "WHOToolButton", "YMCAToolButton", "CustomToolButton",
                              "ManualGroupToolButton", "PWCToolButton", "RampToolButton"})
            if (Button(b)->isHidden()) hidden.push_back(b);
        for (const char* i : {"TestAstrandItem", "TestWhoItem", "TestYMCAItem", "TestCustomItem", "TestManualItem",
                              "TestPCWItem", "TestIncrementalItem", "TestAddManuallyItem",
                              "IncrementalProtocolsMenuItem"})
            if (!Item(i)->isVisible()) hidden.push_back(i);
        return hidden;
    }
};

}  // namespace

TEST_F(MainFormSearch, TheFirstTickStartsTheSearchAndTheNextShowsItsResult) {
    EXPECT_TRUE(SearchEnabled());
    EXPECT_EQ(form->ConnectionSearchTimer().interval(), 1000);
    form->ConnectionSearchTimerTimer();
    EXPECT_EQ(ergometers.searchesStarted, 1);
    form->ConnectionSearchTimerTimer();
    EXPECT_EQ(ergometers.searchesStarted, 1);
    EXPECT_FALSE(form->IsOnline());
    // With nothing found the interval stays at 1000 ms; it goes to 5000 only once an ergometer is
    // online.
    EXPECT_EQ(form->ConnectionSearchTimer().interval(), 1000);
    // All four entries are visible before any ergometer has been found, so they are taken away by
    // a result rather than granted by one.
    EXPECT_EQ(ErgometerMenu(), std::vector<bool>(4, true));
}

// What the ports have to tell (a list kept for this user only, a changed number,
// a port the user may not open) is said in one message, once.
TEST_F(MainFormSearch, SaysWhatThePortsHaveToTellOnce) {
    ergometers.portNotices = {"COM6 is now COM5: check the port in Settings and in the multi-ergometer list.",
                              "COM9 (/dev/ttyUSB0) cannot be opened: permission denied"};
    Poll({});
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "COM6 is now COM5: check the port in Settings and in the multi-ergometer list.\n\n"
                              "COM9 (/dev/ttyUSB0) cannot be opened: permission denied"}));
    // The second poll finds the notices already taken, so the count stays at one and no empty box
    // appears.
    Poll({});
    EXPECT_EQ(ui.Texts().size(), 1u);
}

TEST_F(MainFormSearch, AnErgometerFoundIsShownOnlineAndItsPortUsedFromNowOn) {
    Settings::Instance().ComPort = 1;
    Poll(Found("COM5", "R60E 1V11R2", 11));
    EXPECT_TRUE(form->IsOnline());
    EXPECT_EQ(form->DeviceText(), "R60E (COM5)");
    EXPECT_EQ(form->ConnectionSearchTimer().interval(), 5000);
    EXPECT_EQ(Settings::Instance().ComPort, 5);

    // Nothing found any more: offline again, the rest stays as it was.
    Poll({});
    // Going offline resets only the online state and the interval. The text and the port keep the
    // last ergometer, so a later test can still use COM5.
    EXPECT_FALSE(form->IsOnline());
    EXPECT_EQ(form->ConnectionSearchTimer().interval(), 1000);
    EXPECT_EQ(form->DeviceText(), "R60E (COM5)");
    EXPECT_EQ(Settings::Instance().ComPort, 5);
}

// The device name is the part of the answer up to the first space or line break, and the port
// number is what follows COM.
TEST_F(MainFormSearch, DeviceTextAndPortFromWhatAnswered) {
    const struct {
        const char* port;
        const char* id;
        const char* deviceText;
        int comPort;
    } cases[] = {
        {"COM5", "id\r\nQX4", " (COM5)", 5},            // the line feed follows the last carriage return
        {"COM12", "id\rR30E 1V10R1", "R30E (COM12)", 12},  // only the text after the last carriage return
        {"COM3", "AB\nCD", "AB (COM3)", 3},
        {"COM7", "", " (COM7)", 7},
        {"COMx", "R60E", "R60E (COMx)", 1},  // no number: the port setting stays
        {"COM", "R60E", "R60E (COM)", 1},
    };
    for (const auto& c : cases) {
        // Reset for each case, so an expected 1 shows that the setting was left alone and not
        // carried over from the case before.
        Settings::Instance().ComPort = 1;
        Poll(Found(c.port, c.id, 11));
        EXPECT_EQ(form->DeviceText(), c.deviceText) << c.id;
        EXPECT_EQ(Settings::Instance().ComPort, c.comPort) << c.port;
    }
}

TEST_F(MainFormSearch, OfTwoErgometersTheFirstIsUsed) {
    // The second entry has version 3 and its servo off. If it had any influence, the menu would
    // shrink to the terminal and test commands would be hidden.
    Poll({{"COM5", "COM3"}, {"R60E 1V11R2", "R30E 1V3R1"}, {11, 3}, {false, true}});
    EXPECT_EQ(form->DeviceText(), "R60E (COM5)");
    EXPECT_EQ(ErgometerMenu(), std::vector<bool>(4, true));
    EXPECT_TRUE(HiddenTestCommands().empty());
}

TEST_F(MainFormSearch, OlderFirmwareLeavesOnlyTheTerminal) {
    // The R30E gets the same short menu with 20 as with 3, so a higher number alone does not bring
    // the entries back.
    for (const int version : {3, 20}) {
        Poll(Found("COM2", "R30E", version));
        EXPECT_EQ(ErgometerMenu(), (std::vector<bool>{false, true, false, false})) << version;
        EXPECT_TRUE(HiddenTestCommands().empty());
    }
    // The menu follows the latest result: the hidden entries return as soon as an R60E is
    // reported.
    Poll(Found("COM2", "R60E", 10));
    EXPECT_EQ(ErgometerMenu(), std::vector<bool>(4, true));
}

TEST_F(MainFormSearch, AnErgometerWithoutServoLeavesOnlyTheManualTestForGood) {
    // Everything except the manual test's button and item, adding a test manually and the
    // incremental protocols, in the order HiddenTestCommands reports them.
    const std::vector<std::string> manualOnly = {"AstrandToolButton", "WHOToolButton",  "YMCAToolButton",
                                                 "CustomToolButton",  "PWCToolButton",  "RampToolButton",
                                                 "TestAstrandItem",   "TestWhoItem",    "TestYMCAItem",
                                                 "TestCustomItem",    "TestPCWItem",    "TestIncrementalItem"};
    // The servo flag counts only for the older firmware.
    Poll(Found("COM2", "R60E", 11, true));
    EXPECT_TRUE(HiddenTestCommands().empty());
    Poll(Found("COM2", "R30E", 3, true));
    EXPECT_EQ(HiddenTestCommands(), manualOnly);
    // A different ergometer on another port, with its servo on, does not bring the commands back.
    // The hiding lasts as long as the form, unlike the ergometer menu.
    Poll(Found("COM4", "R60E", 11, false));
    EXPECT_EQ(HiddenTestCommands(), manualOnly);
}

TEST_F(MainFormSearch, StoppingEndsTheSearchAndStartingLetsTheNextTickCreateANewOne) {
    Poll(Found("COM5", "R60E", 11));
    form->StopDeviceSearch();
    // The fake counts in its destructor, so a 1 shows that the form released the search and did
    // not just terminate it.
    EXPECT_EQ(*ergometers.searchesStopped, 1);
    EXPECT_FALSE(SearchEnabled());
    // The status keeps what was last shown.
    EXPECT_TRUE(form->IsOnline());

    form->StartDeviceSearch();
    EXPECT_TRUE(SearchEnabled());
    // Restarting keeps the interval of the last known state, 5000 ms because the form still counts
    // as online.
    EXPECT_EQ(form->ConnectionSearchTimer().interval(), 5000);
    form->ConnectionSearchTimerTimer();
    // StartDeviceSearch only enables the timer; the second search is created by this tick.
    EXPECT_EQ(ergometers.searchesStarted, 2);
}
