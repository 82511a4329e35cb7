#pragma once
// Checks that the main program and the service tool give every port of a
// machine the same "COM" name. The two programs share no code, so each test
// program runs these checks against its own program's naming; both are held to
// the same names and the same machine port list written at every step, which is
// what one program leaves for the other to read. Header only, with nothing but
// GoogleTest, the standard library and the child-process runner, so that both
// test programs can use it: one file of each includes it and instantiates
// port_naming::PortNamingAgreement (inside the namespace) with its program's
// ProgramUnderCheck.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <latch>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ScopedVariable.h"

namespace port_naming {

namespace fs = std::filesystem;

// What one program makes of a machine.
class ProgramPorts {
public:
    virtual ~ProgramPorts() = default;
    // The ports it lists: "COMn" -> the device path it opens.
    virtual std::map<std::string, std::string> List() = 0;
    // The device it opens for `name`, "" for none.
    virtual std::string Resolve(const std::string& name) = 0;
    // What it has told the user about its ports since the last call.
    virtual std::vector<std::string> Notices() = 0;
};

using Clock = std::chrono::steady_clock;
// Where a program's naming takes the time from; none: the steady clock.
using ClockSource = std::function<Clock::time_point()>;

// A program's naming over the fake "/" `root` with the machine port list `portList`.
using Naming = std::function<std::unique_ptr<ProgramPorts>(const std::string& root, const std::string& portList,
                                                           const ClockSource& clock)>;

using ::ScopedVariable;

// Fake "/" folders (sys/class/tty, sys/devices, dev/, dev/serial/by-id,
// run/udev/data) and the machine port list beside them in "Tesval/". Several roots ("views") may share the
// list, as programs that look at the machine at different moments do.
class FakeMachine {
public:
    explicit FakeMachine(bool listFolder = true) {
        std::string pattern = (fs::temp_directory_path() / "port-naming-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        base_ = pattern;
        if (listFolder) fs::create_directories(base_ / "Tesval");
    }
    ~FakeMachine() {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    std::string Root(int view = 0) const { return (base_ / ("root" + std::to_string(view))).string(); }
    std::string PortList() const { return (base_ / "Tesval" / "SerialPorts.txt").string(); }

    void AddUart(int n, bool hardware, int view = 0) {
        const fs::path tty = fs::path(Root(view)) / "sys/class/tty" / ("ttyS" + std::to_string(n));
        fs::create_directories(tty);
        Write(tty / "type", hardware ? "4\n" : "0\n");
        Write(fs::path(Root(view)) / "dev" / ("ttyS" + std::to_string(n)), "");
    }

    // An adapter as the kernel names it; `byId` empty: udev gave it no by-id link.
    void Plug(const std::string& kernel, const std::string& byId, int view = 0) {
        const fs::path root(Root(view));
        fs::create_directories(root / "sys/class/tty" / kernel);
        Write(root / "dev" / kernel, "");
        if (byId.empty()) return;
        fs::create_directories(root / "dev/serial/by-id");
        fs::create_symlink("../../" + kernel, root / "dev/serial/by-id" / byId);
    }

    // udev runs on the machine: it keeps a record of each device it is done with.
    void RunUdev(int view = 0) { fs::create_directories(fs::path(Root(view)) / "run/udev/data"); }

    // An adapter as the kernel has just made it: its tty with device number
    // 188:`minor` below a USB device with the serial number `serial` ("" for none)
    // and the product id `product`, before udev has made its by-id link or kept its record.
    // Its USB socket follows from its kernel name; its number on the bus is new, as at every plug-in.
    void PlugBeforeUdev(const std::string& kernel, int minor, const std::string& serial, int view = 0,
                        const std::string& product = "6001") {
        const fs::path root(Root(view));
        const fs::path usb = root / "sys/devices/usb1" / ("1-1." + kernel);
        fs::create_directories(usb / "1-1:1.0" / kernel);
        Write(usb / "devnum", std::to_string(++lastDevnum_) + "\n");
        Write(usb / "idVendor", "0403\n");
        Write(usb / "idProduct", product + "\n");
        if (!serial.empty()) Write(usb / "serial", serial + "\n");
        const fs::path tty = root / "sys/class/tty" / kernel;
        fs::create_directories(tty);
        fs::create_directory_symlink(usb / "1-1:1.0" / kernel, tty / "device");
        Write(tty / "dev", "188:" + std::to_string(minor) + "\n");
        Write(root / "dev" / kernel, "");
    }

    // udev is done with the adapter: its record, and its by-id link when `byId`
    // is given (taken from another adapter that held it, as udev does).
    void FinishUdev(const std::string& kernel, int minor, const std::string& byId, int view = 0) {
        const fs::path root(Root(view));
        Write(root / "run/udev/data" / ("c188:" + std::to_string(minor)), "");
        if (byId.empty()) return;
        fs::create_directories(root / "dev/serial/by-id");
        fs::remove(root / "dev/serial/by-id" / byId);
        fs::create_symlink("../../" + kernel, root / "dev/serial/by-id" / byId);
    }

    void Unplug(const std::string& kernel, int view = 0) {
        const fs::path root(Root(view));
        std::string device;
        std::getline(std::ifstream(root / "sys/class/tty" / kernel / "dev"), device);
        if (!device.empty()) fs::remove(root / "run/udev/data" / ("c" + device));
        fs::remove_all(root / "sys/devices/usb1" / ("1-1." + kernel));
        fs::remove_all(root / "sys/class/tty" / kernel);
        fs::remove(root / "dev" / kernel);
        std::error_code ec;
        for (const auto& link : fs::directory_iterator(root / "dev/serial/by-id", ec))
            if (fs::read_symlink(link.path()).filename() == kernel) fs::remove(link.path());
    }

    void WriteList(const std::string& text) const { Write(PortList(), text); }
    // Something that is no file in the list's place.
    void PutFolderAtTheList() const { fs::create_directories(PortList()); }
    std::string ListText() const {
        std::error_code ec;
        if (fs::is_directory(PortList(), ec)) return "(a folder)";
        std::ifstream in(PortList(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool ListFolderHoldsAnything() const {
        std::error_code ec;
        return fs::exists(base_ / "Tesval", ec) && !fs::is_empty(base_ / "Tesval", ec);
    }

    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path base_;
    int lastDevnum_ = 1;  // the root hub's
};

// A clock a test moves by hand.
class HandClock {
public:
    ClockSource Source() {
        return [this] { return now_; };
    }
    void Advance(std::chrono::milliseconds by) { now_ += by; }

private:
    Clock::time_point now_ = Clock::now();
};

// "COMn" -> the device's kernel name, as comparable across roots.
inline std::map<std::string, std::string> KernelNames(const std::map<std::string, std::string>& ports) {
    std::map<std::string, std::string> names;
    for (const auto& [name, path] : ports) names[name] = fs::path(path).filename().string();
    return names;
}

// Every name the program resolves among COM1..COM12 opens the device it lists, and no other name opens
// anything.
inline void ExpectResolveMatchesList(ProgramPorts& program, const std::string& step) {
    const auto listed = program.List();
    for (int n = 1; n <= 12; ++n) {
        const std::string name = "COM" + std::to_string(n);
        const auto it = listed.find(name);
        EXPECT_EQ(program.Resolve(name), it == listed.end() ? "" : it->second) << step << ": " << name;
    }
}

// The program whose naming the checks run on.
struct ProgramUnderCheck {
    const char* name;
    Naming naming;
    // Where the program looks for the machine's port list.
    std::function<std::string()> machineFile;
};

inline void PrintTo(const ProgramUnderCheck& program, std::ostream* out) { *out << program.name; }

class PortNamingAgreement : public ::testing::TestWithParam<ProgramUnderCheck> {};

// COM1 and COM4 are the machine's UARTs; adapters B and A are plugged in in
// that order, B is unplugged, two new ones come at once (D has no by-id name
// and sorts first by its kernel name), and B comes back on another tty.
// Every step is run by a program started afresh, reading what the step
// before left in the list.
TEST_P(PortNamingAgreement, AdaptersKeepTheirNumbersAsOthersComeAndGo) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    const mode_t previousUmask = ::umask(077);
    FakeMachine machine;
    machine.AddUart(0, true);
    machine.AddUart(1, false);
    machine.AddUart(3, true);
    const std::string a = "usb-Maker_Cable_A1-if00-port0";
    const std::string b = "usb-Maker_Cable_B5-if00-port0";
    const std::string c = "usb-Other_Cable_C3-if00-port0";
    struct Step {
        const char* what;
        std::function<void()> change;
        std::map<std::string, std::string> ports;
        std::string list;
    };
    const Step steps[] = {
        {"B plugged in",
         [&] { machine.Plug("ttyUSB0", b); },
         {{"COM1", "ttyS0"}, {"COM3", "ttyUSB0"}, {"COM4", "ttyS3"}},
         "COM3=" + b + "\n"},
        {"A plugged in",
         [&] { machine.Plug("ttyUSB1", a); },
         {{"COM1", "ttyS0"}, {"COM3", "ttyUSB0"}, {"COM4", "ttyS3"}, {"COM5", "ttyUSB1"}},
         "COM3=" + b + "\nCOM5=" + a + "\n"},
        {"B unplugged",
         [&] { machine.Unplug("ttyUSB0"); },
         {{"COM1", "ttyS0"}, {"COM4", "ttyS3"}, {"COM5", "ttyUSB1"}},
         "COM3=" + b + "\nCOM5=" + a + "\n"},
        {"C and D plugged in",
         [&] {
             machine.Plug("ttyUSB0", c);
             machine.Plug("ttyACM0", "");
         },
         {{"COM1", "ttyS0"},
          {"COM4", "ttyS3"},
          {"COM5", "ttyUSB1"},
          {"COM6", "ttyACM0"},
          {"COM7", "ttyUSB0"}},
         "COM3=" + b + "\nCOM5=" + a + "\nCOM6=tty:ttyACM0\nCOM7=" + c + "\n"},
        {"B back on another tty",
         [&] { machine.Plug("ttyUSB2", b); },
         {{"COM1", "ttyS0"},
          {"COM3", "ttyUSB2"},
          {"COM4", "ttyS3"},
          {"COM5", "ttyUSB1"},
          {"COM6", "ttyACM0"},
          {"COM7", "ttyUSB0"}},
         "COM3=" + b + "\nCOM5=" + a + "\nCOM6=tty:ttyACM0\nCOM7=" + c + "\n"},
    };
    for (const Step& step : steps) {
        step.change();
        const auto program = naming(machine.Root(), machine.PortList(), {});
        EXPECT_EQ(KernelNames(program->List()), step.ports) << step.what;
        EXPECT_EQ(machine.ListText(), step.list) << step.what;
        ExpectResolveMatchesList(*program, step.what);
    }
    ::umask(previousUmask);
    // Both programs lock the same file, and every user of the machine can open it and read the list.
    for (const std::string& file : {machine.PortList(), machine.PortList() + ".lock"}) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        EXPECT_EQ(status.st_mode & 0444, 0444u) << file;
    }
}

// The machine's list lives in the place every user shares, so it and its lock
// get the modes of the files there: the group may write them, and every user
// may read them even under a strict umask. The list keeps them when it is replaced.
TEST_P(PortNamingAgreement, ListHasTheModesOfTheSharedPlace) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeMachine machine;
    const ScopedVariable common("TESVAL_COMMON_DOCUMENTS_DIR",
                                fs::path(machine.PortList()).parent_path().parent_path().string());
    const std::string list = GetParam().machineFile();
    ASSERT_EQ(list, machine.PortList());
    const mode_t previousUmask = ::umask(077);
    machine.Plug("ttyUSB0", "usb-A");
    naming(machine.Root(), list, {})->List();
    machine.Plug("ttyUSB1", "usb-B");
    naming(machine.Root(), list, {})->List();
    ::umask(previousUmask);
    EXPECT_EQ(machine.ListText(), "COM3=usb-A\nCOM4=usb-B\n");
    for (const std::string& file : {list, list + ".lock"}) {
        struct stat status {};
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        EXPECT_EQ(status.st_mode & 07777, 0664u) << file;
    }
}

// A list an administrator edited: blanks, letter case, CR LF, leading zeros;
// a number or identity listed twice, a number out of range and a blank
// identity make a line void; COM5 now belongs to a UART, so its adapter moves.
TEST_P(PortNamingAgreement, ReadAnEditedListAlike) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeMachine machine;
    machine.AddUart(0, true);
    machine.AddUart(4, true);
    machine.Plug("ttyUSB0", "usb-A");
    machine.Plug("ttyUSB1", "usb-B");
    machine.Plug("ttyUSB2", "usb-C");
    machine.Plug("ttyUSB3", "usb-D");
    machine.WriteList(
        " com3 = usb-A \r\n"
        "COM3=usb-B\n"
        "COM4=usb-A\n"
        "junk\n"
        "COM256=usb-B\n"
        "COM0=usb-B\n"
        "COM6=\n"
        "COM5=usb-D\n"
        "COM09=usb-C");
    const auto program = naming(machine.Root(), machine.PortList(), {});
    const std::map<std::string, std::string> expected = {
        {"COM1", "ttyS0"}, {"COM3", "ttyUSB0"}, {"COM4", "ttyUSB1"},
        {"COM5", "ttyS4"}, {"COM6", "ttyUSB3"}, {"COM9", "ttyUSB2"},
    };
    EXPECT_EQ(KernelNames(program->List()), expected);
    EXPECT_EQ(machine.ListText(), "COM3=usb-A\nCOM4=usb-B\nCOM6=usb-D\nCOM9=usb-C\n");
}

// Without a folder to keep the list in (and, for the main program, without a
// list of its own: see its own tests), nothing is remembered, but the names
// still follow from the machine alone, alike in every program.
TEST_P(PortNamingAgreement, NamePortsAlikeWithoutAListFolder) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeMachine machine(false);
    machine.Plug("ttyUSB1", "usb-A");
    EXPECT_EQ(KernelNames(naming(machine.Root(), machine.PortList(), {})->List()),
              (std::map<std::string, std::string>{{"COM3", "ttyUSB1"}}));
    machine.Plug("ttyUSB0", "usb-B");
    EXPECT_EQ(KernelNames(naming(machine.Root(), machine.PortList(), {})->List()),
              (std::map<std::string, std::string>{{"COM3", "ttyUSB0"}, {"COM4", "ttyUSB1"}}));
    EXPECT_FALSE(machine.ListFolderHoldsAnything());
}

// $TESVAL_PORTS names the ports instead of the machine and its list, which stays as it is.
TEST_P(PortNamingAgreement, EnvironmentReplacesTheList) {
    const Naming& naming = GetParam().naming;
    FakeMachine machine;
    machine.AddUart(0, true);
    machine.Plug("ttyUSB0", "usb-A");
    machine.WriteList("COM3=usb-A\n");
    const ScopedVariable ports(
        "TESVAL_PORTS", "COM5=" + machine.Root() + "/dev/ttyUSB0;COM8=" + machine.Root() + "/dev/ttyS0");
    const auto program = naming(machine.Root(), machine.PortList(), {});
    EXPECT_EQ(KernelNames(program->List()),
              (std::map<std::string, std::string>{{"COM5", "ttyUSB0"}, {"COM8", "ttyS0"}}));
    ExpectResolveMatchesList(*program, "TESVAL_PORTS");
    EXPECT_EQ(machine.ListText(), "COM3=usb-A\n");
}

// Where a program looks for the list, for each setting of the variables that move the common documents.
TEST_P(PortNamingAgreement, ListLivesInTheCommonDocuments) {
    const auto& machineFile = GetParam().machineFile;
    struct Case {
        std::optional<std::string> common, root;
        std::string file;
    };
    const Case cases[] = {
        {"/lab/shared", "/home/u/T", "/lab/shared/Tesval/SerialPorts.txt"},
        {"/lab/shared/", std::nullopt, "/lab/shared/Tesval/SerialPorts.txt"},
        {std::nullopt, "/home/u/T/", "/home/u/T/Tesval/SerialPorts.txt"},
        {"", "/home/u/T", "/home/u/T/Tesval/SerialPorts.txt"},
        {std::nullopt, std::nullopt, "/srv/Tesval/SerialPorts.txt"},
        {"", "", "/srv/Tesval/SerialPorts.txt"},
    };
    for (const Case& c : cases) {
        const ScopedVariable common("TESVAL_COMMON_DOCUMENTS_DIR", c.common);
        const ScopedVariable root("TESVAL_SETTINGS_ROOT", c.root);
        EXPECT_EQ(machineFile(), c.file) << c.common.value_or("(unset)") << " " << c.root.value_or("(unset)");
    }
}

// Programs started together on a machine without a list, each seeing two of
// four adapters (neighbours overlap), as when adapters come while programs
// start. However their reads and writes interleave, the list ends with one
// number per adapter and one adapter per number, and every program named each
// adapter by the number the list holds. Many rounds give the interleavings a
// chance; a correct lock passes every round.
TEST_P(PortNamingAgreement, ProgramsStartingTogetherGiveEachAdapterOneNumber) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    constexpr int kRounds = 25;
    constexpr int kPrograms = 3;
    const auto adapterId = [](int k) { return "usb-Cable_" + std::to_string(k) + "-if00-port0"; };
    for (int round = 0; round < kRounds; ++round) {
        FakeMachine machine;
        for (int program = 0; program < kPrograms; ++program)
            for (int k = program; k <= program + 1; ++k)
                machine.Plug("ttyUSB" + std::to_string(k), adapterId(k), program);

        std::vector<std::map<std::string, std::string>> named(kPrograms);
        std::latch start(kPrograms);
        std::vector<std::thread> threads;
        for (int program = 0; program < kPrograms; ++program)
            threads.emplace_back([&, program] {
                auto ports = naming(machine.Root(program), machine.PortList(), {});
                start.arrive_and_wait();
                named[static_cast<size_t>(program)] = KernelNames(ports->List());
            });
        for (auto& thread : threads) thread.join();

        std::map<std::string, std::string> numberOf;  // identity -> "COMn"
        std::set<std::string> numbers;
        std::istringstream lines(machine.ListText());
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            ASSERT_NE(eq, std::string::npos) << line;
            EXPECT_TRUE(numbers.insert(line.substr(0, eq)).second) << "round " << round << ": " << line;
            EXPECT_TRUE(numberOf.emplace(line.substr(eq + 1), line.substr(0, eq)).second)
                << "round " << round << ": " << line;
        }
        EXPECT_EQ(numberOf.size(), static_cast<size_t>(kPrograms + 1)) << "round " << round;
        for (int program = 0; program < kPrograms; ++program) {
            std::map<std::string, std::string> expected;
            for (int k = program; k <= program + 1; ++k)
                expected[numberOf[adapterId(k)]] = "ttyUSB" + std::to_string(k);
            EXPECT_EQ(named[static_cast<size_t>(program)], expected)
                << "round " << round << ", program " << program;
        }
        if (::testing::Test::HasFailure()) return;
    }
}

