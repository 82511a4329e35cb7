/*
 * Drives the start-up of the main form against temporary folders, scripted answers and recorded
 * window openings, then checks what it asked, what it wrote and which database ended up attached.
 * A typical test writes a settings file or a database under root_, queues its answers, calls
 * Start() and compares the boxes, the saved settings and the attached path. Settings::Instance()
 * and the data manager outlive a form, so tests that start several times make a new form and reset
 * what the previous pass left. Tests about the stage between showing the window and reading the
 * database call form->Start() themselves and finish with AwaitDeferredOpen(). The last tests
 * render the started window and measure its pixels, button sizes, captions and icons.
 */
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <filesystem>

#include "StartedMainFormFixture.h"
#include "app/ui/OldDatabaseImport.h"
#include "base/DateTime.h"
#include "base/FormatSettings.h"
#include "base/IniFile.h"
#include "base/TextFormat.h"
#include "data/DBTools.h"
#include "data/DatabaseErrorText.h"
#include "data/IxoDatabase_BDE.h"
#include "support/OldDatabaseFixture.h"
#include "support/OpenDatabase.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/WriteRefusals.h"
#include "support/ui/WidgetShots.h"

namespace fs = std::filesystem;

// No settings file is written beforehand, so both windows must come up, the folder choice first
// because the settings are saved in the folder it settles.
TEST_F(MainFormStartup, AFirstStartAsksForTheFoldersThenTheSettingsBeforeTheDatabaseOpens) {
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);

    EXPECT_EQ(OpenedKinds(), (std::vector<AppWindow>{AppWindow::SettingsDirectory, AppWindow::Settings}));
    // One entry per opened window: false twice means the database file did not exist yet at either
    // of them, so the user's choices come before anything is created.
    EXPECT_EQ(databaseExistedWhenOpened, (std::vector<bool>{false, false}));
    const std::string path = root_ + "IxoDB30/ixo.s3db";
    EXPECT_EQ(Settings::Instance().DatabasePath, path);
    // The path has to reach the file as well as the object in memory, or the next start would not
    // find it.
    EXPECT_NE(SavedSettings().find("Optional Path=" + path), std::string::npos);
    EXPECT_EQ(AttachedPath(), path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_NE(form->Browser(), nullptr);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(form->windowTitle().toStdString(), Text("TesvalMainForm", "Caption"));
    EXPECT_TRUE(SIPreferredFlag);
}

TEST_F(MainFormStartup, AFirstStartWithoutASeedWritesTheDefaultsNotTheBareValues) {
    // What the settings hold when they were first read before their folder existed.
    Settings& s = Settings::Instance();
    // These values differ from most of the defaults expected below, so saving the object as it
    // stands would show. Flywheel would be written as 0 instead of 7, and LastTestType as -1
    // instead of 2.
    s.Flywheel = 0;
    s.SI = 1;
    s.SIUnits = s.WelcomingScreen = s.AutomaticAstrand = s.PrintGraphs = false;
    s.Country.clear();
    s.SamplingVariable = s.MultiMetronom = s.MultiStartDelay = s.AutomaticAstrandLevel = 0;
    s.LastTestType = -1;

    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);

    // Reading back through a separate IniFile tests what is on disk, not what the Settings object
    // holds in memory.
    IniFile saved(root_ + "Tesval Test Software/Settings.ini");
    ASSERT_TRUE(saved.Load());
    // Values are compared as text, so a switch that is on is expected as "1". A key absent from
    // the file becomes "<missing>" in the comparison, which makes that row fail with its section
    // and key while the other rows are still checked.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } defaults[] = {{"Settings", "Com", "1"},          {"Settings", "SI", "1"},
                    {"Settings", "F1L", "0"},          {"Settings", "F1H", "999"},
                    {"Database", "Alias", "IxoDB20"},  {"General", "Country", "Sweden"},
                    {"General", "SI Units", "1"},      {"General", "Welcoming Screen", "1"},
                    {"General", "LastTestType", "2"},  {"Astrand Test", "Steady State HR", "4"},
                    {"General Test", "Borg On", "1"},  {"General Test", "Automatic Astrand", "1"},
                    {"General Test", "Automatic Astrand Level", "1"},
                    {"Sync", "Sync Selection", "-1"},  {"Multi", "Borg", "1"},
                    {"Multi", "Cooldown", "1"},        {"Multi", "Metronom", "50"},
                    {"Multi", "View", "1"},            {"Multi", "StartDelay", "5"},
                    {"Add-On", "Flywheel", "7"},       {"Settings", "Language", "English.xml"},
                    {"Zorq", "SamplingVariable", "2692"}, {"Zorq", "Print Graphs", "1"}};
    for (const auto& d : defaults)
        EXPECT_EQ(saved.Read(d.section, d.key).value_or("<missing>"), d.value) << d.section << "/" << d.key;
}

TEST_F(MainFormStartup, ASeedSettingsFileInTheCurrentFolderIsCopiedAndLoaded) {
    // On a case-sensitive file system these are three different files. The folder is emptied on
    // each pass so that one spelling alone is present and has to be found by itself.
    for (const char* name : {"Settings.ini", "settings.ini", "SETTINGS.INI"}) {
        SCOPED_TRACE(name);
        fs::remove_all(root_);
        fs::remove_all(currentDir_.path());
        fs::create_directories(currentDir_.path());
        WriteFileBytes(currentDir_.File(name), "[Settings]\nUserName=Seeded\n");
        // The Settings object is shared by the passes. Without clearing it, the "Seeded" of the
        // first pass would satisfy the check in the second even if the file were never loaded.
        Settings::Instance().UserName.clear();
        Settings::Instance().DatabasePath.clear();
        opened.clear();
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});

        EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
        // The folder is still asked for, but a seed replaces the Settings window that a first
        // start without one opens.
        EXPECT_EQ(OpenedKinds(), std::vector<AppWindow>{AppWindow::SettingsDirectory});
        EXPECT_EQ(Settings::Instance().UserName, "Seeded");
        EXPECT_NE(SavedSettings().find("UserName=Seeded"), std::string::npos);
    }
}

