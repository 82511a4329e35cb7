/*
 * Exercises how settings are found, read, checked and written back as an ini file. Constructing a
 * Settings object already loads the file, so the tests prepare directories and file contents first
 * and then look at the members. Saving the whole object and storing single keys are compared with
 * the exact bytes expected on disk. Environment variables point the directory lookup at temporary
 * folders, and recorded prompts show which failures reach the user. The flywheel inertia is a
 * global outside the object, so it is set and reset separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/IxoConsoleLogger.h"
#include "config/Settings.h"
#include "support/RecordingPrompts.h"
#include "support/TempDir.h"

namespace {

// The complete file expected from a first save, byte for byte, including section order and blank
// lines. The inertia is the float 0.91 widened to double and printed with 15 significant digits
// and a decimal comma, which gives 0,910000026226044.
const char* const kNewFile =
    "[Settings]\n"
    "Com=1\n"
    "SI=1\n"
    "UserName=\n"
    "UserPhone=\n"
    "F1L=0\n"
    "F1H=999\n"
    "F2L=-1\n"
    "F2H=-1\n"
    "F3L=-1\n"
    "F3H=-1\n"
    "SupervisorName=\n"
    "Cooldown=0\n"
    "ParadoxImported=0\n"
    "Language=English.xml\n"
    "\n"
    "[Database]\n"
    "Alias=IxoDB20\n"
    "Optional Path=\n"
    "\n"
    "[General]\n"
    "Country=Sweden\n"
    "SI Units=1\n"
    "Welcoming Screen=1\n"
    "LastTestType=2\n"
    "\n"
    "[Report]\n"
    "Type=0\n"
    "\n"
    "[Astrand Test]\n"
    "Steady State HR=4\n"
    "\n"
    "[General Test]\n"
    "Borg On=1\n"
    "Metronom On=1\n"
    "Tags On=0\n"
    "Automatic Astrand=1\n"
    "Automatic Astrand Level=1\n"
    "\n"
    "[Sync]\n"
    "DB1=\n"
    "DB2=\n"
    "DB3=\n"
    "DB4=\n"
    "DB5=\n"
    "Sync Selection=-1\n"
    "\n"
    "[Multi]\n"
    "Borg=1\n"
    "Cooldown=1\n"
    "Metronom=50\n"
    "Protocol=0\n"
    "View=1\n"
    "StartDelay=5\n"
    "\n"
    "[Add-On]\n"
    "Flywheel=7\n"
    "\n"
    "[Inertia]\n"
    "value=0,910000026226044\n"
    "\n"
    "[Zorq]\n"
    "SamplingVariable=2692\n"
    "Old Style Analyze=0\n"
    "Print Graphs=1\n";

// A settings root, an all-users documents folder and a program folder, all
// empty and private to the test.
class SettingsTest : public ::testing::Test {
protected:
    // The inertia is a global that loading may overwrite, so it is put back before and after each
    // test to keep one test's value out of the next.
    void SetUp() override { FlywheelInertia = 0.91f; }
    void TearDown() override { FlywheelInertia = 0.91f; }

    std::string MakeUserDirectory() {
        const std::string dir = root_.path() + "/Tesval Test Software";
        std::filesystem::create_directories(dir);
        return dir;
    }
    std::string MakeCommonDirectory() {
        const std::string dir = common_.path() + "/Tesval/Tesval Test Software";
        std::filesystem::create_directories(dir);
        return dir;
    }
    // Builds the path and creates nothing; a test that writes here has to call MakeUserDirectory
    // first.
    std::string SettingsFile() { return root_.path() + "/Tesval Test Software/Settings.ini"; }

    TempDir root_, common_, program_;
    // The variables take their values from the folders, so the folders are declared above them.
    // Members are destroyed in reverse order, which ends the overrides before the folders go.
    ScopedEnv rootEnv_{"TESVAL_SETTINGS_ROOT", root_.path()};
    ScopedEnv commonEnv_{"TESVAL_COMMON_DOCUMENTS_DIR", common_.path()};
    ScopedEnv programEnv_{"TESVAL_PROGRAM_DIR", program_.path()};
    RecordingPrompts prompts_;
};

}  // namespace

TEST_F(SettingsTest, FreshDirectoryLoadsEveryDefault) {
    MakeUserDirectory();
    // A value other than the default shows that loading really sets the global, even when there is
    // no file to read.
    FlywheelInertia = 0.5f;
    Settings s;
    EXPECT_TRUE(s.Load());
    EXPECT_EQ(s.Flywheel, 7);
    EXPECT_EQ(s.SamplingVariable, 2692);
    EXPECT_TRUE(s.PrintGraphs);
    EXPECT_EQ(s.LastTestType, 2);
    EXPECT_EQ(FlywheelInertia, 0.91f);
    EXPECT_EQ(s.Alias, "IxoDB20");
    EXPECT_EQ(s.Country, "Sweden");
    EXPECT_EQ(s.SyncSelection, -1);
    EXPECT_EQ(s.MultiMetronom, 50);
    EXPECT_EQ(s.MultiStartDelay, 5);
    EXPECT_EQ(s.AutomaticAstrandLevel, 1);
    int f[6];
    s.GetMaxHrFormulaRanges(f[0], f[1], f[2], f[3], f[4], f[5]);
    EXPECT_EQ(std::vector<int>(f, f + 6), (std::vector<int>{0, 999, -1, -1, -1, -1}));
}

// The values a new object starts with are not the defaults of a missing key: without a directory
// the flywheel stays 0 and the last test type -1, while an empty directory gives 7 and 2. Load and
// Save both report false, and no prompt appears.
TEST_F(SettingsTest, WithoutDirectoryKeepsConstructionValuesAndWritesNothing) {
    FlywheelInertia = 0.5f;
    Settings s;
    EXPECT_FALSE(s.Load());
    EXPECT_EQ(s.Flywheel, 0);
    EXPECT_EQ(s.SamplingVariable, 0);
    EXPECT_EQ(s.ReportType, 0);
    EXPECT_EQ(s.MultiMetronom, 0);
    EXPECT_FALSE(s.MultiBorg);
    EXPECT_EQ(s.Language, "English.xml");
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.SI, 1);
    EXPECT_EQ(s.SteadyStateHR, 4);
    EXPECT_TRUE(s.BorgOn);
    EXPECT_EQ(s.LastTestType, -1);
    EXPECT_EQ(FlywheelInertia, 0.5f);

    EXPECT_FALSE(s.Save());
    EXPECT_EQ(prompts_.Count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(root_.path()));
    EXPECT_TRUE(std::filesystem::is_empty(common_.path()));
}

// The result tells which directory was found: 1 for the user's own, 0 for the common one, -1 for
// neither. Even with -1 the output holds the common path. The lookup is made anew on each call, so
// a directory created in between changes the answer.
TEST_F(SettingsTest, SettingsDirectoryPrefersTheUsersDocuments) {
    std::string dir;
    EXPECT_EQ(Settings::GetSettingsDirectory(dir), -1);
    EXPECT_EQ(dir, common_.path() + "/Tesval/Tesval Test Software");

    const std::string common = MakeCommonDirectory();
    EXPECT_EQ(Settings::GetSettingsDirectory(dir), 0);
    EXPECT_EQ(dir, common);

    const std::string user = MakeUserDirectory();
    EXPECT_EQ(Settings::GetSettingsDirectory(dir), 1);
    EXPECT_EQ(dir, user);
}

TEST_F(SettingsTest, CommonDirectoryIsUsedWhenTheUserHasNone) {
    const std::string common = MakeCommonDirectory();
    WriteFileBytes(common + "/Settings.ini", "[Settings]\nCom=9\n");
    Settings s;
    // No call to Load comes before this, so the value was read by the constructor.
    EXPECT_EQ(s.ComPort, 9);
    EXPECT_TRUE(s.Save());
    // Save writes back to the directory the file was read from and adds the missing SI key after
    // the existing one.
    EXPECT_NE(ReadFileBytes(common + "/Settings.ini").find("Com=9\nSI=1\n"), std::string::npos);
}

TEST_F(SettingsTest, SavingANewFileWritesEveryKeyInOrder) {
    MakeUserDirectory();
    Settings s;
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFileBytes(SettingsFile()), kNewFile);
    // A second save finds every key present and must replace the values in place, without adding
    // duplicates or blank lines.
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFileBytes(SettingsFile()), kNewFile);
    EXPECT_EQ(prompts_.Count(), 0u);
}

TEST_F(SettingsTest, ValuesRoundTripThroughTheFile) {
    MakeUserDirectory();
    {
        Settings s;
        s.SetUserName("Fitness \u00C5by");
        // Empty entries keep their position, so the third path must come back as the third and not
        // move up.
        s.SetSyncDatabases("/a.s3db", "", "/c.s3db", "", "/e.s3db");
        // The bounds go in as low and high pairs: 0 to 39, 40 to 999, and -1 for both ends of the
        // third. F2L therefore reads back as 40.
        s.SetMaxHrFormulaRanges(0, 39, 40, 999, -1, -1);
        s.SI = 2;
        s.Flywheel = 14;
        s.LastTestType = 17;
        FlywheelInertia = 1.25f;
        ASSERT_TRUE(s.Save());
    }
    // Cleared so that the 1.25 checked below can only come from the file.
    FlywheelInertia = 0;
    Settings s;
    EXPECT_EQ(s.GetUserName(), "Fitness \u00C5by");
    std::string db[5];
    EXPECT_TRUE(s.GetSyncDatabases(db[0], db[1], db[2], db[3], db[4]));
    EXPECT_EQ(db[2], "/c.s3db");
    EXPECT_EQ(db[4], "/e.s3db");
    EXPECT_EQ(s.F2L, 40);
    EXPECT_EQ(s.F3H, -1);
    EXPECT_EQ(s.GetSI(), 2);
    EXPECT_EQ(s.GetFlywheelMax(), 14);
    EXPECT_EQ(s.LastTestType, 17);
    EXPECT_EQ(FlywheelInertia, 1.25f);
}

TEST_F(SettingsTest, ExistingFileIsReadAsItStandsAndForeignEntriesSurvive) {
    MakeUserDirectory();
    WriteFileBytes(SettingsFile(),
                   "[Settings]\n"
                   "Com=40\n"
                   "SI=0\n"
                   "Mine=keep\n"
                   "F2L=0\n"
                   "Cooldown=7\n"
                   "\n"
                   "[Zorq]\n"
                   "SamplingVariable=abc\n"
                   "\n"
                   "[Inertia]\n"
                   "value=0.5\n"
                   "\n"
                   "[Foreign]\n"
                   "A=b\n");
    Settings s;
    EXPECT_EQ(s.GetComPort(), 40);
    EXPECT_EQ(s.GetComPortName(), "COM40");
    // The stored 0 is kept in the file, as the save below shows, and it is the getter that reports
    // it as 2.
    EXPECT_EQ(s.GetSI(), 2);
    EXPECT_EQ(s.F2L, 0);                  // a stored bound is taken as it is
    EXPECT_TRUE(s.GetCooldown());         // any non-zero number is true
    EXPECT_EQ(s.SamplingVariable, 2692);  // what does not parse gives the default
    EXPECT_EQ(FlywheelInertia, 0.91f);    // '.' is not the decimal separator

    ASSERT_TRUE(s.Save());
    const std::string saved = ReadFileBytes(SettingsFile());
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix. Existing keys keep their order, the unknown one included, and missing keys follow
    // them. The stored Cooldown=7 was read as true and is written as 1.
    EXPECT_EQ(saved.rfind("[Settings]\nCom=40\nSI=0\nMine=keep\nF2L=0\nCooldown=1\nUserName=\n", 0), 0u) << saved;
    EXPECT_NE(saved.find("\n[Foreign]\nA=b\n"), std::string::npos);
    EXPECT_NE(saved.find("\n[Inertia]\nvalue=0,910000026226044\n"), std::string::npos);
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(ReadFileBytes(SettingsFile()), saved);
}

TEST_F(SettingsTest, ValuesOutsideTheirRangesReadAsTheirDefaultsWithOneLogLineEach) {
    MakeUserDirectory();
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        // A pointer to member lets one loop check a different field in each case.
        int Settings::*member;
        int expected;
    };
    const Case cases[] = {
        {"Settings", "Com", "0", &Settings::ComPort, 1},
        {"Settings", "F1H", "1000", &Settings::F1H, 999},
        {"Settings", "F2L", "-2", &Settings::F2L, -1},
        {"Report", "Type", "2", &Settings::ReportType, 0},
        {"Astrand Test", "Steady State HR", "-1", &Settings::SteadyStateHR, 4},
        {"General Test", "Automatic Astrand Level", "99999", &Settings::AutomaticAstrandLevel, 1},
        {"Sync", "Sync Selection", "5", &Settings::SyncSelection, -1},
        {"Multi", "Metronom", "-3", &Settings::MultiMetronom, 50},
        {"Multi", "Protocol", "5", &Settings::MultiProtocol, 0},
        {"Multi", "StartDelay", "-100000", &Settings::MultiStartDelay, 5},
        {"Add-On", "Flywheel", "8", &Settings::Flywheel, 7},
        {"Zorq", "SamplingVariable", "0", &Settings::SamplingVariable, 2692},
        // The ends of each range are kept.
        {"Settings", "F3L", "-1", &Settings::F3L, -1},
        {"Settings", "Com", "255", &Settings::ComPort, 255},
        {"Multi", "Metronom", "120", &Settings::MultiMetronom, 120},
        {"Add-On", "Flywheel", "14", &Settings::Flywheel, 14},
    };
    // The logger has to be enabled for the refusals to show up on the error stream that is
    // captured below.
    CIxoConsoleLogger::Instance().Enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // The file is replaced for each case and holds a single key, so the log can contain at
        // most the line about that key.
        WriteFileBytes(SettingsFile(), std::string("[") + c.section + "]\n" + c.key + "=" + c.stored + "\n");
        // Capturing starts before the object is built, since the constructor is what reads the
        // file and logs.
        testing::internal::CaptureStderr();
        Settings s;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.*c.member, c.expected);
        // A value counts as refused when the expected number differs from the stored text: "0"
        // against 1 is refused, "255" against 255 is kept and must log nothing.
        const bool refused = std::to_string(c.expected) != c.stored;
        EXPECT_EQ(log, refused ? std::string("Settings.ini: [") + c.section + "] " + c.key + "=" + c.stored +
                                     " is out of range; " + std::to_string(c.expected) + " is used\n"
                               : "");
    }

    // Saved again, the file holds the defaults, not what was refused.
    WriteFileBytes(SettingsFile(), "[Inertia]\nvalue=NAN\n[Settings]\nLanguage=../../etc/passwd\n");
    testing::internal::CaptureStderr();
    Settings s;
    const std::string log = testing::internal::GetCapturedStderr();
    // One line for the inertia that is no number and one for the language name that holds a path.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_EQ(FlywheelInertia, 0.91f);
    EXPECT_EQ(s.Language, "English.xml");
    ASSERT_TRUE(s.Save());
    const std::string saved = ReadFileBytes(SettingsFile());
    EXPECT_NE(saved.find("value=0,910000026226044\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Language=English.xml\n"), std::string::npos) << saved;
}

// A name may have up to 50 characters and a phone number up to 30. Characters are counted, not
// bytes: 30 times the two-byte letter is 60 bytes and still fits the phone number. An empty text
// is accepted by both.
TEST_F(SettingsTest, SettersRefuseTooLongTexts) {
    Settings s;
    struct Case {
        std::string text;
        bool name, phone;
    };
    const std::string a = "\u00C5";  // two bytes, one character
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    const Case cases[] = {
        {repeat("x", 30), true, true},  {repeat("x", 31), true, false}, {repeat(a, 30), true, true},
        {repeat("x", 50), true, false}, {repeat(a, 50), true, false},   {repeat("x", 51), false, false},
        {"", true, true},
    };
    for (const auto& c : cases) {
        // Set directly, past the setters, so that a refused text can be seen to leave the earlier
        // value alone.
        s.UserName = "before";
        s.UserPhone = "before";
        EXPECT_EQ(s.SetUserName(c.text), c.name) << c.text.size();
        EXPECT_EQ(s.GetUserName(), c.name ? c.text : "before");
        EXPECT_EQ(s.SetUserPhone(c.text), c.phone) << c.text.size();
        EXPECT_EQ(s.GetUserPhone(), c.phone ? c.text : "before");
    }
    // The setter accepts 0, although a stored Com=0 is read as 1.
    EXPECT_TRUE(s.SetComPort(0));
    EXPECT_EQ(s.GetComPortName(), "COM0");
}

TEST_F(SettingsTest, SingleKeyWritersSetTheMemberAndWriteOnlyTheirKeysIntoTheUsersFile) {
    MakeUserDirectory();
    WriteFileBytes(SettingsFile(), "[Settings]\nCom=3\nCooldown=0\n\n[Zorq]\nOwn Key=kept\n");
    Settings s;
    // These two are changed in memory and reach the file later, when StoreMultiSettings writes its
    // section.
    s.MultiMetronom = 60;
    s.MultiView = false;
    // Returns nothing, but writes its key at once; the Incremental type is stored as 17.
    s.SetLastTestType(LastTest::Incremental);
    EXPECT_TRUE(s.StoreCooldown(true));
    EXPECT_TRUE(s.StoreAutomaticAstrand(false));
    EXPECT_TRUE(s.StoreAutomaticAstrandLevel(3));
    EXPECT_TRUE(s.StoreMultiSettings());
    EXPECT_EQ(s.LastTestType, 17);
    EXPECT_TRUE(s.Cooldown);
    EXPECT_FALSE(s.AutomaticAstrand);
    EXPECT_EQ(s.AutomaticAstrandLevel, 3);
    // Sections that were missing are appended in the order of the calls above, and the present
    // ones gain no keys. The Cooldown under [Multi] is a setting of its own and does not follow
    // the one under [Settings]. Keys the object knows but no writer touched, such as SI, stay out
    // of the file.
    EXPECT_EQ(ReadFileBytes(SettingsFile()),
              "[Settings]\n"
              "Com=3\n"
              "Cooldown=1\n"
              "\n"
              "[Zorq]\n"
              "Own Key=kept\n"
              "\n"
              "[General]\n"
              "LastTestType=17\n"
              "\n"
              "[General Test]\n"
              "Automatic Astrand=0\n"
              "Automatic Astrand Level=3\n"
              "\n"
              "[Multi]\n"
              "Borg=1\n"
              "Cooldown=1\n"
              "Metronom=60\n"
              "Protocol=0\n"
              "View=0\n"
              "StartDelay=5\n");
    // A later save of the whole object keeps what the writers stored.
    ASSERT_TRUE(s.Save());
    // A new object reads the file again, so these values come from disk and not from the members
    // set above.
    Settings reread;
    EXPECT_EQ(reread.LastTestType, 17);
    EXPECT_TRUE(reread.Cooldown);
    EXPECT_FALSE(reread.AutomaticAstrand);
    EXPECT_EQ(reread.AutomaticAstrandLevel, 3);
    EXPECT_EQ(reread.MultiMetronom, 60);
    EXPECT_FALSE(reread.MultiView);
    EXPECT_EQ(prompts_.Count(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(program_.path()));
}

// The members take the new values even though nothing can be stored. The Store methods return
// false, and a missing directory raises no prompt, unlike a write that fails.
TEST_F(SettingsTest, WithoutSettingsDirectoryTheWritersSetTheMembersAndWriteNothing) {
    Settings s;
    EXPECT_FALSE(s.StoreCooldown(true));
    EXPECT_TRUE(s.Cooldown);
    EXPECT_FALSE(s.StoreAutomaticAstrandLevel(4));
    EXPECT_EQ(s.AutomaticAstrandLevel, 4);
    EXPECT_FALSE(s.StoreMultiSettings());
    s.SetLastTestType(LastTest::Custom);
    EXPECT_EQ(s.LastTestType, 5);
    EXPECT_EQ(prompts_.Count(), 0u);
    for (const TempDir* dir : {&root_, &common_, &program_})
        EXPECT_TRUE(std::filesystem::is_empty(dir->path()));
}

// When the directory exists but the file cannot be written, Save and the two Store methods used
// here each return false and show one error.
TEST_F(SettingsTest, WriteFailuresShowErrorWithTheFileAndTheReason) {
    MakeUserDirectory();
    std::filesystem::create_directory(SettingsFile());  // cannot be replaced by a file
    Settings s;
    EXPECT_FALSE(s.Save());
    EXPECT_FALSE(s.StoreCooldown(true));
    EXPECT_FALSE(s.StoreAutomaticAstrandLevel(2));
    s.SetLastTestType(LastTest::WHO);  // fails silently
    const std::string error = "Error\n" + SettingsFile() + ": Is a directory";
    // Three equal prompts, one for each of the first three calls. Neither building the object on
    // an unreadable path nor SetLastTestType adds a fourth.
    EXPECT_EQ(prompts_.Texts(), (std::vector<std::string>{error, error, error}));
}
