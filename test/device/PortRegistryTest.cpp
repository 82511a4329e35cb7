#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "base/IxoConsoleLogger.h"
#include "config/TextCtrl.h"
#include "device/MachinePortList.h"
#include "device/PortRegistry.h"
#include "support/ChildProcess.h"
#include "support/PortNamingChecks.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A fake "/": sys/class/tty entries, USB device strings and /dev/serial/by-id links.
class FakeSystem {
public:
    FakeSystem() : numbersFile(dir.File("ports.txt")) { fs::create_directories(Root() + "/sys/class/tty"); }

    std::string Root() const { return dir.path() + "/root"; }
    PortRegistry Registry() const { return PortRegistry(Root(), numbersFile); }

    void AddUart(int n, const std::string& type) {
        const fs::path tty = Root() + "/sys/class/tty/ttyS" + std::to_string(n);
        fs::create_directories(tty);
        WriteFileBytes((tty / "type").string(), type + "\n");
    }

    void PlugAdapter(const std::string& kernel, const std::string& byId, const std::string& product) {
        const fs::path usb = Root() + "/sys/devices/usb1/" + byId;
        fs::create_directories(usb / "1-1:1.0" / kernel);
        WriteFileBytes((usb / "idVendor").string(), "0403\n");
        WriteFileBytes((usb / "product").string(), product + "\n");
        WriteFileBytes((usb / "manufacturer").string(), "FTDI\n");
        const fs::path tty = Root() + "/sys/class/tty/" + kernel;
        fs::create_directories(tty);
        fs::create_directory_symlink(usb / "1-1:1.0" / kernel, tty / "device");
        fs::create_directories(Root() + "/dev/serial/by-id");
        fs::create_symlink("../../" + kernel, Root() + "/dev/serial/by-id/" + byId);
    }

    void Unplug(const std::string& kernel, const std::string& byId) {
        fs::remove_all(Root() + "/sys/class/tty/" + kernel);
        fs::remove(Root() + "/dev/serial/by-id/" + byId);
        fs::remove_all(Root() + "/sys/devices/usb1/" + byId);
    }

    TempDir dir;
    std::string numbersFile;
};

// The main program's side of the checks the service tool passes too.
class MainProgramPorts : public port_naming::ProgramPorts {
public:
    MainProgramPorts(const std::string& root, const std::string& portList, const port_naming::ClockSource& clock)
        : registry_(root, portList) {
        if (clock) registry_.SetClock(clock);
    }
    std::map<std::string, std::string> List() override {
        std::map<std::string, std::string> ports;
        for (const SerialPortInfo& port : registry_.List()) ports[port.name] = port.path;
        return ports;
    }
    std::string Resolve(const std::string& name) override { return registry_.Resolve(name); }
    std::vector<std::string> Notices() override { return registry_.Notices().Take(); }

private:
    PortRegistry registry_;
};

std::unique_ptr<port_naming::ProgramPorts> MainProgramNaming(const std::string& root, const std::string& portList,
                                                             const port_naming::ClockSource& clock) {
    // The notices are the language file's texts; the log is the "-debug" console log.
    static const bool loaded = TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml");
    EXPECT_TRUE(loaded);
    CIxoConsoleLogger::Instance().Enable();
    return std::make_unique<MainProgramPorts>(root, portList, clock);
}

std::vector<std::string> Names(const std::vector<SerialPortInfo>& ports) {
    std::vector<std::string> names;
    for (const auto& p : ports) names.push_back(p.name + " " + p.path.substr(p.path.rfind('/') + 1) + " " + p.friendlyName);
    return names;
}

}  // namespace

namespace port_naming {
INSTANTIATE_TEST_SUITE_P(MainProgram, PortNamingAgreement,
                         ::testing::Values(ProgramUnderCheck{"main program", MainProgramNaming,
                                                             MachinePortList::MachineFile}));
}  // namespace port_naming