// The settings file exists but has no path, so no window opens. The default path is filled in and
// saved, and the UserName check shows that saving it does not drop what the file already held.
TEST_F(MainFormStartup, AnEmptyDatabasePathBecomesTheDefaultBesideTheSettingsFolder) {
    WriteSettings("[Settings]\nUserName=Kept\n");
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_TRUE(opened.empty());
    const std::string path = root_ + "IxoDB30/ixo.s3db";
    EXPECT_EQ(AttachedPath(), path);
    EXPECT_NE(SavedSettings().find("Optional Path=" + path), std::string::npos);
    EXPECT_NE(SavedSettings().find("UserName=Kept"), std::string::npos);
}

TEST_F(MainFormStartup, AMissingDatabaseFolderIsCreatedOnlyWhenTheUserAgrees) {
    // Two levels are missing here, elsewhere and db, so agreeing must create the whole chain of
    // folders and not just the last one.
    const std::string folder = settingsDir_.File("elsewhere/db/");
    WriteSettings("[Database]\nOptional Path=" + folder + "ixo.s3db\n");
    // The manager may already hold a database before the start. A declined start has to leave that
    // one attached, so its path is kept for comparison.
    const std::string before = AttachedPath();

    ui.yesNoAnswers = {false};
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Terminate);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::YesNo);
    // Creating folders is not the default answer: pressing Enter without reading must not create
    // anything.
    EXPECT_FALSE(ui.boxes[0].yesIsDefault);
    EXPECT_NE(ui.boxes[0].text.find(folder), std::string::npos);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(AttachedPath(), before);
    EXPECT_EQ(form->Browser(), nullptr);
    EXPECT_FALSE(form->TriggerTimer().isActive());
    EXPECT_EQ(ui.terminations, 1);

    // The same settings are started again with the other answer. A new form is needed because the
    // first one has already ended its start, and the folder is still missing because No created
    // nothing.
    ui.yesNoAnswers = {true};
    form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(AttachedPath(), folder + "ixo.s3db");
}

// The translated text contains %d and %n, which a printf-style formatter would take as conversions
// that read or write arguments. Only %s may be replaced: "%d %s %n" with the folder becomes "%d
// <folder> %n", the other two marks staying as plain text.
TEST_F(MainFormStartup, TheFolderQuestionUsesTheTranslationOnlyAsAText) {
    WriteFileBytes(programDir_.File("Languages/Odd.xml"),
                   "<TesvalTranslation>\n<Control Name=\"TesvalMainForm\">\n"
                   "<_DirectoryDoesntExist>%d %s %n</_DirectoryDoesntExist>\n</Control>\n</TesvalTranslation>\n");
    const std::string folder = settingsDir_.File("missing/");
    WriteSettings("[Settings]\nLanguage=Odd.xml\n[Database]\nOptional Path=" + folder + "ixo.s3db\n");
    ui.yesNoAnswers = {false};
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Terminate);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"%d " + folder + " %n"});
}

TEST_F(MainFormStartup, AnUnreadableLanguageFileGivesEnglishAndOneMessageNotAnEnd) {
    // Gone.xml is named but never written. The database path is a valid default, so the language
    // file is the only thing that can raise a box.
    WriteSettings("[Settings]\nLanguage=Gone.xml\n[Database]\nOptional Path=" + root_ + "IxoDB30/ixo.s3db\n");
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The comparison stops at the first line break, so whatever detail follows the message is left
    // open. If there is no line break, find gives npos and substr returns the whole text.
    EXPECT_EQ(ui.boxes[0].text.substr(0, ui.boxes[0].text.find('\n')),
              FormatText(Text("TesvalMainForm", "_LanguageFileUnreadable"), {"Gone.xml"}));
    EXPECT_EQ(Text("TesvalMainForm", "Caption"), "Tesval Test Software");
}

TEST_F(MainFormStartup, AFolderThatCannotBeCreatedEndsTheStartWithItsMessageAndReason) {
    // An ordinary file stands where a folder is needed, so creating plainfile/db/ must fail with
    // "Not a directory" whatever rights the user has. The Yes below gets the start past its
    // question and on to that failure.
    WriteFileBytes(settingsDir_.File("plainfile"), "x");
    WriteSettings("[Database]\nOptional Path=" + settingsDir_.File("plainfile/db/ixo.s3db") + "\n");
    ui.yesNoAnswers = {true};
    // The window is already shown: the message comes as the exception box over it, and the program ends.
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Terminate);
    // Texts is asked for the exception boxes alone, which keeps the earlier yes/no question out of
    // the comparison.
    EXPECT_EQ(ui.Texts(ScriptedUiServices::Kind::Exception),
              std::vector<std::string>{Text("TesvalMainForm", "_DirectoryCantCreate") + "\n" +
                                       settingsDir_.File("plainfile/db/") + ": Not a directory"});
    EXPECT_EQ(ui.terminations, 1);
}