// One reading of $TESVAL_PORTS: blanks around names and paths and the letter
// case of "COM" do not matter, and entries that name no port COM1..COM255 are skipped; a
// value that names no port leaves no port (the tests rely on that), and only an
// unset variable gives the machine's ports.
TEST_P(PortNamingAgreement, ReadTheEnvironmentAlike) {
    const Naming& naming = GetParam().naming;
    FakeMachine machine;
    machine.AddUart(0, true);
    machine.Plug("ttyUSB0", "usb-A");
    const std::string usb = machine.Root() + "/dev/ttyUSB0";
    const std::string uart = machine.Root() + "/dev/ttyS0";
    struct Case {
        std::optional<std::string> value;
        std::map<std::string, std::string> ports;
    };
    const Case cases[] = {
        {" com5 = " + usb + " ;COM8=" + uart + ";junk;COMX=/a;COM9= ;=" + uart,
         {{"COM5", "ttyUSB0"}, {"COM8", "ttyS0"}}},
        {"Com7=" + usb, {{"COM7", "ttyUSB0"}}},
        // The highest number a port list and Settings give.
        {"COM255=" + usb + ";COM256=" + uart + ";COM1000=" + uart, {{"COM255", "ttyUSB0"}}},
        {"", {}},
        {"junk;COM0=" + usb, {}},
        {std::nullopt, {{"COM1", "ttyS0"}, {"COM3", "ttyUSB0"}}},
    };
    for (const Case& c : cases) {
        const ScopedVariable ports("TESVAL_PORTS", c.value);
        const auto program = naming(machine.Root(), machine.PortList(), {});
        const std::string shown = c.value ? "TESVAL_PORTS=" + *c.value : "no TESVAL_PORTS";
        EXPECT_EQ(KernelNames(program->List()), c.ports) << shown;
        ExpectResolveMatchesList(*program, shown);
    }
}

