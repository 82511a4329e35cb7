// Two users of one lab machine, members of the group the administrator gave
// the shared folder to, each starting the program in turn: the first chooses
// "All users", and both store their tests in the one database.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "base/Paths.h"
#include "browser/SettingsFolders.h"
#include "config/Settings.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"
#include "support/ChildProcess.h"
#include "support/FileModes.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The start-up's way to the settings: those found, or, at the first start, the
// folders made in the place all users share and the settings saved there.
std::string FindOrMakeSettings(std::string& root) {
    Settings& settings = Settings::Instance();
    std::string dir;
    if (Settings::GetSettingsDirectory(dir) >= 0 && Paths::FileExists(Paths::Join(dir, "Settings.ini"))) {
        root = fs::path(dir).parent_path().string() + "/";
        settings.Load();
        return {};
    }
    root = SettingsBaseFolder(SettingsLocation::AllUsers);
    if (auto problem = CreateSettingsFolders(root)) return problem->folder + ": " + problem->reason;
    settings.Load();
    return settings.Save() ? std::string() : "the first save of Settings.ini failed";
}

// Opens the database as the start-up does, stores a manual test of `testName`
// for Eva Lund of the group "Lab" (made when missing) and checks which tests
// of hers the user then sees. Empty when everything held.
std::string StartAndStore(const std::string& testName, std::vector<std::string> expectedTests) {
    std::string root;
    if (std::string failure = FindOrMakeSettings(root); !failure.empty()) return failure;
    Settings& settings = Settings::Instance();
    if (settings.GetDatabasePath().empty()) {
        settings.SetDatabasePath(root + "IxoDB30/ixo.s3db");
        if (!settings.Save()) return "saving the database path failed";
    }
    const std::string path = settings.GetDatabasePath();
    if (path != SettingsBaseFolder(SettingsLocation::AllUsers) + "IxoDB30/ixo.s3db") return "database at " + path;

    auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
    if (!database->OpenPath(path)) return "open: " + database->OpenFailure();
    if (!CIxoBDataManager::BeginOpenTransaction(*database)) return "first load: " + database->LastErrorText();
    CIxoBDataManager data;
    data.SetDatabase(std::move(database));
    if (data.GetDatabase()->InTransaction() && data.EndTransaction() != SQLITE_OK)
        return "first load: " + data.GetDatabase()->LastErrorText();

    CIxoGroup* lab = nullptr;
    for (CIxoGroup* group = data.FirstGroup(); group && !lab; group = data.NextGroup())
        if (group->Name == "Lab") lab = group;
    if (!lab) {
        CIxoGroup group;
        group.SetName("Lab");
        lab = data.AddGroup(group);
        if (!lab) return "adding the group: " + data.GetDatabase()->LastErrorText();
    }
    CIxoPerson* eva = nullptr;
    for (CIxoPerson& member : lab->Members)
        if (member.LastName == "Lund") eva = &member;
    if (!eva) {
        CIxoPerson person(lab);
        person.SetLastName("Lund");
        person.SetFirstName("Eva");
        eva = data.AddPerson(person);
        if (!eva) return "adding the person: " + data.GetDatabase()->LastErrorText();
    }
    CIxoManual test(eva);
    test.SetName(testName);
    test.SetSupervisor("Sue");
    if (!data.AddManualTest(&test, false)) return "storing " + testName + ": " + data.GetDatabase()->LastErrorText();
    // Whatever this user changes in the settings is written back too.
    settings.UserName = testName;
    if (!settings.Save()) return "saving the settings of " + testName + " failed";

    data.Reload();
    std::vector<std::string> seen;
    for (CIxoGroup* group = data.FirstGroup(); group; group = data.NextGroup())
        for (CIxoPerson& member : group->Members)
            for (const CIxoManual& stored : data.GetManualTests(&member)) seen.push_back(stored.Name);
    std::sort(seen.begin(), seen.end());
    std::sort(expectedTests.begin(), expectedTests.end());
    if (seen != expectedTests) {
        std::string names;
        for (const std::string& name : seen) names += " \"" + name + "\"";
        return testName + "'s user sees the tests" + names;
    }
    return {};
}

TEST(SharedDatabaseUsers, TwoMembersOfTheGroupStoreTheirTestsInTheOneDatabaseAndSeeEachOthers) {
    if (!MayBecomeAnotherUser()) GTEST_SKIP() << "only root can act as another user";
    const gid_t lab = UnusedGroupId(61000);
    const uid_t anna = UnusedUserId(61000);
    const uid_t bert = UnusedUserId(anna + 1);

    // The administrator's steps: the common documents folder holds "Tesval",
    // given to the group, group-writable, with the set-group-id bit.
    TempDir dir;
    fs::permissions(dir.path(), fs::perms(0755));
    const std::string common = dir.File("srv");
    const std::string shared = common + "/Tesval/";
    fs::create_directory(common);
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), 0, lab), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    ScopedEnv commonEnv{"TESVAL_COMMON_DOCUMENTS_DIR", common};
    // Each user's own documents, where no settings are yet.
    const auto asUser = [&](uid_t uid, const std::string& testName, const std::vector<std::string>& expected) {
        const ChildSetup member{.user = ChildUser{uid, lab, {lab}}, .umask = 022};
        const ChildOutcome started = RunInChild(member, [&] {
            ::setenv("TESVAL_SETTINGS_ROOT", dir.File("home-" + std::to_string(uid) + "/Documents/Tesval/").c_str(), 1);
            return StartAndStore(testName, expected);
        });
        return started.text;
    };

    EXPECT_EQ(asUser(anna, "Anna's test", {"Anna's test"}), "");
    EXPECT_EQ(asUser(bert, "Bert's test", {"Anna's test", "Bert's test"}), "");
    EXPECT_EQ(asUser(anna, "Anna's second test", {"Anna's test", "Bert's test", "Anna's second test"}), "");

    EXPECT_EQ(ModesBelow(shared), (std::map<std::string, std::string>{
                                      {"IxoDB30", "2775"},
                                      {"IxoDB30/ixo.s3db", "664"},
                                      {"Tesval Test Software", "2775"},
                                      {"Tesval Test Software/Settings.ini", "664"}}));
    for (const auto& entry : fs::recursive_directory_iterator(shared)) {
        struct stat st {};
        ASSERT_EQ(::stat(entry.path().c_str(), &st), 0) << entry.path();
        EXPECT_EQ(st.st_gid, lab) << entry.path();
    }
    EXPECT_NE(ReadFileBytes(shared + "Tesval Test Software/Settings.ini").find("UserName=Anna's second test\n"),
              std::string::npos);
}

}  // namespace