// Each bad path is tried with both answers to the offer of the default database: Yes continues
// with the default, No ends the start. Either way there is one box, naming the path, SQLite's
// reason and the default path.
TEST_F(MainFormStartup, AnUnopenableDatabaseIsNamedWithItsReasonOnceAndNeverWritten) {
    const struct {
        const char* name;
        bool directory;
        const char* reason;
    } cases[] = {{"damaged.s3db", false, "file is not a database"},
                 {"folder.s3db", true, "unable to open database file"}};
    // The length 16 is given because the literal contains a zero byte, where a plain C string
    // would end. SQLite files begin with "SQLite format 3" and a zero byte, so one changed digit
    // is enough for the file to be rejected. With 4080 filler bytes the file is 16 + 4080 = 4096
    // bytes long.
    const std::string damagedBytes = std::string("SQLite format 2\0", 16) + std::string(4080, 'x');
    for (const auto& c : cases) {
        for (const bool useDefault : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (useDefault ? " yes" : " no"));
            // This has to come before the settings and the bad path are written, since both lie
            // below root_. It also removes the default database that a Yes in an earlier pass
            // created.
            fs::remove_all(root_);
            const std::string path = root_ + "IxoDB30/" + c.name;
            WriteSettings("[Database]\nOptional Path=" + path + "\n");
            if (c.directory)
                fs::create_directories(path);
            else
                WriteFileBytes(path, damagedBytes);
            ui.boxes.clear();
            ui.yesNoAnswers = {useDefault};
            form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});

            EXPECT_EQ(Start(), useDefault ? TTesvalMainForm::StartupOutcome::Run
                                          : TTesvalMainForm::StartupOutcome::Terminate);
            ASSERT_EQ(ui.boxes.size(), 1u) << ui.boxes.back().text;
            EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::YesNo);
            EXPECT_EQ(ui.boxes[0].text, FormatText(Text("TesvalMainForm", "_DatabaseNotValid"),
                                                   {path, c.reason, root_ + "IxoDB30/ixo.s3db"}));
            // A folder has no bytes to compare. The damaged file must come through unchanged even
            // when the user moves on to the default database.
            if (!c.directory) {
                EXPECT_EQ(ReadFileBytes(path), damagedBytes);
            }
            if (useDefault) {
                EXPECT_EQ(AttachedPath(), root_ + "IxoDB30/ixo.s3db");
                // The accepted default replaces the bad path in the saved settings, so the next
                // start does not ask again.
                EXPECT_NE(SavedSettings().find("Optional Path=" + root_ + "IxoDB30/ixo.s3db"), std::string::npos);
            }
        }
    }
}

// Here the damaged file is the default itself, so there is no other database to offer. The start
// shows an error box instead of a question, ends, and leaves the 4096 bytes as they were.
TEST_F(MainFormStartup, ADamagedDefaultDatabaseEndsTheStartWithItsReason) {
    const std::string path = root_ + "IxoDB30/ixo.s3db";
    WriteSettings("[Database]\nOptional Path=" + path + "\n");
    WriteFileBytes(path, std::string(4096, 'x'));
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Terminate);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Error);
    EXPECT_EQ(ui.boxes[0].text,
              FormatText(Text("TesvalMainForm", "_DirectoryNotValid"), {path}) + "\nfile is not a database");
    EXPECT_EQ(ReadFileBytes(path), std::string(4096, 'x'));
}

// An exclusive lock keeps the start from reading; a writer's lock (BEGIN IMMEDIATE) lets it read but
// not write, which a file the start changes (here an older one without an index) needs: either is
// asked about once, after the same short wait, before the start writes anything.
TEST_F(MainFormStartup, AFileLockedByAnotherProgramIsAskedAboutOnceWithRetryOrQuit) {
    const std::string path = root_ + "IxoDB30/ixo.s3db";
    // The second entry drops an index before it takes the lock. The start then has something to
    // put back and needs to write, which the lock prevents; with the index in place it would only
    // read and would not be held up.
    for (const char* lock : {"BEGIN EXCLUSIVE", "DROP INDEX ix_Persons_GroupID; BEGIN IMMEDIATE"})
        for (const bool retry : {false, true}) {
            SCOPED_TRACE(std::string(lock) + (retry ? " retry" : " quit"));
            fs::remove_all(root_);
            WriteSettings("[Database]\nOptional Path=" + path + "\n");
            {
                // The inner block closes this connection before the peer opens the file, so that
                // the peer's lock is the only one the start meets.
                StderrPrompts quiet;
                CIxoBDataManager earlier(
                    OpenDatabase(path, quiet));  // the program's file, from an earlier start
            }
            auto peer = std::make_unique<RawConnection>(path);
            // The table is created outside a transaction and therefore stays. The INSERT runs
            // inside the transaction opened by the lock statement and is never committed, so its
            // row is lost when the peer's connection closes.
            ASSERT_EQ(peer->Exec(std::string("CREATE TABLE PeerTable (ID integer); ") + lock +
                                 "; INSERT INTO PeerTable VALUES (1)"),
                      SQLITE_OK);
            ui.boxes.clear();
            // One retry is allowed in the retry pass and none in the other, where the box is
            // answered with quit.
            ui.retries = retry ? 1 : 0;
            // The other program finishes while the box is shown.
            ui.onRetryQuit = [&] {
                // Closing the connection rolls back its transaction and releases the lock, so the
                // retry finds the file free. In the quit pass the peer keeps its lock until the
                // end of the pass.
                if (retry) peer.reset();
            };
            form =
                std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});

            EXPECT_EQ(Start(), retry ? TTesvalMainForm::StartupOutcome::Run
                                     : TTesvalMainForm::StartupOutcome::Terminate);
            ASSERT_EQ(ui.boxes.size(), 1u) << ui.boxes.back().text;
            EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::RetryQuit);
            EXPECT_EQ(ui.boxes[0].text, FormatText(Text("TesvalMainForm", "_DatabaseLocked"), {path}));
            EXPECT_EQ(ui.boxes[0].caption, Text("TesvalMainForm", "_Quit"));
            // Each wait cursor that was set must be taken back, on the way out through quit as
            // well as after a successful retry.
            EXPECT_EQ(ui.waitCursorDepth, 0);
            if (retry) {
                EXPECT_EQ(AttachedPath(), path);
                // PeerTable is there, and its count of 0 shows that the peer's unfinished INSERT
                // was rolled back and not picked up by the start.
                EXPECT_EQ(
                    QueryInt(GetDataManager()->GetDatabase()->GetHandle(), "SELECT COUNT(*) FROM PeerTable"),
                    0);
                // A shorter wait for locks during the start must not stay in force, or later work
                // would give up on a busy file too early.
                EXPECT_EQ(static_cast<CIxoDatabase_BDE*>(GetDataManager()->GetDatabase())->BusyLimit(),
                          CIxoDatabase_BDE::kDefaultBusyLimit);
            }
        }
}