// What stands in the list's place decides whether it is read. A byte-order mark
// an editor put before the first line is skipped. Whatever cannot be read as a
// list is said (naming the list and why), never replaced, and the program
// numbers the adapters as if there were no list. (A list the user may not read:
// SayAListTheUserMayNotRead.)
TEST_P(PortNamingAgreement, SayWhatCannotBeReadAsTheListAndLeaveIt) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    std::string overLong = "COM5=usb-A\n";
    while (overLong.size() <= 2 * 255 * (7 + 255 + 2)) overLong += "COM5=usb-A" + std::string(200, ' ') + "\n";
    struct Case {
        const char* what;
        std::optional<std::string> list;  // none: a folder stands there
        const char* adapterA;
        const char* reason;  // none: nothing is said
    };
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" "COM5=usb-A\r\n", "COM5", nullptr},
        {"a folder", std::nullopt, "COM3", "a folder stands in its place"},
        {"binary", std::string("COM5=usb-A\n\0\x01\x02", 14), "COM3", "it is not text"},
        {"text without a list line", "<html>\nnot found\n</html>\n", "COM3",
         "it holds no line \"COMn=adapter\""},
        {"longer than any list", overLong, "COM3", "it is larger than any port list"},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.Plug("ttyUSB0", "usb-A");
        if (c.list)
            machine.WriteList(*c.list);
        else
            machine.PutFolderAtTheList();
        const std::string before = machine.ListText();
        const auto program = naming(machine.Root(), machine.PortList(), {});
        EXPECT_EQ(KernelNames(program->List()), (std::map<std::string, std::string>{{c.adapterA, "ttyUSB0"}}))
            << c.what;
        const std::string saying = machine.PortList() + " cannot be read: " + (c.reason ? c.reason : "");
        bool said = false;
        for (const std::string& notice : program->Notices())
            said = said || notice.find(saying) != std::string::npos;
        EXPECT_EQ(said, c.reason != nullptr) << c.what;
        if (c.reason) {
            EXPECT_EQ(machine.ListText(), before) << c.what;
        }
    }
}

