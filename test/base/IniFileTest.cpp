#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/IniFile.h"
#include "support/TempDir.h"

namespace {

IniFile Loaded(const TempDir& dir, const std::string& bytes) {
    WriteFileBytes(dir.File("a.ini"), bytes);
    IniFile ini(dir.File("a.ini"));
    EXPECT_TRUE(ini.Load());
    return ini;
}

}  // namespace

TEST(IniFile, EditsInPlaceAndKeepsWhatItDoesNotKnow) {
    TempDir dir;
    IniFile ini = Loaded(dir,
                         "; written by hand\n"
                         "[settings]\n"
                         "com = 3\n"
                         "Foreign=keep me\n"
                         "\n"
                         "[Other]\n"
                         "X=1\n");
    ini.WriteInteger("Settings", "Com", 40);       // replaced where it stands
    ini.WriteString("Settings", "UserName", "Ab");  // after the section's last entry
    ini.WriteString("Other", "x", "2");
    ini.WriteString("New", "Key", "v");  // new section at the end
    EXPECT_EQ(ini.Text(),
              "; written by hand\n"
              "[settings]\n"
              "com=40\n"
              "Foreign=keep me\n"
              "UserName=Ab\n"
              "\n"
              "[Other]\n"
              "X=2\n"
              "\n"
              "[New]\n"
              "Key=v\n");
    ASSERT_TRUE(ini.Save());
    const std::string once = ReadFileBytes(dir.File("a.ini"));
    EXPECT_EQ(once, ini.Text());

    IniFile again(dir.File("a.ini"));
    ASSERT_TRUE(again.Load());
    again.WriteInteger("SETTINGS", "COM", 40);
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ReadFileBytes(dir.File("a.ini")), once);
}

TEST(IniFile, KeepsWindowsLineEndsAndReadsWindows1252) {
    TempDir dir;
    IniFile ini = Loaded(dir, "[Settings]\r\nUserName=M\xFCller \x80\r\n");
    EXPECT_EQ(ini.Read("Settings", "UserName"), "M\u00FCller \u20AC");
    ini.WriteString("Settings", "UserPhone", "1");
    EXPECT_EQ(ini.Text(), "[Settings]\r\nUserName=M\u00FCller \u20AC\r\nUserPhone=1\r\n");

    IniFile utf8 = Loaded(dir, "[S]\nK=\u00C5\n");
    EXPECT_EQ(utf8.Read("S", "K"), "\u00C5");
}

TEST(IniFile, SavingAgainNeverChangesTheText) {
    TempDir dir;
    // Stray carriage returns in an LF file, and in a CR LF one, stay as they are.
    for (const std::string bytes : {"[Settings]\r\r\nA=1\r\n", "; x\n[Settings]\r\r\nA=1\r\nB=2\n"}) {
        const std::string once = Loaded(dir, bytes).Text();
        EXPECT_EQ(Loaded(dir, once).Text(), once) << bytes;
        EXPECT_EQ(Loaded(dir, bytes).Read("Settings", "A"), "1");
    }
    EXPECT_EQ(Loaded(dir, "; x\n[S]\r\nK=v\r\n").Text(), "; x\n[S]\r\nK=v\r\n");
}

TEST(IniFile, TypedReadsFallBackOnWhatDoesNotParse) {
    TempDir dir;
    const IniFile ini = Loaded(dir,
                               "[S]\n"
                               "Int= 40 \n"
                               "Neg=-1\n"
                               "Word=abc\n"
                               "Huge=99999999999\n"
                               "Two=2\n"
                               "Zero=0\n"
                               "Comma=0,5\n"
                               "Dot=0.5\n"
                               "Empty=\n");
    EXPECT_EQ(ini.ReadInteger("S", "Int", 7), 40);
    EXPECT_EQ(ini.ReadInteger("S", "Neg", 7), -1);
    EXPECT_EQ(ini.ReadInteger("S", "Word", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Huge", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Empty", 7), 7);
    EXPECT_EQ(ini.ReadInteger("S", "Missing", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Missing", "Int", 7), 7);

    EXPECT_TRUE(ini.ReadBool("S", "Two", false));
    EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "Word", true));
    EXPECT_FALSE(ini.ReadBool("S", "Word", false));

    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 9), 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Dot", 9), 9);

    EXPECT_EQ(ini.ReadString("S", "Empty", "x"), "");
    EXPECT_EQ(ini.ReadString("S", "Missing", "x"), "x");
}

TEST(IniFile, MissingFileIsEmptyAndUnwritablePlaceFails) {
    TempDir dir;
    IniFile ini(dir.File("new.ini"));
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.Text(), "");
    ini.WriteFloat("Inertia", "value", static_cast<double>(0.91f));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadFileBytes(dir.File("new.ini")), "[Inertia]\nvalue=0,910000026226044\n");

    IniFile nowhere(dir.File("no/such/folder.ini"));
    ASSERT_TRUE(nowhere.Load());
    nowhere.WriteInteger("S", "K", 1);
    EXPECT_FALSE(nowhere.Save());
}

TEST(IniFile, ASaveRemovesTheTemporariesOfKilledSaves) {
    TempDir dir;
    const std::string dead = dir.File("a.ini.999999999.tmp");
    const std::string living = dir.File("a.ini." + std::to_string(::getppid()) + ".tmp");
    const std::string other = dir.File("b.ini.999999999.tmp");
    for (const auto& path : {dead, living, other}) WriteFileBytes(path, "[half");
    IniFile ini = Loaded(dir, "[S]\n");
    ini.WriteString("S", "K", "v");
    ASSERT_TRUE(ini.Save());
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(living));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_EQ(ReadFileBytes(dir.File("a.ini")), "[S]\nK=v\n");
}