// A file the start only reads needs no write lock: another program writing to it does not hold the
// start up, and nothing is asked.
TEST_F(MainFormStartup, AnotherProgramWritingDoesNotHoldUpAStartThatOnlyReads) {
    const std::string path = DatabaseOfAnEarlierStart();
    RawConnection peer(path);
    // BEGIN IMMEDIATE takes SQLite's write lock but still lets others read. The inserted row stays
    // uncommitted until the COMMIT at the end of the test.
    ASSERT_EQ(
        peer.Exec("CREATE TABLE PeerTable (ID integer); BEGIN IMMEDIATE; INSERT INTO PeerTable VALUES (1)"),
        SQLITE_OK);
    form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});

    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;
    EXPECT_EQ(AttachedPath(), path);
    // A transaction left open by the start would keep the file locked against the other program.
    EXPECT_FALSE(GetDataManager()->GetDatabase()->InTransaction());
    // The lock kept the start's write probe out: no refusal to write.
    EXPECT_FALSE(GetDataManager()->GetDatabase()->IsReadOnly());
    EXPECT_EQ(QueryInt(GetDataManager()->GetDatabase()->GetHandle(), "SELECT COUNT(*) FROM PeerTable"), 0);
    // In SQLite's rollback-journal mode a commit has to wait until no one is reading, so its
    // success also shows that the start left no read open on the file.
    EXPECT_EQ(peer.Exec("COMMIT"), SQLITE_OK);
}

// SQLite opens a file the program may not write for reading only, and a writable file in a folder that
// refuses its journal for writing, each without a word: the start says so once, naming the file and the
// reason (here the immutable flag, which binds root too), and once the flag is gone a write is stored
// without a word.
TEST_F(MainFormStartup, AFileOrItsFolderThatRefusesWritingIsNamedOnceWithItsReason) {
    // The two passes refuse writing in different ways. A flag on the file blocks the file itself;
    // a flag on its folder leaves the file writable but prevents the journal from being created
    // beside it.
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "the folder" : "the file");
        const std::string path = DatabaseOfAnEarlierStart();
        ScopedImmutable immutable(folder ? fs::path(path).parent_path().string() : path);
        if (!immutable.Refused().empty())
            GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
        // The read-only notice comes through the database's prompts and not through the form's
        // boxes, so both are checked: one text here, and no box in ui.
        RecordingPrompts prompts;
        ui.boxes.clear();
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});

        EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
        EXPECT_EQ(AttachedPath(), path);
        EXPECT_TRUE(GetDataManager()->GetDatabase()->IsReadOnly());
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ReadOnlyDatabaseText(path)});
        EXPECT_NE(ReadOnlyDatabaseText(path).find(Text("CIxoBDataManager", "_NoWritePermission")),
                  std::string::npos)
            << ReadOnlyDatabaseText(path);
        EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text;

        // The same open database is used on purpose. Once the flag is gone the next write has to
        // succeed, and IsReadOnly() has to turn false, without a new start.
        ASSERT_EQ(immutable.Clear(), "");
        prompts.Clear();
        CIxoGroup group;
        group.SetName(folder ? "Lab B" : "Lab A");
        EXPECT_NE(GetDataManager()->AddGroup(group), nullptr);
        EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
        EXPECT_FALSE(GetDataManager()->GetDatabase()->IsReadOnly());
        EXPECT_EQ(QueryInt(GetDataManager()->GetDatabase()->GetHandle(),
                           std::string("SELECT COUNT(*) FROM Groups WHERE Name = '") + group.Name + "'"),
                  1);
        // The manager outlives these prompts.
        static StderrPrompts quiet;
        // An in-memory database with static prompts, which last until the process ends, takes the
        // place of the one opened with this pass's local prompts. Without the change, the manager
        // would go on with prompts that no longer exist.
        GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
    }
}

// Another program's SQLite file is not changed without asking: No leads back to the choice of the
// database (the default one, here declined), the file byte for byte as it was.
TEST_F(MainFormStartup, AnotherProgramsDatabaseGetsTheseTablesOnlyWhenTheUserAgrees) {
    // The file lies in the settings folder's parent area and not at the default path, so the offer
    // of the default database can be told apart from the question about this file.
    const std::string path = settingsDir_.File("their.s3db");
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "yes" : "no");
        // The earlier pass leaves its file behind, and CREATE TABLE would fail on a table that
        // already exists.
        fs::remove(path);
        {
            RawConnection theirs(path);
            ASSERT_EQ(
                theirs.Exec(
                    "CREATE TABLE Patients (id integer, name text); INSERT INTO Patients VALUES (1, 'x')"),
                SQLITE_OK);
        }
        // Read after the block above has closed its connection, so these are the complete bytes of
        // the finished file.
        const std::string before = ReadFileBytes(path);
        WriteSettings("[Database]\nOptional Path=" + path + "\n");
        ui.boxes.clear();
        // The second answer is needed only after a No: it declines the default database that is
        // offered next, which ends the start. After a Yes there is no second question.
        ui.yesNoAnswers = {agree, false};
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
        EXPECT_EQ(Start(),
                  agree ? TTesvalMainForm::StartupOutcome::Run : TTesvalMainForm::StartupOutcome::Terminate);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::YesNo);
        EXPECT_EQ(ui.boxes[0].text, FormatText(Text("CIxoBDataManager", "_ForeignDatabase"), {path}));
        EXPECT_FALSE(ui.boxes[0].yesIsDefault);
        if (agree) {
            EXPECT_EQ(AttachedPath(), path);
            // Agreeing adds this program's tables beside the others, so the single row in Patients
            // must still be there.
            EXPECT_EQ(QueryInt(GetDataManager()->GetDatabase()->GetHandle(), "SELECT COUNT(*) FROM Patients"),
                      1);
            continue;
        }
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[1].text, FormatText(Text("TesvalMainForm", "_DatabaseNotValid"),
                                               {path, Text("CIxoBDataManager", "_NotOwnDatabase"),
                                                root_ + "IxoDB30/ixo.s3db"}));
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