// A list the administrator copied in as 0600 can be read by root alone: any
// other user's program says so, with the reason, and numbers as if there were no list.
TEST_P(PortNamingAgreement, SayAListTheUserMayNotRead) {
    if (!MayBecomeAnotherUser()) GTEST_SKIP() << "only root can act as another user";
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeMachine machine;
    ASSERT_EQ(::chmod(fs::path(machine.PortList()).parent_path().parent_path().c_str(), 0755), 0);
    machine.Plug("ttyUSB0", "usb-A");
    machine.WriteList("COM5=usb-A\n");
    ASSERT_EQ(::chmod(machine.PortList().c_str(), 0600), 0);
    const auto program = naming(machine.Root(), machine.PortList(), {});
    const ChildOutcome seen = RunInChild({.user = Nobody()}, [&] {
        std::string out;
        for (const auto& [name, kernel] : KernelNames(program->List())) out += name + "=" + kernel + "\n";
        for (const std::string& notice : program->Notices()) out += notice + "\n";
        return out;
    });
    ASSERT_TRUE(seen.Returned()) << seen.text;
    EXPECT_EQ(seen.text.rfind("COM3=ttyUSB0\n", 0), 0u) << seen.text;
    EXPECT_NE(seen.text.find(machine.PortList() + " cannot be read: you may not read it"), std::string::npos)
        << seen.text;
    EXPECT_EQ(machine.ListText(), "COM5=usb-A\n");
}

