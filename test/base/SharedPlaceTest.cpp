#include <gtest/gtest.h>

#include <filesystem>

#include "base/IniFile.h"
#include "base/SharedPlace.h"
#include "base/WholeFile.h"
#include "support/FileModes.h"
#include "support/ScopedUmask.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A machine whose common documents folder and user's settings root lie in a folder of their own.
class SharedPlaceTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string common = dir.File("srv") + "/";
    const std::string shared = common + "Tesval/";
    const std::string own = dir.File("home/Documents/Tesval") + "/";
    ScopedEnv commonEnv{"TESVAL_COMMON_DOCUMENTS_DIR", common};
    ScopedEnv rootEnv{"TESVAL_SETTINGS_ROOT", own};
};

TEST_F(SharedPlaceTest, HoldsTheTesvalFolderOfTheCommonDocumentsAndWhatLiesBelowIt) {
    fs::create_directories(shared + "IxoDB30");
    fs::create_directories(own);
    fs::create_directory_symlink(shared, dir.File("link"));
    EXPECT_EQ(SharedPlace::Folder(), shared);
    const struct {
        std::string path;
        bool held;
    } cases[] = {
        {shared, true},
        {common + "Tesval", true},
        {shared + "IxoDB30/ixo.s3db", true},
        {shared + "Tesval Test Software/Settings.ini", true},  // not made yet
        {shared + "../Tesval/IxoDB30", true},
        {dir.File("link/IxoDB30/ixo.s3db"), true},  // the shared folder reached through a link
        {common, false},
        {common + "Tesvalx/IxoDB30", false},
        {shared + "../Other", false},
        {own + "Tesval Test Software/Settings.ini", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SharedPlace::Holds(c.path), c.held) << c.path;

    // A moved settings root holds both choices: the shared one is its folder "Tesval".
    ScopedEnv noCommon{"TESVAL_COMMON_DOCUMENTS_DIR", ""};
    EXPECT_TRUE(SharedPlace::Holds(own + "Tesval/IxoDB30"));
    EXPECT_FALSE(SharedPlace::Holds(own + "Tesval Test Software/Settings.ini"));
}

TEST_F(SharedPlaceTest, WhatIsMadeInTheSharedPlaceIsTheGroupsOnTopOfTheUmaskAndElsewhereTheUmasksAlone) {
    const struct {
        mode_t umask;
        const char *sharedFolder, *sharedFile, *ownFolder, *ownFile;
    } cases[] = {
        {022, "2775", "664", "755", "644"},
        {002, "2775", "664", "775", "664"},
        {027, "2770", "660", "750", "640"},
        {077, "2770", "660", "700", "600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << c.umask);
        fs::remove_all(common);
        fs::remove_all(dir.File("home"));
        std::error_code error;
        {
            ScopedUmask mask(c.umask);
            EXPECT_TRUE(SharedPlace::CreateFolders(shared + "Tesval Test Software", error));
            EXPECT_FALSE(error) << error.message();
            EXPECT_TRUE(SharedPlace::CreateFolder(shared + "IxoDB30", error));
            EXPECT_FALSE(error) << error.message();
            EXPECT_TRUE(SharedPlace::CreateFolders(own + "Tesval Test Software", error));
            EXPECT_EQ(WriteWholeFile(shared + "IxoDB30/seed.ini", "[S]\n"), 0);
            EXPECT_EQ(WriteWholeFile(own + "seed.ini", "[S]\n"), 0);
            for (const std::string& folder : {shared, own}) {
                IniFile ini(folder + "Tesval Test Software/Settings.ini");
                ASSERT_TRUE(ini.Load());
                ini.WriteInteger("Settings", "Com", 3);
                EXPECT_TRUE(ini.Save()) << ini.Failure();
            }
        }
        // The common documents folder above the shared one is not the program's to share.
        EXPECT_EQ(ModeOf(common), c.ownFolder);
        for (const char* folder : {"", "Tesval Test Software", "IxoDB30"})
            EXPECT_EQ(ModeOf(shared + folder), c.sharedFolder) << folder;
        EXPECT_EQ(ModeOf(shared + "IxoDB30/seed.ini"), c.sharedFile);
        EXPECT_EQ(ModeOf(shared + "Tesval Test Software/Settings.ini"), c.sharedFile);
        EXPECT_EQ(ModeOf(own), c.ownFolder);
        EXPECT_EQ(ModeOf(own + "Tesval Test Software"), c.ownFolder);
        EXPECT_EQ(ModeOf(own + "seed.ini"), c.ownFile);
        EXPECT_EQ(ModeOf(own + "Tesval Test Software/Settings.ini"), c.ownFile);
    }
}

TEST_F(SharedPlaceTest, WhatExistsKeepsItsModeAndWhatStandsInTheWayIsAnError) {
    ScopedUmask mask(022);
    fs::create_directories(shared + "Tesval Test Software");
    fs::create_directories(own);
    fs::permissions(shared, fs::perms(0755));  // made by an earlier release
    std::error_code error;
    EXPECT_FALSE(SharedPlace::CreateFolder(shared, error));
    EXPECT_FALSE(error);
    EXPECT_FALSE(SharedPlace::CreateFolders(shared, error));
    EXPECT_FALSE(error);
    EXPECT_EQ(ModeOf(shared), "755");

    // A rewrite keeps the mode a file has, whoever chose it.
    const struct {
        std::string path;
        const char* mode;
    } files[] = {
        {shared + "Tesval Test Software/Settings.ini", "640"},
        {shared + "Tesval Test Software/Other.ini", "664"},
        {own + "Settings.ini", "600"},
    };
    for (const auto& f : files) {
        WriteFileBytes(f.path, "[Settings]\nCom=1\n");
        fs::permissions(f.path, fs::perms(std::stoi(f.mode, nullptr, 8)));
        IniFile ini(f.path);
        ASSERT_TRUE(ini.Load());
        ini.WriteInteger("Settings", "Com", 2);
        ASSERT_TRUE(ini.Save()) << ini.Failure();
        EXPECT_EQ(ModeOf(f.path), f.mode) << f.path;
        ASSERT_EQ(WriteWholeFile(f.path, "[Settings]\nCom=3\n"), 0);
        EXPECT_EQ(ModeOf(f.path), f.mode) << f.path;
        EXPECT_EQ(ReadFileBytes(f.path), "[Settings]\nCom=3\n");
    }

    WriteFileBytes(shared + "IxoDB30", "");
    EXPECT_FALSE(SharedPlace::CreateFolder(shared + "IxoDB30", error));
    EXPECT_EQ(error, std::errc::file_exists);
    EXPECT_FALSE(SharedPlace::CreateFolders(shared + "IxoDB30", error));
    EXPECT_EQ(error, std::errc::not_a_directory);
    EXPECT_FALSE(SharedPlace::CreateFolders(shared + "IxoDB30/below", error));
    EXPECT_EQ(error, std::errc::not_a_directory);
}

}  // namespace