// The table names match this program's, so the file is not asked about as a foreign one. The start
// goes straight to the offer of the default database, with a reason that names the first missing
// column, ContactLastName in Groups. The file must not be altered to add it.
TEST_F(MainFormStartup, ATableOfThisProgramsNameWithoutItsColumnsIsNamedInOneBoxAndLeftAlone) {
    const std::string path = settingsDir_.File("odd.s3db");
    {
        RawConnection odd(path);
        ASSERT_EQ(
            odd.Exec(
                "CREATE TABLE Groups (ID integer, Name text); CREATE TABLE Persons (ID integer, Name text)"),
            SQLITE_OK);
    }
    const std::string before = ReadFileBytes(path);
    WriteSettings("[Database]\nOptional Path=" + path + "\n");
    ui.yesNoAnswers = {false};
    form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Terminate);
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string reason =
        FormatText(Text("CIxoBDataManager", "_ColumnMissing"), {"Groups", "ContactLastName"});
    EXPECT_EQ(ui.boxes[0].text, FormatText(Text("TesvalMainForm", "_DatabaseNotValid"),
                                           {path, reason, root_ + "IxoDB30/ixo.s3db"}));
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(MainFormStartup, ADatabasePathOfAnotherSystemIsAskedAboutAndNeverCreatedInTheWorkingFolder) {
    // Three forms that are no usable absolute path here: a drive letter with backslashes, a
    // relative path, and an absolute path with a backslash in it. Where the backslash is an
    // ordinary character in file names, the first is just one long relative name, and opening it
    // would create a file of that name in the working folder.
    for (const char* foreign : {"C:\\Tesval\\IxoDB30\\ixo.s3db", "IxoDB30/ixo.s3db", "/srv/tesval\\ixo.s3db"}) {
        for (const bool answer : {false, true}) {
            SCOPED_TRACE(std::string(foreign) + (answer ? " yes" : " no"));
            fs::remove_all(root_);
            WriteSettings(std::string("[Database]\nOptional Path=") + foreign + "\n");
            // The default database's folder must not exist in advance, so that after a Yes the
            // start has to create it.
            fs::remove_all(root_ + "IxoDB30");
            ui.boxes.clear();
            ui.yesNoAnswers = {answer};
            form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
            const fs::path workingFolder = fs::current_path();
            // The current folder belongs to the whole process. It points to an empty folder just
            // for the call, so that a stray file would be noticed there, and is put back before
            // the first check.
            fs::current_path(currentDir_.path());
            const auto outcome = Start();
            fs::current_path(workingFolder);

            EXPECT_EQ(outcome, answer ? TTesvalMainForm::StartupOutcome::Run
                                      : TTesvalMainForm::StartupOutcome::Terminate);
            // The question names the path as it stands in the settings and not a folder derived
            // from it.
            EXPECT_EQ(ui.Texts(),
                      std::vector<std::string>{FormatText(Text("TesvalMainForm", "_DirectoryDoesntExist"), {foreign})});
            EXPECT_TRUE(fs::is_empty(currentDir_.path()));
            if (answer) {
                EXPECT_EQ(AttachedPath(), root_ + "IxoDB30/ixo.s3db");
            }
        }
    }
}

TEST_F(MainFormStartup, TheOldDatabaseIsOfferedOnceWhenItsFolderExists) {
    // The offer is made when nothing was imported yet and the old folder exists, and the import
    // window opens when that offer is accepted. The third row has a Yes queued but no folder, so
    // nothing is asked; in the fourth the flag alone suppresses the question.
    const struct {
        bool imported;
        bool folderExists;
        bool answer;
        bool asked;
        bool importRuns;
    } cases[] = {{false, true, true, true, true},
                 {false, true, false, true, false},
                 {false, false, true, false, false},
                 {true, true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.imported << c.folderExists << c.answer);
        WriteSettings("[Settings]\nParadoxImported=" + std::string(c.imported ? "1" : "0") + "\n");
        TempDir old;
        // The variable tells the start where the old database lies. "none" is a name that was not
        // created inside the temporary folder, which gives the case of a missing folder.
        ScopedEnv oldDatabase("TESVAL_OLD_DB_DIR", c.folderExists ? old.path() : old.File("none"));
        ui.boxes.clear();
        ui.yesNoAnswers = {c.answer};
        opened.clear();
        form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});
        EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
        EXPECT_EQ(ui.Texts(), c.asked ? std::vector<std::string>{Text("TesvalMainForm", "_ImportOlderDatabase")}
                                      : std::vector<std::string>{});
        EXPECT_EQ(OpenedKinds(), c.importRuns ? std::vector<AppWindow>{AppWindow::OldDatabaseImport}
                                              : std::vector<AppWindow>{});
        // The flag is set in memory in all four cases, even after a No or without a folder, while
        // the file keeps the value it had: "0" stays "0" in the first three rows.
        EXPECT_TRUE(Settings::Instance().ParadoxImported);
        EXPECT_NE(SavedSettings().find("ParadoxImported=" + std::string(c.imported ? "1" : "0")), std::string::npos)
            << "the flag is not saved by the start-up";
    }
}