// Right after a plug-in the tty exists before udev has made its by-id link;
// programs scan several times a second. An adapter udev is not done with gets
// no number, so it never takes one under its kernel name and another under its
// by-id name. Twenty plug-ins, each scanned before and after udev, leave one
// number each, under the by-id name.
TEST_P(PortNamingAgreement, GiveAnAdapterItsNumberOnlyOnceUdevHasNamedIt) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeMachine machine;
    machine.RunUdev();
    HandClock clock;
    const auto program = naming(machine.Root(), machine.PortList(), clock.Source());
    std::string expectedList;
    for (int plug = 0; plug < 20; ++plug) {
        const std::string byId = "usb-Cable_" + std::to_string(plug) + "-if00-port0";
        machine.PlugBeforeUdev("ttyUSB0", 0, "SN" + std::to_string(plug));
        EXPECT_EQ(KernelNames(program->List()), (std::map<std::string, std::string>{})) << "plug-in " << plug;
        EXPECT_EQ(program->Resolve("COM" + std::to_string(plug + 3)), "") << "plug-in " << plug;
        clock.Advance(std::chrono::milliseconds(150));
        machine.FinishUdev("ttyUSB0", 0, byId);
        const std::string name = "COM" + std::to_string(plug + 3);
        EXPECT_EQ(KernelNames(program->List()), (std::map<std::string, std::string>{{name, "ttyUSB0"}}))
            << "plug-in " << plug;
        expectedList += name + "=" + byId + "\n";
        EXPECT_EQ(machine.ListText(), expectedList) << "plug-in " << plug;
        machine.Unplug("ttyUSB0");
        EXPECT_TRUE(program->List().empty()) << "plug-in " << plug;
    }
}