TEST(PortRegistry, NumbersUartsAndAdaptersAndRemembersAdapters) {
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeSystem sys;
    sys.AddUart(0, "4");
    sys.AddUart(1, "0");  // no hardware behind it
    sys.AddUart(3, "4");
    sys.PlugAdapter("ttyUSB0", "usb-FTDI_A-if00-port0", "Cable A");
    sys.PlugAdapter("ttyACM0", "usb-Maker_B-if00", "Cable B");

    auto registry = sys.Registry();
    // ttyACM0 sorts first, so it is seen first; COM4 belongs to ttyS3.
    EXPECT_EQ(Names(registry.List()), (std::vector<std::string>{
                                          "COM1 ttyS0 ",
                                          "COM3 ttyACM0 Cable B, FTDI",
                                          "COM4 ttyS3 ",
                                          "COM5 ttyUSB0 Cable A, FTDI",
                                      }));
    EXPECT_EQ(registry.Resolve("COM1"), sys.Root() + "/dev/ttyS0");
    EXPECT_EQ(registry.Resolve("com5"), sys.Root() + "/dev/ttyUSB0");
    EXPECT_EQ(registry.Resolve("COM2"), "");

    // Away, a new adapter takes the next free number; back on another tty it keeps COM5.
    sys.Unplug("ttyUSB0", "usb-FTDI_A-if00-port0");
    sys.PlugAdapter("ttyUSB1", "usb-Other_C-if00-port0", "Cable C");
    EXPECT_EQ(registry.Resolve("COM5"), "");
    EXPECT_EQ(registry.Resolve("COM6"), sys.Root() + "/dev/ttyUSB1");
    sys.PlugAdapter("ttyUSB2", "usb-FTDI_A-if00-port0", "Cable A");
    EXPECT_EQ(registry.Resolve("COM5"), sys.Root() + "/dev/ttyUSB2");

    // After a restart the numbers come from the file.
    auto restarted = sys.Registry();
    EXPECT_EQ(Names(restarted.List()), (std::vector<std::string>{
                                           "COM1 ttyS0 ",
                                           "COM3 ttyACM0 Cable B, FTDI",
                                           "COM4 ttyS3 ",
                                           "COM5 ttyUSB2 Cable A, FTDI",
                                           "COM6 ttyUSB1 Cable C, FTDI",
                                       }));
}

TEST(PortRegistry, EnvironmentReplacesEverything) {
    FakeSystem sys;
    sys.AddUart(0, "4");
    const std::string present = sys.dir.File("present");
    WriteFileBytes(present, "");
    ScopedEnv ports("TESVAL_PORTS", "COM7=" + present + "; com2 = /nowhere ;junk;COMX=/a");
    auto registry = sys.Registry();

    EXPECT_EQ(registry.Resolve("COM7"), present);
    EXPECT_EQ(registry.Resolve("COM2"), "/nowhere");
    EXPECT_EQ(registry.Resolve("COM1"), "");  // the UART is not looked at
    const auto list = registry.List();        // only what exists
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "COM7");
    EXPECT_EQ(list[0].number, 7);
}

TEST(PortRegistry, PortNumberAcceptsOnlyComNames) {
    const std::pair<const char*, int> cases[] = {
        {"COM1", 1}, {"com12", 12}, {"COM", 0}, {"COM-1", 0}, {"COM1x", 0}, {"LPT1", 0}, {"", 0},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(PortRegistry::PortNumber(name), number) << name;
}

TEST(PortRegistry, TellsANamelessPortFromAnAdapterWhoseNameCannotBeRead) {
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeSystem sys;
    sys.AddUart(0, "4");
    sys.PlugAdapter("ttyUSB0", "usb-FTDI_A-if00-port0", "Cable A");
    for (const char* field : {"product", "manufacturer"})
        fs::remove(sys.Root() + "/sys/devices/usb1/usb-FTDI_A-if00-port0/" + field);

    const auto ports = sys.Registry().List();
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].friendlyName, "");
    EXPECT_FALSE(ports[0].friendlyNameUnreadable) << "a UART has no name to read";
    EXPECT_EQ(ports[1].friendlyName, "");
    EXPECT_TRUE(ports[1].friendlyNameUnreadable);
}