// The offer taken at a start on a file it may only read (here by the immutable
// flag, which binds root too): the import stores nothing, says so once, naming
// the file, the reason and how to import later, and nothing says it imported.
TEST_F(MainFormStartup, TheOldDatabaseOfferedAtAReadOnlyStartIsNotImportedAndSaysHowToImportLater) {
    // The file has to be complete before the flag is set on it, because a start that still had
    // tables to create could not do so afterwards.
    const std::string path = DatabaseOfAnEarlierStart();
    WriteSettings("[Database]\nOptional Path=" + path + "\n[Settings]\nParadoxImported=0\n");
    TempDir old;
    old_db::WriteGroups(old.path());
    old_db::WritePersons(old.path());
    ScopedEnv oldDatabase("TESVAL_OLD_DB_DIR", old.path());
    // The real import runs here in place of a recorded opening. The inner callback takes the
    // dialog's part and accepts at once, so the import goes on to the point where it would have to
    // write.
    windows.Register(AppWindow::OldDatabaseImport, [](WindowContext& c) {
        return RunOldDatabaseImport(c, [](TDBConvertForm&) { return static_cast<int>(QDialog::Accepted); });
    });
    ScopedImmutable immutable(path);
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    RecordingPrompts prompts;
    ui.yesNoAnswers = {true};
    form = std::make_unique<TTesvalMainForm>(TTesvalMainForm::Services{ui, windows, shell, ergometers});

    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    // The start's notice and the import's box name one cause: the flag refuses root as it refuses a user.
    const std::string cause = Text("CIxoBDataManager", "_NoWritePermission");
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{ReadOnlyDatabaseText(path)});
    EXPECT_NE(ReadOnlyDatabaseText(path).find(cause), std::string::npos) << ReadOnlyDatabaseText(path);
    // Two boxes in this order: the offer, then the refusal with the path and the cause. A third
    // text, such as a report of success, would break the comparison.
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{
                  Text("TesvalMainForm", "_ImportOlderDatabase"),
                  FormatText(Text("TesvalMainForm", "_ImportDatabaseNotWritable"), {path, cause})}));
    sqlite3* file = GetDataManager()->GetDatabase()->GetHandle();
    // The database itself is asked too, because a correct message alone would not show that no
    // group or person was stored.
    EXPECT_EQ(QueryInt(file, "SELECT COUNT(*) FROM Groups WHERE Name IN ('Runners', 'Swimmers')"), 0);
    EXPECT_EQ(QueryInt(file, "SELECT COUNT(*) FROM Persons"), 0);
    // The manager outlives these prompts and the flag.
    static StderrPrompts quiet;
    GetDataManager()->SetDatabase(OpenDatabase(":memory:", quiet));
}

TEST_F(MainFormStartup, FormatsAreFixedWhateverTheyWereBefore) {
    WriteSettings("[Settings]\n");
    // These settings are shared by the whole process. They are set to other separators and another
    // date order first, so that the checks cannot pass on values that happened to be right
    // already.
    FormatSettings& formats = FormatSettings::Process();
    formats.DecimalSeparator = '.';
    formats.ThousandSeparator = ',';
    formats.ShortDateFormat = "yyyy-MM-dd";
    EXPECT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    // The 2 is an upper limit on decimals and not a fixed count: 1234.5 gives "1 234,5" and not "1
    // 234,50". The date has no leading zeros, the time has them.
    EXPECT_EQ(Format::Number(1234.5, 2), "1 234,5");
    EXPECT_EQ(Format::Date(DateTime::EncodeDate(2024, 3, 5)), "5.3.2024");
    EXPECT_EQ(Format::Time(DateTime::EncodeTime(7, 5, 9, 0)), "07:05:09");
}