// udev is slow: adapter X is plugged in on ttyUSB3 and pulled out 0.6 s later,
// before udev has named it, and Y comes on ttyUSB3 2.9 s after that, before
// the programs have looked again. Y waits its own wait, however long X's
// began before, and is numbered once, by its by-id name: no "tty:" line is
// left in the list. Y in X's socket is told from X by its serial number, a
// clone of X by the number the kernel gives each plug-in.
TEST_P(PortNamingAgreement, GiveAnAdapterOnAKernelNameAnotherJustLeftOneNumber) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    struct Case {
        const char* what;
        const char* serialOfX;
        const char* serialOfY;
    };
    const Case cases[] = {
        {"another adapter", "X1", "Y2"},
        {"a clone of the same serial number", "A50285BI", "A50285BI"},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        machine.RunUdev();
        HandClock clock;
        const auto program = naming(machine.Root(), machine.PortList(), clock.Source());
        const std::string b = "usb-Maker_Cable_B5-if00-port0";
        const std::string y = std::string("usb-FTDI_FT232R_USB_UART_") + c.serialOfY + "-if00-port0";
        machine.PlugBeforeUdev("ttyUSB0", 0, "B5");
        machine.FinishUdev("ttyUSB0", 0, b);
        const std::map<std::string, std::string> bAlone = {{"COM3", "ttyUSB0"}};
        ASSERT_EQ(KernelNames(program->List()), bAlone) << c.what;

        machine.PlugBeforeUdev("ttyUSB3", 3, c.serialOfX);
        EXPECT_EQ(KernelNames(program->List()), bAlone) << c.what << ": X plugged in";
        clock.Advance(std::chrono::milliseconds(600));
        machine.Unplug("ttyUSB3");
        clock.Advance(std::chrono::milliseconds(2900));
        machine.PlugBeforeUdev("ttyUSB3", 3, c.serialOfY);
        EXPECT_EQ(KernelNames(program->List()), bAlone) << c.what << ": Y plugged in";
        clock.Advance(std::chrono::milliseconds(2900));
        EXPECT_EQ(KernelNames(program->List()), bAlone) << c.what << ": Y still waited for";
        machine.FinishUdev("ttyUSB3", 3, y);
        EXPECT_EQ(KernelNames(program->List()), (std::map<std::string, std::string>{{"COM3", "ttyUSB0"}, {"COM4", "ttyUSB3"}}))
            << c.what << ": Y named by udev";
        EXPECT_EQ(machine.ListText(), "COM3=" + b + "\nCOM4=" + y + "\n") << c.what;
    }
}

