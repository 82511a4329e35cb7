#include <sqlite3.h>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>

#include "MainFormFixture.h"
#include "app/ui/OldDatabaseImport.h"
#include "base/TextFormat.h"
#include "browser/ui/DBConvertForm.h"
#include "data/old/ChildOldTableReader.h"
#include "support/OldDatabaseFixture.h"
#include "support/SimulatedPort.h"
#include "support/SqliteTestFile.h"

namespace {

class OldDatabaseImport : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        AttachFreshDatabase();
        form->TriggerTimer().start();
        std::filesystem::create_directories(oldDir_.File("IxoDB20"));
        old_db::WriteGroups(Old());
        old_db::WritePersons(Old());
        windows.Register(AppWindow::OldDatabaseImport, [this](WindowContext& c) {
            return RunOldDatabaseImport(c, [this](TDBConvertForm& dialog) {
                pollOnWhileOpen = form->TriggerTimer().isActive();
                dialog.DirEdit->setText(QString::fromStdString(dirText));
                dialog.OtherCheckBox->setChecked(withTests);
                return answer;
            });
        });
    }
    std::string Old() const { return oldDir_.File("IxoDB20"); }
    std::vector<std::string> GroupNames() const {
        std::vector<std::string> names;
        for (CIxoGroup* g = GetDataManager()->FirstGroup(); g; g = GetDataManager()->NextGroup())
            names.push_back(g->Name);
        return names;
    }

    TempDir oldDir_;
    std::string dirText = Old() + "/GROUPS.DB";
    int answer = QDialog::Accepted;
    bool withTests = false;
    bool pollOnWhileOpen = true;
};

TEST_F(OldDatabaseImport, ImportsTheChosenFolderAndReloads) {
    const int generation = GetDataManager()->LoadGeneration();
    form->ImportOldDatabase();
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_NE(GetDataManager()->LoadGeneration(), generation);
    const auto names = GroupNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Runners"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Swimmers"), names.end());
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 3);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    EXPECT_EQ(ui.waitCursorDepth, 0);
    EXPECT_EQ(sqlite3_get_autocommit(GetDataManager()->GetDatabase()->GetHandle()), 1);
}

TEST_F(OldDatabaseImport, WithTheTestsBoxTickedThePersonsComeWithTheirTests) {
    old_db::WriteAstrand(Old());
    withTests = true;
    form->ImportOldDatabase();
    int persons = 0;
    for (CIxoGroup* g = GetDataManager()->FirstGroup(); g; g = GetDataManager()->NextGroup()) {
        for (CIxoPerson& p : g->Members) {
            ++persons;
            const size_t expected = p.LastName == "Ny" ? 0 : 1;
            EXPECT_EQ(GetDataManager()->GetAstrandTests(&p).size(), expected) << p.LastName;
        }
    }
    EXPECT_EQ(persons, 3);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("IxoBDataManager", "_ImportCompleted")});
    EXPECT_TRUE(form->TriggerTimer().isActive());
}

// AstraR30.DB makes pxlib loop for ever; GROUPS and persons beside it are sound.
TEST_F(OldDatabaseImport, ATableThatHangsItsReaderIsNamedAndSkippedWhileTheWindowAndOthersGoOn) {
    std::filesystem::remove_all(Old());
    std::filesystem::create_directories(Old());
    for (const auto& file : std::filesystem::directory_iterator(SourceDir() + "/test/fixtures/paradox-hang"))
        std::filesystem::copy_file(file.path(), Old() + "/" + file.path().filename().string());
    withTests = true;
    // The cap is every table's, the sound ones' too: short enough to wait out,
    // long enough that a loaded machine reads them in time.
    ScopedCurrent<ChildOldTableReader::TimeCap> cap({std::chrono::seconds(5), std::chrono::milliseconds(0)});

    // Another program writes to the database while the old tables are read.
    RawConnection other(GetDataManager()->GetDatabase()->GetPath());
    sqlite3_busy_timeout(other.Handle(), 0);
    int otherWrite = -1;
    QTimer::singleShot(0, [&] {
        otherWrite = other.Exec("CREATE TABLE OtherProgram (x integer); INSERT INTO OtherProgram VALUES (1)");
    });
    int ticks = 0;  // the event loop kept turning
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);

    form->ImportOldDatabase();
    ticker.stop();
    EXPECT_EQ(otherWrite, SQLITE_OK);
    EXPECT_GT(ticks, 2);
    EXPECT_GT(GetDataManager()->GetPersonCount(), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Warning);
    const std::string& text = ui.boxes[0].text;
    EXPECT_EQ(text.rfind(Text("IxoBDataManager", "_ImportCompletedWithProblems"), 0), 0u) << text;
    EXPECT_NE(text.find(FormatText(Text("IxoBDataManager", "_OldTableNotRead"),
                                   {"AstraR30", Text("IxoBDataManager", "_OldTableTimedOut")})),
              std::string::npos)
        << text;
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

TEST_F(OldDatabaseImport, CancelImportsNothingAndRestartsThePoll) {
    answer = QDialog::Rejected;
    form->ImportOldDatabase();
    EXPECT_FALSE(pollOnWhileOpen);
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(GetDataManager()->GetPersonCount(), 0);
    EXPECT_TRUE(ui.Texts().empty());
}

TEST_F(OldDatabaseImport, AFolderWithoutTheOldTablesIsReported) {
    dirText = oldDir_.path() + "/";
    form->ImportOldDatabase();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{Text("TesvalMainForm", "_OldDBFilesMissing")});
    EXPECT_TRUE(form->TriggerTimer().isActive());
    EXPECT_EQ(ui.waitCursorDepth, 0);
}

}  // namespace