// The window shows before the database is read. Until the open has run it says so, and every command
// that reads or writes the database is out of reach, by menu, shortcut or button; afterwards each
// has the state the browser gives it, not a blanket "enabled".
TEST_F(MainFormStartup, UntilTheDeferredOpenTheWindowSaysItIsLoadingAndOffersNothingThatNeedsTheDatabase) {
    WriteSettings("[Settings]\n");
    const std::string before = AttachedPath();
    // form->Start() is called directly, so the test can look at the window before the deferred
    // open runs. Run here means just that the first stage succeeded; StartResult() stays empty
    // until the database has been dealt with.
    ASSERT_EQ(form->Start({{}, currentDir_.path()}), TTesvalMainForm::StartupOutcome::Run);

    EXPECT_FALSE(form->StartResult().has_value());
    EXPECT_EQ(AttachedPath(), before);
    EXPECT_FALSE(fs::exists(root_ + "IxoDB30/ixo.s3db"));
    EXPECT_EQ(form->Browser(), nullptr);
    EXPECT_FALSE(form->TriggerTimer().isActive());
    // A label takes the browser's place as the central widget for now. The cast gives null for
    // another kind of widget, which the assertion catches before the text is read.
    auto* loading = qobject_cast<QLabel*>(form->centralWidget());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text().toStdString(), Text("TesvalMainForm", "_LoadingDatabase"));
    EXPECT_EQ(form->windowTitle().toStdString(), Text("TesvalMainForm", "Caption"));

    const char* const databaseItems[] = {
        "FileChangeItem",      "FileSynchronizeItem", "FileImportItem",
        "TestAstrandItem",     "TestWhoItem",         "TestManualItem",
        "TestIncrementalItem", "TestAddManuallyItem", "TesvalR20AstrandMenuItem",
        "AerobicPWCMenuItem"};
    const char* const databaseButtons[] = {"HomeToolButton",  "AddGroupToolButton",    "AstrandToolButton",
                                           "WHOToolButton",   "ManualGroupToolButton", "RampToolButton",
                                           "MultiToolButton", "AerobicTestsToolButton"};
    // These commands do not need the database and must work during loading, so that the user can
    // still leave the program or open the help.
    const char* const independentItems[] = {"FileSettingsItem",     "FilePrintSetupItem", "FileExitItem",
                                            "CalibrateMenuItem",    "HelpContentsItem",   "HelpAboutItem",
                                            "LaunchSupportMenuItem"};
    for (const char* name : databaseItems) EXPECT_FALSE(Item(name)->isEnabled()) << name;
    for (const char* name : {"FileDatabaseItem", "TestMenu"})
        EXPECT_FALSE(Menu(name)->menuAction()->isEnabled()) << name;
    for (const char* name : databaseButtons) EXPECT_FALSE(Button(name)->isEnabled()) << name;
    for (const char* name : independentItems) EXPECT_TRUE(Item(name)->isEnabled()) << name;

    // A shortcut or a click reaches nothing while the database is loading.
    opened.clear();
    Activate("TestAstrandItem");
    Activate("AddGroupToolButton");
    Activate("FileChangeItem");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(ui.boxes.empty());

    // From here on the same form is examined after the open: the browser has replaced the label,
    // the timer runs, and the lists from above are checked again with the opposite expectation.
    ASSERT_EQ(AwaitDeferredOpen(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(AttachedPath(), root_ + "IxoDB30/ixo.s3db");
    ASSERT_NE(form->Browser(), nullptr);
    EXPECT_EQ(form->centralWidget(), form->Browser());
    EXPECT_TRUE(form->TriggerTimer().isActive());
    for (const char* name : databaseItems) EXPECT_TRUE(Item(name)->isEnabled()) << name;
    for (const char* name : {"FileDatabaseItem", "TestMenu"})
        EXPECT_TRUE(Menu(name)->menuAction()->isEnabled()) << name;
    for (const char* name : databaseButtons) EXPECT_TRUE(Button(name)->isEnabled()) << name;
    // Nothing is selected in the fresh database, so these buttons must stay disabled. They would
    // be enabled if the end of loading simply switched everything on.
    for (const char* name : {"EditGroupToolButton", "EditPersonToolButton", "RemoveToolButton",
                             "AnalyseToolButton", "PrintToolButton"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name << " has no selection to work on";
}

namespace {

// What the database looked like at each paint of the watched window.
class LoadingFrameWatch : public QObject {
public:
    // The question is passed in as a function because it has to be asked anew at each paint, not
    // once when the watch is made.
    explicit LoadingFrameWatch(std::function<bool()> databaseRead) : databaseRead_(std::move(databaseRead)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An event filter runs before the widget gets the event, so the answer describes the state
        // just before that frame is drawn. The base class lets the event through, and the window
        // paints as usual.
        if (event->type() == QEvent::Paint) readAtPaint.push_back(databaseRead_());
        return QObject::eventFilter(watched, event);
    }
    std::vector<bool> readAtPaint;

private:
    std::function<bool()> databaseRead_;
};

}  // namespace

TEST_F(MainFormStartup, AShownWindowPaintsItsLoadingFrameBeforeTheDatabaseIsOpened) {
    WriteSettings("[Settings]\n");
    const std::string path = root_ + "IxoDB30/ixo.s3db";
    // Either sign counts as the database having been read: its file exists, or the deferred open
    // has left a result. The file cannot exist at the beginning, so the first paint should record
    // false.
    LoadingFrameWatch watch([&] { return fs::exists(path) || form->StartResult().has_value(); });
    // Installed before the window is shown, or the first frame, the one that matters, could be
    // missed.
    form->installEventFilter(&watch);
    ASSERT_EQ(form->Start({{}, currentDir_.path()}), TTesvalMainForm::StartupOutcome::Run);
    form->resize(900, 700);
    form->show();

    ASSERT_EQ(AwaitDeferredOpen(), TTesvalMainForm::StartupOutcome::Run);
    // Without any paint there would be no first entry to look at, so the test stops here instead
    // of reading from an empty vector.
    ASSERT_FALSE(watch.readAtPaint.empty());
    EXPECT_FALSE(watch.readAtPaint.front());
    EXPECT_EQ(AttachedPath(), path);
    form->removeEventFilter(&watch);
}

TEST_F(MainFormStartup, AShownWindowThatIsNeverPaintedStillOpensTheDatabase) {
    WriteSettings("[Settings]\n");
    ASSERT_EQ(form->Start({{}, currentDir_.path()}), TTesvalMainForm::StartupOutcome::Run);
    // As for a window started minimised or on another desktop: shown, but no paint comes.
    form->setUpdatesEnabled(false);
    form->show();

    ASSERT_EQ(AwaitDeferredOpen(), TTesvalMainForm::StartupOutcome::Run);
    EXPECT_EQ(AttachedPath(), root_ + "IxoDB30/ixo.s3db");
    form->setUpdatesEnabled(true);
}

// The switch may stand anywhere and may be repeated, but it must match exactly: other case, a
// slash, a second dash or a trailing space do not count.
TEST(MainFormDebugSwitch, OnlyTheExactSwitchTurnsOnTheConsole) {
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"-debug"}, true},        {{"-debug", "-debug"}, true}, {{"x", "-debug"}, true},
        {{"-DEBUG"}, false},       {{"/debug"}, false},          {{"-debug "}, false},
        {{"--debug"}, false},      {{}, false}};
    for (const auto& [arguments, enabled] : cases)
        EXPECT_EQ(TTesvalMainForm::DebugSwitchGiven(arguments), enabled) << testing::PrintToString(arguments);
}

