/*
 * Checks loading the flywheel from an ini file, scaling by it, storing and resolving COM port
 * names, and looking up version texts. Tests that change the shared ServiceSettings first create a
 * guard that puts flywheel and port back. The ini cases write into a fresh folder each, and the
 * port map comes from an environment variable set for the scope, so these cases bring their own
 * input.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "service/PortNames.h"
#include "service/ServiceSettings.h"
#include "service/VersionInfo.h"
#include "ServiceTestSupport.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the X's in place, so this must be a writable array; path keeps a copy
        // of the result.
        char pattern[] = "/tmp/r30e-service-XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        // The overload with an error code reports a failed removal without throwing, which in a
        // destructor would end the test program.
        fs::remove_all(path, ec);
    }
    void Write(const std::string& name, const std::string& text) const {
        fs::create_directories((fs::path(path) / name).parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(fs::path(path) / name, std::ios::binary) << text;
    }
    std::string path;
};

std::string Contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(ServiceSettings, FlywheelComesFromTheAddOnSection) {
    ScopedServiceSettings keep;
    ServiceSettings& settings = ServiceSettings::Instance();
    // Section and key match in either case, and a key of the same name in another section is
    // passed over. No file, no key or a value that is no number gives 7.
    const std::pair<const char*, int> cases[] = {
        {nullptr, 7},
        {"[Add-On]\r\nFlywheel=10\r\n", 10},
        {"[add-on]\nflywheel = 14\n", 14},
        {"[Other]\nFlywheel=10\n[Add-On]\nFlywheel=12\n", 12},
        {"[Add-On]\nFlywheel=ten\n", 7},
        {"[Add-On]\nBrake=3\n", 7},
    };
    for (const auto& [text, expected] : cases) {
        TempFolder folder;
        if (text) folder.Write("settings.ini", text);
        // No case expects 0, so a 7 afterwards was set by Load and not left from the round before.
        settings.Flywheel = 0;
        EXPECT_TRUE(settings.Load(folder.path));
        EXPECT_EQ(settings.Flywheel, expected) << (text ? text : "<no file>");
        // Loading must not create a missing file.
        EXPECT_EQ(fs::exists(fs::path(folder.path) / "settings.ini"), text != nullptr);
    }
}

TEST(ServiceSettings, LoadingLeavesTheFileAsItWas) {
    ScopedServiceSettings keep;
    TempFolder folder;
    const std::string text = "[Add-On]\r\nFlywheel=14\r\n";
    folder.Write("settings.ini", text);
    const std::string file = folder.path + "/settings.ini";
    const auto stamp = fs::last_write_time(file);
    ServiceSettings::Instance().Load(folder.path);
    EXPECT_EQ(Contents(file), text);
    // The time stamp would also show a rewrite with the same text.
    EXPECT_EQ(fs::last_write_time(file), stamp);
}

TEST(ServiceSettings, FlywheelFactorScalesOnlyForTenAndFourteen) {
    const std::pair<int, int> cases[] = {{10, 99}, {14, 140}, {12, 70}, {7, 70}, {0, 70}};
    for (const auto& [flywheel, expected] : cases) EXPECT_EQ(ApplyFlywheel(70, flywheel), expected) << flywheel;
    // -1 passes through unscaled, though flywheel 10 turns 70 into 99.
    EXPECT_EQ(ApplyFlywheel(-1, 10), -1);
}

TEST(ServiceSettings, AnyPortNumberIsStoredAndNamed) {
    ScopedServiceSettings keep;
    ServiceSettings& settings = ServiceSettings::Instance();
    // SetPort checks no range: even 0 is stored, and the refusal comes only when the port is
    // opened.
    for (const auto& [port, name] : {std::pair{12, "COM12"}, {0, "COM0"}, {64, "COM64"}, {100, "COM100"}}) {
        EXPECT_TRUE(settings.SetPort(port));
        EXPECT_EQ(settings.GetPort(), port);
        EXPECT_EQ(settings.GetPortName(), name);
    }
}

TEST(ServicePortNames, EnvironmentMapReplacesTheSystemPorts) {
    // Of five entries two remain: "bad" has no path, and COM0 and LPT1 are no port names.
    ScopedEnvironment map("TESVAL_PORTS", "COM5=/dev/pts/7;bad;COM0=/dev/x;COM6=/dev/ttyUSB3;LPT1=/dev/lp0");
    const PortNames names;
    EXPECT_EQ(names.Resolve("COM5"), "/dev/pts/7");
    EXPECT_EQ(names.Resolve("COM6"), "/dev/ttyUSB3");
    EXPECT_EQ(names.Resolve("COM1"), "");
    EXPECT_EQ(names.Resolve("COM0"), "");
    EXPECT_EQ(names.Scan().size(), 2u);
}

TEST(ServicePortNames, OnlyComWithANumberIsAPortName) {
    // 0 means "no port name", so COM0 gives the same result as LPT1.
    const std::pair<const char*, int> cases[] = {{"COM1", 1}, {"COM64", 64}, {"COM0", 0},  {"LPT1", 0},
                                                 {"COM", 0},   {"COM5 ", 0},  {"com5", 0}, {"COM-1", 0}};
    for (const auto& [name, number] : cases) EXPECT_EQ(PortNames::Number(name), number) << name;
}

TEST(ServiceVersionInfo, FileVersionIsTheBuildsFourPartVersion) {
    const std::string version = ReadVersionString("FileVersion");
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 3) << version;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
    EXPECT_EQ(ReadVersionString("ProductVersion"), "");
    // The low half of the number comes first, then the high half, each as four lower-case hex
    // digits: 0x04B00409 becomes 040904b0.
    EXPECT_EQ(VersionSubBlock(0x04B00409u, "FileVersion"), "\\StringFileInfo\\040904b0\\FileVersion");
    EXPECT_EQ(VersionSubBlock(0x04E40407u, "CompanyName"), "\\StringFileInfo\\040704e4\\CompanyName");
}

}  // namespace