// When udev counts as done, and that an adapter it never finishes with is numbered after a few seconds.
TEST_P(PortNamingAgreement, WaitForUdevOnlyWhereItRunsAndNotForLong) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    struct Case {
        const char* what;
        bool udevRuns;
        const char* serial;
        bool record;            // udev kept its record of the device
        const char* byId;       // "" for no link
        bool numberedAtOnce;
        const char* identity;   // the one the list holds once it is numbered
    };
    const Case cases[] = {
        {"no udev on the machine", false, "SN1", false, "", true, "tty:ttyUSB0"},
        {"udev done, link made", true, "SN1", true, "usb-A", true, "usb-A"},
        {"udev done, no serial number to link by", true, "", true, "", true, "tty:ttyUSB0"},
        {"no record yet", true, "", false, "", false, "tty:ttyUSB0"},
        {"record, link still due", true, "SN1", true, "", false, "tty:ttyUSB0"},
    };
    for (const Case& c : cases) {
        FakeMachine machine;
        if (c.udevRuns) machine.RunUdev();
        machine.PlugBeforeUdev("ttyUSB0", 0, c.serial);
        if (c.record) machine.FinishUdev("ttyUSB0", 0, c.byId);
        HandClock clock;
        const auto program = naming(machine.Root(), machine.PortList(), clock.Source());
        const std::map<std::string, std::string> numbered = {{"COM3", "ttyUSB0"}};
        const std::map<std::string, std::string> none;
        EXPECT_EQ(KernelNames(program->List()), c.numberedAtOnce ? numbered : none) << c.what;
        clock.Advance(std::chrono::milliseconds(1000));
        if (!c.numberedAtOnce) {
            EXPECT_TRUE(program->List().empty()) << c.what << ", after a second";
        }
        clock.Advance(std::chrono::seconds(10));
        EXPECT_EQ(KernelNames(program->List()), numbered) << c.what << ", after seconds";
        EXPECT_EQ(machine.ListText(), std::string("COM3=") + c.identity + "\n") << c.what;
    }
}