namespace {

// Whether a region of the image holds more than one colour.
bool Painted(const QImage& image, const QRect& region) {
    // The region is cut to the image first, since reading a pixel outside it is not valid. A
    // region wholly outside becomes empty and counts as not painted.
    const QRect r = region & image.rect();
    if (r.isEmpty()) return false;
    // One pixel that differs from the top left one is enough, so an evenly filled area counts as
    // not painted, whatever its colour.
    const QRgb first = image.pixel(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

// Counts the clearly red pixels in the part of the region that lies inside the image; an empty
// part gives 0.
int RedPixels(const QImage& image, const QRect& region) {
    int n = 0;
    const QRect r = region & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 or 0. A pixel of (200, 50, 50) counts, while orange at (255,
            // 128, 0) does not because its green is not below 110. The margins let the softened
            // edge of a disc count in part.
            n += c.red() > 150 && c.green() < 110 && c.blue() < 110;
        }
    return n;
}

}  // namespace

TEST_F(MainFormStartup, TheStartedWindowShowsItsMenusToolBarRowsAndStatus) {
    WriteSettings("[Settings]\n");
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    form->resize(1100, 720);
    form->show();
    // Lets the pending layout and paint events run, so that the picture and the positions measured
    // below belong to the final size.
    QCoreApplication::processEvents();
    const QImage shot = form->grab().toImage();

    fs::create_directories(TESVAL_TEST_ARTIFACTS_DIR);
    ASSERT_TRUE(shot.save(TESVAL_TEST_ARTIFACTS_DIR "/main-window.png"));

    std::vector<std::string> menus;
    // Hidden menus are left out, and the & that marks a shortcut letter is removed, so the
    // comparison is with the text as the user reads it.
    for (QAction* a : form->menuBar()->actions())
        if (a->isVisible()) menus.push_back(a->text().remove('&').toStdString());
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Test", "Tesval Pulsaro", "Support", "Help"}));

    // Turns a widget's own area into window coordinates, which are the coordinates of the grabbed
    // picture, however deeply the widget is nested.
    const auto inWindow = [&](QWidget* w) { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); };
    EXPECT_TRUE(Painted(shot, inWindow(form->menuBar())));
    for (const char* rowButton : {"HomeToolButton", "AstrandToolButton"}) {
        QToolButton* button = Button(rowButton);
        ASSERT_TRUE(button->isVisible()) << rowButton;
        EXPECT_TRUE(Painted(shot, inWindow(button))) << rowButton;
    }
    // A difference of more than 50 pixels in height shows that the two buttons stand in separate
    // rows and not merely a little out of line.
    EXPECT_GT(Button("AstrandToolButton")->mapTo(form.get(), QPoint()).y(),
              Button("HomeToolButton")->mapTo(form.get(), QPoint()).y() + 50);

    QStatusBar* status = form->statusBar();
    ASSERT_TRUE(status->isVisible());
    EXPECT_EQ(status->height(), 30);
    EXPECT_TRUE(Painted(shot, inWindow(status)));
    EXPECT_FALSE(form->StatusPanelState().online);
    // The red disc stands right after "Offline", 200 pixels before the bar's end.
    const QRect onlinePart(inWindow(status).left() + status->width() - 200, inWindow(status).top(), 200, 30);
    EXPECT_GT(RedPixels(shot, onlinePart), 20);
    EXPECT_TRUE(Painted(shot, onlinePart));
}

TEST_F(MainFormStartup, ToolButtonsKeepTheirSizeWithoutOverlapInTheNarrowestWindow) {
    WriteSettings("[Settings]\n");
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    // The application font affects every widget in the process, so the original is kept and put
    // back at the end for the tests that follow.
    const QFont original = QApplication::font();
    for (const int pointSize : {9, 12}) {
        SCOPED_TRACE(std::to_string(pointSize) + " pt");
        QFont font = original;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        form->setFont(font);
        form->resize(680, 500);
        form->show();
        QCoreApplication::processEvents();
        // A minimum size larger than this would make the window wider than asked, and the checks
        // below would no longer test the narrow case.
        ASSERT_EQ(form->width(), 680);
        fs::create_directories(TESVAL_TEST_ARTIFACTS_DIR);
        form->grab().save(QString(TESVAL_TEST_ARTIFACTS_DIR "/main-window-680px-%1pt.png").arg(pointSize));

        std::vector<QRect> placed;
        for (QToolButton* button : form->findChildren<QToolButton*>()) {
            // Hidden buttons and those without a name are skipped; the size rules below are meant
            // for the named tool buttons on show.
            if (!button->isVisible() || button->objectName().isEmpty()) continue;
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_GE(button->width(), 85);
            EXPECT_GE(button->height(), 60);
            EXPECT_GE(button->width(), button->sizeHint().width());
            const QRect at(button->mapTo(form.get(), QPoint(0, 0)), button->size());
            // A row that does not fit wraps: every button can be reached.
            EXPECT_TRUE(form->rect().contains(at));
            EXPECT_FALSE(button->visibleRegion().isEmpty());
            // Each button is compared with those placed before it, which covers every pair once.
            // The list starts empty for each font size because the layout changes with it.
            for (const QRect& other : placed) EXPECT_FALSE(at.intersects(other));
            placed.push_back(at);
        }
    }
    QApplication::setFont(original);
    form->setFont(original);
}

TEST_F(MainFormStartup, NoCaptionIsCutAtNineAndTwelvePoints) {
    WriteSettings("[Settings]\n");
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    for (const auto& shot : widget_shots::ShootAtFontSizes(*form, "main-window", QSize(1100, 720))) {
        EXPECT_FALSE(shot.image.isNull());
        // The text after the check is put together only when it fails: the lambda then lists the
        // clipped captions, separated by semicolons.
        EXPECT_TRUE(shot.clipped.empty()) << shot.pointSize << " pt: " << [&] {
            std::string all;
            for (const auto& c : shot.clipped) all += c + "; ";
            return all;
        }();
    }
}

TEST_F(MainFormStartup, ToolIconsAreSharpAtDoubleScaling) {
    WriteSettings("[Settings]\n");
    ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
    int withIcon = 0;
    for (QToolButton* button : form->findChildren<QToolButton*>()) {
        if (button->icon().isNull() || !button->objectName().endsWith("ToolButton")) continue;
        ++withIcon;
        SCOPED_TRACE(button->objectName().toStdString());
        // Both modes are asked for because the picture for a disabled button can come from another
        // source than the normal one. A size of 32 at a ratio of 2.0 must give 32 x 2 = 64 real
        // pixels each way.
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            // Painted at 64 px, not a 32-px image blown up.
            EXPECT_EQ(button->icon().pixmap(QSize(32, 32), 2.0, mode).size(), QSize(64, 64));
        }
    }
    // Guards against a loop that checked nothing: if the names or icons changed so that the filter
    // skipped the buttons, the size checks would pass without having run.
    EXPECT_GT(withIcon, 10);
}