// The program's own older list starts the machine's list when there is none,
// and only then: an existing list wins (and the program names what changed
// for this user); where the machine's list cannot be kept, the own list keeps
// the numbers for this user, as before there was a list of the machine.
TEST(PortRegistry, StartsTheMachinePortListFromItsOwnOlderList) {
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    FakeSystem sys;
    const std::string olderList = "COM7=usb-A\nCOM3=usb-Gone\n";
    struct Case {
        const char* what;
        bool adapters;
        bool listFolder;
        std::optional<std::string> listBefore;
        std::vector<std::string> ports;
        std::optional<std::string> listAfter;
        std::string ownAfter;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"no list yet",
         true,
         true,
         std::nullopt,
         {"COM4 ttyUSB1 B, FTDI", "COM7 ttyUSB0 A, FTDI"},
         "COM3=usb-Gone\nCOM4=usb-B\nCOM7=usb-A\n",
         olderList,
         {}},
        {"no list and no adapter", false, true, std::nullopt, {}, "COM3=usb-Gone\nCOM7=usb-A\n", olderList, {}},
        {"a list already",
         true,
         true,
         "COM5=usb-A\n",
         {"COM3 ttyUSB1 B, FTDI", "COM5 ttyUSB0 A, FTDI"},
         "COM3=usb-B\nCOM5=usb-A\n",
         "COM3=usb-Gone\nCOM5=usb-A\n",
         {"COM7 is now COM5: check the port in Settings and in the multi-ergometer list."}},
        {"no folder for the list",
         true,
         false,
         std::nullopt,
         {"COM4 ttyUSB1 B, FTDI", "COM7 ttyUSB0 A, FTDI"},
         std::nullopt,
         "COM3=usb-Gone\nCOM4=usb-B\nCOM7=usb-A\n",
         {"COM4: serial port numbers are kept for this user only"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = sys.dir.File("common" + std::to_string(++n));
        if (c.listFolder) fs::create_directories(folder);
        const std::string list = folder + "/SerialPorts.txt";
        const std::string own = sys.dir.File("own" + std::to_string(n) + ".txt");
        WriteFileBytes(own, olderList);
        if (c.listBefore) WriteFileBytes(list, *c.listBefore);
        if (c.adapters) {
            sys.PlugAdapter("ttyUSB0", "usb-A", "A");
            sys.PlugAdapter("ttyUSB1", "usb-B", "B");
        }
        PortRegistry registry(sys.Root(), list, own);
        EXPECT_EQ(Names(registry.List()), c.ports) << c.what;
        EXPECT_EQ(fs::exists(list) ? std::optional(ReadFileBytes(list)) : std::nullopt, c.listAfter)
            << c.what;
        EXPECT_EQ(ReadFileBytes(own), c.ownAfter) << c.what;
        const auto notices = registry.Notices().Take();
        ASSERT_EQ(notices.size(), c.notices.size()) << c.what;
        for (size_t i = 0; i < notices.size(); ++i)
            EXPECT_EQ(notices[i].rfind(c.notices[i], 0), 0u) << c.what << ": " << notices[i];
        if (c.adapters) {
            sys.Unplug("ttyUSB0", "usb-A");
            sys.Unplug("ttyUSB1", "usb-B");
        }
    }
}

// No administrator made the machine's folder: the numbers this user's program
// kept before go on, as adapters come and go and the program starts again. The
// program says that numbers are kept for this user alone when it first keeps
// one, naming the port: never without an adapter, nor for adapters it kept
// before, nor again at a later start.
TEST(PortRegistry, KeepsNumbersForThisUserWithoutTheMachineFolder) {
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    FakeSystem sys;
    const std::string list = sys.dir.File("no-folder/Tesval/SerialPorts.txt");
    const std::string own = sys.dir.File("own.txt");
    WriteFileBytes(own, "COM3=usb-B\nCOM4=usb-A\n");
    PortRegistry registry(sys.Root(), list, own);
    const std::string keptForThisUser =
        ": serial port numbers are kept for this user only and may differ from the service program's until "
        "the administrator creates the folder " +
        sys.dir.File("no-folder/Tesval") + " for every user";
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> ports;
        std::vector<std::string> notices;
    };
    const Step steps[] = {
        {"no adapter", [] {}, {}, {}},
        {"A alone", [&] { sys.PlugAdapter("ttyUSB0", "usb-A", "A"); }, {"COM4 ttyUSB0 A, FTDI"}, {}},
        {"B comes", [&] { sys.PlugAdapter("ttyUSB1", "usb-B", "B"); },
         {"COM3 ttyUSB1 B, FTDI", "COM4 ttyUSB0 A, FTDI"}, {}},
        {"B goes, C and D come",
         [&] {
             sys.Unplug("ttyUSB1", "usb-B");
             sys.PlugAdapter("ttyUSB2", "usb-C", "C");
             sys.PlugAdapter("ttyUSB3", "usb-D", "D");
         },
         {"COM4 ttyUSB0 A, FTDI", "COM5 ttyUSB2 C, FTDI", "COM6 ttyUSB3 D, FTDI"},
         {"COM5, COM6" + keptForThisUser}},
        {"B back",
         [&] { sys.PlugAdapter("ttyUSB1", "usb-B", "B"); },
         {"COM3 ttyUSB1 B, FTDI", "COM4 ttyUSB0 A, FTDI", "COM5 ttyUSB2 C, FTDI", "COM6 ttyUSB3 D, FTDI"},
         {}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(Names(registry.List()), step.ports) << step.what;
        const auto notices = registry.Notices().Take();
        ASSERT_EQ(notices.size(), step.notices.size()) << step.what;
        for (size_t i = 0; i < notices.size(); ++i)
            EXPECT_EQ(notices[i].rfind(step.notices[i], 0), 0u) << step.what << ": " << notices[i];
        registry.List();
        EXPECT_TRUE(registry.Notices().Take().empty()) << step.what << ": said once";
        PortRegistry restarted(sys.Root(), list, own);
        EXPECT_EQ(Names(restarted.List()), step.ports) << step.what << ", started again";
        EXPECT_TRUE(restarted.Notices().Take().empty()) << step.what << ", started again";
    }
    EXPECT_EQ(ReadFileBytes(own), "COM3=usb-B\nCOM4=usb-A\nCOM5=usb-C\nCOM6=usb-D\n");
    EXPECT_FALSE(fs::exists(list));
}

// A list an administrator's copy left readable to this user, who cannot
// replace it: in a folder of root's, or another user's list in a folder with
// the sticky bit. As in the service tool, every adapter the list holds has
// its number there; one it does not hold takes a number of this user's own
// list that the list gives nobody (D's older COM4 is B's in the list, so D
// moves and that is named); plugging one in or out moves no other's. The first
// number kept for this user alone is said with the cause, naming its port.
TEST(PortRegistry, TakesTheMachineListsNumbersWhereItCannotExtendIt) {
    if (!MayBecomeAnotherUser()) GTEST_SKIP() << "only root can act as another user";
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    struct Case {
        const char* what;
        mode_t folderMode;
        bool namesTheList;  // the notice names the list, else its folder
        std::string before, after;  // the notice around the file it names
    };
    const std::string keptForThisUser =
        "COM7: serial port numbers are kept for this user only and may differ from the service program's, ";
    const Case cases[] = {
        {"a folder of root's", 0755, false, keptForThisUser + "since you may not write in the folder ",
         " of the machine's serial port list. The administrator makes it writable for every user of the "
         "programs (see the README)."},
        {"another user's list in a folder with the sticky bit", 01777, true,
         keptForThisUser + "since the machine's serial port list ",
         " cannot be replaced: it belongs to another user and its folder has the sticky bit. The "
         "administrator makes its folder writable for every user of the programs through a group, without "
         "the sticky bit (see the README)."},
    };
    for (const Case& c : cases) {
        FakeSystem sys;
        ASSERT_EQ(::chmod(sys.dir.path().c_str(), 0755), 0);
        const std::string folder = sys.dir.File("common");
        const std::string list = folder + "/SerialPorts.txt";
        const std::string listed = "COM3=usb-C\nCOM4=usb-B\nCOM5=usb-A\n";
        fs::create_directories(folder);
        WriteFileBytes(list, listed);
        ASSERT_EQ(::chmod(list.c_str(), 0644), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::string home = sys.dir.File("home");
        fs::create_directories(home);
        const std::string own = home + "/SerialPorts.txt";
        WriteFileBytes(own, "COM4=usb-D\n");
        sys.PlugAdapter("ttyUSB0", "usb-A", "A");
        sys.PlugAdapter("ttyUSB1", "usb-B", "B");
        GiveTo(home, Nobody());
        GiveTo(sys.Root(), Nobody());

        const ChildOutcome seen = RunInChild({.user = Nobody()}, [&] {
            std::string out;
            const auto record = [&out](const char* step, PortRegistry& registry) {
                out += step;
                for (const std::string& port : Names(registry.List())) out += " | " + port;
                out += "\n";
                for (const std::string& notice : registry.Notices().Take()) out += "! " + notice + "\n";
            };
            PortRegistry registry(sys.Root(), list, own);
            record("A and B", registry);
            sys.PlugAdapter("ttyUSB2", "usb-D", "D");
            record("D plugged in", registry);
            sys.PlugAdapter("ttyUSB3", "usb-E", "E");
            record("E plugged in", registry);
            sys.Unplug("ttyUSB1", "usb-B");
            record("B unplugged", registry);
            PortRegistry restarted(sys.Root(), list, own);
            record("started again", restarted);
            return out;
        });
        ASSERT_TRUE(seen.Returned()) << c.what << ": " << seen.text;
        const std::string notice = c.before + (c.namesTheList ? list : folder) + c.after;
        EXPECT_EQ(seen.text,
                  "A and B | COM4 ttyUSB1 B, FTDI | COM5 ttyUSB0 A, FTDI\n"
                  "D plugged in | COM4 ttyUSB1 B, FTDI | COM5 ttyUSB0 A, FTDI | COM6 ttyUSB2 D, FTDI\n"
                  "! COM4 is now COM6: check the port in Settings and in the multi-ergometer list.\n"
                  "E plugged in | COM4 ttyUSB1 B, FTDI | COM5 ttyUSB0 A, FTDI | COM6 ttyUSB2 D, FTDI"
                  " | COM7 ttyUSB3 E, FTDI\n"
                  "! " + notice + "\n"
                  "B unplugged | COM5 ttyUSB0 A, FTDI | COM6 ttyUSB2 D, FTDI | COM7 ttyUSB3 E, FTDI\n"
                  "started again | COM5 ttyUSB0 A, FTDI | COM6 ttyUSB2 D, FTDI | COM7 ttyUSB3 E, FTDI\n")
            << c.what;
        EXPECT_EQ(ReadFileBytes(list), listed) << c.what;
        EXPECT_EQ(ReadFileBytes(own), "COM6=usb-D\nCOM7=usb-E\n") << c.what;
    }
}

// The service tool wrote the machine's list first, after the upgrade: each
// adapter whose number this user knew as another is named, once, also across
// a restart; the older numbers of adapters the list does not hold stay.
TEST(PortRegistry, NamesEveryAdapterWhoseNumberTheMachineListChanged) {
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    ASSERT_TRUE(TextCtrl::Instance().Load(SourceDir() + "/resources/Languages/English.xml"));
    FakeSystem sys;
    fs::create_directories(sys.dir.File("common"));
    const std::string list = sys.dir.File("common/SerialPorts.txt");
    const std::string own = sys.dir.File("own.txt");
    WriteFileBytes(own, "COM3=usb-C\nCOM4=usb-B\nCOM6=usb-A\nCOM9=usb-Away\n");
    WriteFileBytes(list, "COM3=usb-B\nCOM4=usb-D\nCOM5=usb-A\n");
    sys.PlugAdapter("ttyUSB0", "usb-A", "A");
    sys.PlugAdapter("ttyUSB1", "usb-B", "B");
    PortRegistry registry(sys.Root(), list, own);
    EXPECT_EQ(Names(registry.List()), (std::vector<std::string>{"COM3 ttyUSB1 B, FTDI", "COM5 ttyUSB0 A, FTDI"}));
    EXPECT_EQ(registry.Notices().Take(),
              (std::vector<std::string>{
                  "COM6 is now COM5: check the port in Settings and in the multi-ergometer list.",
                  "COM4 is now COM3: check the port in Settings and in the multi-ergometer list.",
              }));
    // C's COM3 is B's now; the adapter the list has never seen keeps its number here.
    EXPECT_EQ(ReadFileBytes(own), "COM3=usb-B\nCOM5=usb-A\nCOM9=usb-Away\n");
    registry.List();
    PortRegistry restarted(sys.Root(), list, own);
    restarted.List();
    EXPECT_TRUE(registry.Notices().Take().empty());
    EXPECT_TRUE(restarted.Notices().Take().empty());
    EXPECT_EQ(ReadFileBytes(list), "COM3=usb-B\nCOM4=usb-D\nCOM5=usb-A\n");
}