// A $TESVAL_PORTS entry the program leaves out of its ports, or whose device
// does not exist, is written to the program's log, naming the entry, once in a run.
TEST_P(PortNamingAgreement, LogWhatTheEnvironmentNamesInVain) {
    const Naming& naming = GetParam().naming;
    FakeMachine machine;
    machine.Plug("ttyUSB0", "usb-A");
    const std::string usb = machine.Root() + "/dev/ttyUSB0";
    const std::string gone = machine.Root() + "/dev/ttyUSB9";
    const ScopedVariable ports("TESVAL_PORTS", "COM5=" + usb + "; COM6=" + gone + " ;COM256=" + usb);
    const auto program = naming(machine.Root(), machine.PortList(), {});
    ::testing::internal::CaptureStderr();
    program->List();
    program->List();
    program->Resolve("COM6");
    const std::string log = ::testing::internal::GetCapturedStderr();
    const auto count = [&log](const std::string& text) {
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"COM6=" + gone + "\""), 1u) << log;
    EXPECT_EQ(count(gone + " does not exist"), 1u) << log;
    EXPECT_EQ(count("\"COM256=" + usb + "\" is left out"), 1u) << log;
    EXPECT_EQ(count("COM5="), 0u) << log;
}

// Cloned adapters share a serial number, so udev gives them one by-id name,
// held by the one it handled last: their numbers swap by the order they were
// plugged in. Once udev is done with the one left without its link, both are
// named once as not told apart; an adapter of another serial number, and one
// waited for, are not.
TEST_P(PortNamingAgreement, NameAdaptersThatShareOneSerialNumber) {
    const Naming& naming = GetParam().naming;
    const ScopedVariable noOverride("TESVAL_PORTS", std::nullopt);
    FakeMachine machine;
    machine.RunUdev();
    HandClock clock;
    const auto program = naming(machine.Root(), machine.PortList(), clock.Source());
    const std::string cloned = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    machine.PlugBeforeUdev("ttyUSB0", 0, "A50285BI");
    machine.FinishUdev("ttyUSB0", 0, cloned);
    machine.PlugBeforeUdev("ttyUSB1", 1, "B2");
    machine.FinishUdev("ttyUSB1", 1, "usb-FTDI_FT232R_USB_UART_B2-if00-port0");
    // Same serial number, another product: udev names it apart.
    machine.PlugBeforeUdev("ttyUSB3", 3, "A50285BI", 0, "6015");
    machine.FinishUdev("ttyUSB3", 3, "usb-FTDI_FT230X_A50285BI-if00-port0");
    EXPECT_EQ(KernelNames(program->List()),
              (std::map<std::string, std::string>{{"COM3", "ttyUSB0"}, {"COM4", "ttyUSB1"}, {"COM5", "ttyUSB3"}}));
    EXPECT_TRUE(program->Notices().empty());

    machine.PlugBeforeUdev("ttyUSB2", 2, "A50285BI");
    machine.FinishUdev("ttyUSB2", 2, cloned);
    // ttyUSB0 has lost its link and is waited for: nothing is said of it yet.
    EXPECT_EQ(KernelNames(program->List()),
              (std::map<std::string, std::string>{{"COM3", "ttyUSB2"}, {"COM4", "ttyUSB1"}, {"COM5", "ttyUSB3"}}));
    EXPECT_TRUE(program->Notices().empty());
    clock.Advance(std::chrono::seconds(10));
    EXPECT_EQ(KernelNames(program->List()),
              (std::map<std::string, std::string>{
                  {"COM3", "ttyUSB2"}, {"COM4", "ttyUSB1"}, {"COM5", "ttyUSB3"}, {"COM6", "ttyUSB0"}}));
    const auto notices = program->Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("COM3 and COM6 cannot be told apart", 0), 0u) << notices[0];
    EXPECT_NE(notices[0].find("udev rule"), std::string::npos) << notices[0];
    program->List();
    EXPECT_TRUE(program->Notices().empty()) << "said once in the run";
}

}  // namespace port_naming
